#include "platform/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// Whether the name still holds the file that is open: a holder before may
// have removed it, and another process may hold the new one.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

}  // namespace

FileLock::FileLock(const QString &path) : path(QFile::encodeName(path))
{
}

FileLock::~FileLock()
{
    if (fd < 0)
        return;
    // Removed while still held: one that opened it meanwhile finds, once
    // it holds it, that the name is no longer this file.
    ::unlink(path.constData());
    ::close(fd);
}

bool FileLock::tryLock(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (fd < 0) {
        const int opened = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (opened < 0)
            return false;
        const bool locked = ::flock(opened, LOCK_EX | LOCK_NB) == 0;
        const int error = errno;
        if (locked && stillNamed(opened, path)) {
            fd = opened;
            break;
        }
        ::close(opened);
        if (!locked && error != EWOULDBLOCK)
            return false;
        if (deadline.hasExpired())
            return false;
        if (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace platform
