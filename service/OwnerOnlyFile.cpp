#include "OwnerOnlyFile.h"

#include <QFile>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The temporary file takes the name unless the name is already taken.
bool NameWithoutReplacing(const char *temporary, const char *path)
{
    if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename so still links without replacing.
    return (errno == EINVAL || errno == ENOSYS) && ::link(temporary, path) == 0;
}

}  // namespace

bool WriteOwnerOnlyFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    // Made with mode 0600 and O_EXCL.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t taken = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (taken <= 0)
            break;
        written += taken;
    }
    const bool named = ::close(fd) == 0 && written == bytes.size()
                       && NameWithoutReplacing(temporary.constData(), target.constData());
    ::unlink(temporary.constData());
    return named;
}
