#include "platform/NewFile.h"

#include "platform/UnnamedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Tries the names in turn with `name`, which gives EEXIST for a name a file
// holds; the name taken, or an empty one and the error.
QString takeFreeName(const std::function<QString(int)> &nameAt, int names,
                     const std::function<int(const QByteArray &path)> &name, int &error)
{
    error = EEXIST;
    for (int number = 1; number <= names && error == EEXIST; ++number) {
        const QString path = nameAt(number);
        error = name(QFile::encodeName(path));
        if (error == 0)
            return path;
    }
    return {};
}

// A file without a name in the folder, linked to its name once written, so
// that a kill leaves nothing.
QString writeUnnamed(const QString &folder, const std::function<QString(int)> &nameAt, int names,
                     const QByteArray &bytes, int &error)
{
    const int fd = openUnnamedFile(folder, 0666);
    if (fd < 0) {
        error = errno;
        return {};
    }
    QString taken;
    error = writeAllAndSync(fd, bytes);
    if (error == 0)
        taken = takeFreeName(nameAt, names, [fd](const QByteArray &path) { return nameUnnamedFile(fd, path); }, error);
    ::close(fd);
    return taken;
}

// Where no unnamed file can be made: a temporary name beside the first name.
QString writeNamed(const std::function<QString(int)> &nameAt, int names, const QByteArray &bytes, int &error)
{
    const QByteArray first = QFile::encodeName(nameAt(1));
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = first + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temporary.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = errno;
            return {};
        }
    }
    if (fd < 0) {
        error = EEXIST;
        return {};
    }
    error = writeAllAndSync(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    QString taken;
    if (error == 0) {
        taken = takeFreeName(nameAt, names, [&temporary](const QByteArray &path) {
            return renameWithoutReplacing(temporary, path);
        }, error);
    }
    if (taken.isEmpty())
        ::unlink(temporary.constData());
    return taken;
}

}  // namespace

QString writeNewFile(const std::function<QString(int number)> &nameAt, int names, const QByteArray &bytes,
                     QString &reason)
{
    int error = 0;
    QString taken = writeUnnamed(QFileInfo(nameAt(1)).absolutePath(), nameAt, names, bytes, error);
    // Every name taken: the other way would find them taken too.
    if (taken.isEmpty() && error != EEXIST)
        taken = writeNamed(nameAt, names, bytes, error);
    if (taken.isEmpty())
        reason = qt_error_string(error);
    return taken;
}

}  // namespace platform
