/*
 * Wrappers for writing a file before it has a name. O_TMPFILE makes the file, writeAllAndSync
 * fills it and puts it on the disk, and a link through /proc names it. Each call gives 0 or an
 * errno value; the open gives a descriptor.
 */
#include "platform/UnnamedFile.h"

#include <QFile>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int openUnnamedFile(const QString &folder, mode_t mode)
{
    return ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int writeAllAndSync(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // After a short write, the next write goes on from where it stopped.
        const ssize_t taken = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken < 0)
            return errno;
        // A write that takes nothing makes no progress; it counts as a full disk, which ends the
        // loop.
        if (taken == 0)
            return ENOSPC;
        written += taken;
    }
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int nameUnnamedFile(int fd, const QByteArray &path)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    // AT_SYMLINK_FOLLOW links the open file itself, not the /proc link.
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // A file system that cannot rename so may still link without replacing.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A link refuses an existing name (EEXIST). After it the old name is dropped, and the result
    // is 0 even if that unlink fails.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

}  // namespace platform
