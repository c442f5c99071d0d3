#pragma once

#include <QByteArray>
#include <QString>

// Files that only their owner may read, written whole or not at all: the
// bytes go to an unnamed file in the target's folder, made with that mode
// (never wider, then narrowed), which is given its name once complete and
// on the disk. A kill on the way leaves nothing, or at most a file of the
// target's name with ".stand-in-" and six letters or digits, which
// RemoveWriteLeftovers removes. The bytes go straight to the file, through
// no buffer that would keep a copy.

// Makes a new file; an existing one is never replaced.
bool WriteOwnerOnlyFile(const QString &path, const QByteArray &bytes);
// Makes the file or replaces the one there.
bool ReplaceOwnerOnlyFile(const QString &path, const QByteArray &bytes);
// Removes what writes of the file at path left when they were killed; a
// file still on its way to its name is left alone.
void RemoveWriteLeftovers(const QString &path);
