#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

// Files of one name, written whole or not at all: the bytes go to an unnamed
// file in the target's folder, which takes the form's mode (set exactly,
// whatever the umask, before a byte is written) and its name once complete
// and on the disk. A kill on the way leaves nothing, or at most a file of the
// target's name with the form's mark and six letters or digits appended (a
// new file on its way to replace the old one, or any file on a file system
// without unnamed files), which removeWriteLeftovers removes. The bytes go
// straight to the file, through no buffer that would keep a copy.
struct WholeFileForm {
    mode_t mode;
    QByteArray leftoverMark;
};

// Makes a new file; an existing one is never replaced.
bool writeWholeFile(const QString &path, const QByteArray &bytes, const WholeFileForm &form);
// Makes the file or replaces the one there in one step: whoever reads the
// name meanwhile reads the old file or the new one.
bool replaceWholeFile(const QString &path, const QByteArray &bytes, const WholeFileForm &form);
// Removes what writes of the file at path left when they were killed; a
// file still on its way to its name is left alone.
void removeWriteLeftovers(const QString &path, const QByteArray &leftoverMark);

}  // namespace platform
