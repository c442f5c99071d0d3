#include "platform/WholeFile.h"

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

namespace platform {
namespace {

const char SuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int SuffixLength = 6;

// The mode the umask may have narrowed, set as asked while no one else can
// have the file open yet.
bool setMode(int fd, mode_t mode)
{
    struct stat made {};
    return ::fstat(fd, &made) == 0 && ((made.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0);
}

// Gives the unnamed file a name of the leftover form beside the target.
QByteArray linkUnderTemporaryName(int unnamed, const QByteArray &target, const QByteArray &mark)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray temporary = target + mark;
        for (int i = 0; i < SuffixLength; ++i)
            temporary += SuffixLetters[QRandomGenerator::global()->bounded(int(sizeof SuffixLetters) - 1)];
        const int error = nameUnnamedFile(unnamed, temporary);
        if (error == 0)
            return temporary;
        if (error != EEXIST)
            break;
    }
    return {};
}

bool write(const QString &path, const QByteArray &bytes, const WholeFileForm &form, bool replace)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    int fd = openUnnamedFile(QFileInfo(path).absolutePath(), form.mode);
    const bool unnamed = fd >= 0;
    // Only where the file system cannot make unnamed files, one with a name
    // that a kill may leave.
    if (!unnamed && (errno == EOPNOTSUPP || errno == EISDIR)) {
        temporary = target + form.leftoverMark + QByteArray(SuffixLength, 'X');
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600 and O_EXCL
    }
    if (fd < 0)
        return false;
    // Held until the file has its name, so that no leftover sweep takes it.
    bool named = ::flock(fd, LOCK_EX) == 0 && setMode(fd, form.mode) && writeAllAndSync(fd, bytes) == 0;
    if (named && unnamed) {
        if (replace) {
            // A link cannot replace: a name on the way, then renamed.
            temporary = linkUnderTemporaryName(fd, target, form.leftoverMark);
            named = !temporary.isEmpty();
        } else {
            named = nameUnnamedFile(fd, target) == 0;
        }
    }
    if (named && !temporary.isEmpty()) {
        named = replace ? ::rename(temporary.constData(), target.constData()) == 0
                        : renameWithoutReplacing(temporary, target) == 0;
    }
    if (!named && !temporary.isEmpty())
        ::unlink(temporary.constData());
    return ::close(fd) == 0 && named;
}

}  // namespace

bool writeWholeFile(const QString &path, const QByteArray &bytes, const WholeFileForm &form)
{
    return write(path, bytes, form, false);
}

bool replaceWholeFile(const QString &path, const QByteArray &bytes, const WholeFileForm &form)
{
    return write(path, bytes, form, true);
}

void removeWriteLeftovers(const QString &path, const QByteArray &leftoverMark)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression leftover(QLatin1Char('^')
                                      + QRegularExpression::escape(target.fileName() + QLatin1String(leftoverMark))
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

}  // namespace platform
