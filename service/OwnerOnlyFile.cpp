#include "OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What follows the target's name in the name of a file on its way there.
const QByteArray LeftoverMark = ".stand-in-";
const char SuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int SuffixLength = 6;

bool WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t taken = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken <= 0)
            return false;
        written += taken;
    }
    return true;
}

// An unnamed file's mode, which the umask may have narrowed, made 0600;
// no one can open the file yet.
bool OwnerReadsAndWrites(int fd)
{
    constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;
    struct stat made {};
    return ::fstat(fd, &made) == 0 && ((made.st_mode & 07777) == ownerOnly || ::fchmod(fd, ownerOnly) == 0);
}

// The temporary file takes the name unless the name is already taken.
bool NameWithoutReplacing(const char *temporary, const char *path)
{
    if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename so still links without replacing.
    return (errno == EINVAL || errno == ENOSYS) && ::link(temporary, path) == 0;
}

// Gives the unnamed file a name of the leftover form beside the target.
QByteArray LinkUnderTemporaryName(const QByteArray &unnamed, const QByteArray &target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temporary = target + LeftoverMark;
        for (int i = 0; i < SuffixLength; ++i)
            temporary += SuffixLetters[QRandomGenerator::global()->bounded(int(sizeof SuffixLetters) - 1)];
        if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0)
            return temporary;
        if (errno != EEXIST)
            break;
    }
    return {};
}

bool Write(const QString &path, const QByteArray &bytes, bool replace)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    QByteArray temporary;
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const bool unnamed = fd >= 0;
    // Only where the file system cannot make unnamed files, one with a name
    // that a kill may leave.
    if (!unnamed && (errno == EOPNOTSUPP || errno == EISDIR)) {
        temporary = target + LeftoverMark + QByteArray(SuffixLength, 'X');
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600 and O_EXCL
    }
    if (fd < 0)
        return false;
    // Held until the file has its name, so that no leftover sweep takes it.
    bool named = ::flock(fd, LOCK_EX) == 0 && (!unnamed || OwnerReadsAndWrites(fd)) && WriteAll(fd, bytes)
                 && ::fdatasync(fd) == 0;
    if (named && unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (replace) {
            // A link cannot replace: a name on the way, then renamed.
            temporary = LinkUnderTemporaryName(self, target);
            named = !temporary.isEmpty();
        } else {
            named = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
        }
    }
    if (named && !temporary.isEmpty()) {
        named = replace ? ::rename(temporary.constData(), target.constData()) == 0
                        : NameWithoutReplacing(temporary.constData(), target.constData());
    }
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    return ::close(fd) == 0 && named;
}

}  // namespace

bool WriteOwnerOnlyFile(const QString &path, const QByteArray &bytes)
{
    return Write(path, bytes, false);
}

bool ReplaceOwnerOnlyFile(const QString &path, const QByteArray &bytes)
{
    return Write(path, bytes, true);
}

void RemoveWriteLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression leftover(QLatin1Char('^')
                                      + QRegularExpression::escape(target.fileName() + QLatin1String(LeftoverMark))
                                      + QStringLiteral("[A-Za-z0-9]{%1}$").arg(SuffixLength));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!leftover.match(name).hasMatch())
            continue;
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // A writer that still holds its file is alive; and the name must
        // still be the file that was found free.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(file.constData(), &named) == 0
            && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            ::unlink(file.constData());
        ::close(fd);
    }
}
