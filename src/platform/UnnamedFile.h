#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

// Files written whole before they have a name, so that a kill on the way
// leaves nothing behind. Each call gives 0 or the error (an errno value).

// A file without a name in the folder, made with the mode (less the umask);
// -1 with errno set where none can be made (EOPNOTSUPP or EISDIR where the
// file system has no unnamed files).
int openUnnamedFile(const QString &folder, mode_t mode);

// Writes every byte, then puts them on the disk.
int writeAllAndSync(int fd, const QByteArray &bytes);

// Gives an open unnamed file its name; EEXIST where a file holds it.
int nameUnnamedFile(int fd, const QByteArray &path);

// Moves the file to the name unless a file holds it (EEXIST). On success
// `from` is gone; on failure it stays.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to);

}  // namespace platform
