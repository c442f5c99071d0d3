#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

// Writes the bytes to a new file that is whole and on the disk before it has
// a name, then names it with the first of nameAt(1) … nameAt(names) that no
// file holds. It never replaces a file, however many processes name files
// there at once. Gives the name taken; an empty one and the reason when it
// failed, and then it leaves nothing behind (unless the process is killed
// while it writes on a file system that cannot make unnamed files).
QString writeNewFile(const std::function<QString(int number)> &nameAt, int names, const QByteArray &bytes,
                     QString &reason);

}  // namespace platform
