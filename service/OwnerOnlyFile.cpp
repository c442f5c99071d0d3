#include "OwnerOnlyFile.h"

#include "platform/UnnamedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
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

// An unnamed file's mode, which the umask may have narrowed, made 0600;
// no one can open the file yet.
bool OwnerReadsAndWrites(int fd)
{
    constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;
    struct stat made {};
    return ::fstat(fd, &made) == 0 && ((made.st_mode & 07777) == ownerOnly || ::fchmod(fd, ownerOnly) == 0);
}

// Gives the unnamed file a name of the leftover form beside the target.
QByteArray LinkUnderTemporaryName(int unnamed, const QByteArray &target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temporary = target + LeftoverMark;
        for (int i = 0; i < SuffixLength; ++i)
            temporary += SuffixLetters[QRandomGenerator::global()->bounded(int(sizeof SuffixLetters) - 1)];
        const int error = platform::nameUnnamedFile(unnamed, temporary);
        if (error == 0)
            return temporary;
        if (error != EEXIST)
            break;
    }
    return {};
}

bool Write(const QString &path, const QByteArray &bytes, bool replace)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    int fd = platform::openUnnamedFile(QFileInfo(path).absolutePath(), S_IRUSR | S_IWUSR);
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
    bool named = ::flock(fd, LOCK_EX) == 0 && (!unnamed || OwnerReadsAndWrites(fd))
                 && platform::writeAllAndSync(fd, bytes) == 0;
    if (named && unnamed) {
        if (replace) {
            // A link cannot replace: a name on the way, then renamed.
            temporary = LinkUnderTemporaryName(fd, target);
            named = !temporary.isEmpty();
        } else {
            named = platform::nameUnnamedFile(fd, target) == 0;
        }
    }
    if (named && !temporary.isEmpty()) {
        named = replace ? ::rename(temporary.constData(), target.constData()) == 0
                        : platform::renameWithoutReplacing(temporary, target) == 0;
    }
    if (!named && !temporary.isEmpty())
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
