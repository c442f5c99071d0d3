#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A lock between processes, held on a file of its own beside what it
// guards. The kernel lets it go when its holder ends, however it ends, so
// no one waits on a holder that is gone; the holder removes the file when
// it lets go.
class FileLock {
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Waits up to the time while another process holds the lock; false when
    // it is held still, or no lock file can be made.
    bool tryLock(int milliseconds);

private:
    QByteArray path;
    int fd = -1;
};

}  // namespace platform
