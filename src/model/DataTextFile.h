#pragma once

#include <QString>
#include <QStringList>

// The user's plain text data files (steel grades, notes, favourites): one
// entry per line in the ANSI code page; a file that begins with a byte-order
// mark is read in the encoding the mark names.

// The lines of the file (a break at the very end adds no empty line); false
// when the file cannot be opened or read.
bool ReadDataTextFile(const QString &path, QStringList &lines);

// Replaces the file with the lines in the ANSI code page, each ended by
// CR LF; false when it cannot be written (the old file then stays whole).
bool WriteDataTextFile(const QString &path, const QStringList &lines);
