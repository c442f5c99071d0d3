#pragma once

#include <QByteArray>
#include <QString>

// Files that only their owner may read (mode 0600 from the start), written
// whole or not at all as platform/WholeFile.h says. A kill on the way leaves
// nothing, or at most a file of the target's name with ".stand-in-" and six
// letters or digits, which RemoveWriteLeftovers removes.

// Makes a new file; an existing one is never replaced.
bool WriteOwnerOnlyFile(const QString &path, const QByteArray &bytes);
// Makes the file or replaces the one there.
bool ReplaceOwnerOnlyFile(const QString &path, const QByteArray &bytes);
// Removes what writes of the file at path left when they were killed; a
// file still on its way to its name is left alone.
void RemoveWriteLeftovers(const QString &path);
