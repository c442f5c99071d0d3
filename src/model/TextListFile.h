#pragma once

#include <QString>
#include <QStringList>

// Plain list files of the data folder (notes, mark descriptions, favourites,
// steel grades): one entry per line in the ANSI code page, or in the encoding
// a byte-order mark names.

// The lines of the file; false when it is missing or cannot be read.
bool LoadTextListFile(const QString &path, QStringList &lines);

// The same, with a warning when the file is missing, and another, the path in
// place of its %1, when it is there but cannot be read.
bool LoadTextListFileOrWarn(const QString &path, const QString &missingWarning, const QString &unreadableWarning,
                            QStringList &lines);

// Replaces the file with the lines, each ended by CR LF: in the ANSI code
// page when it holds every character, else in UTF-8 with a byte-order mark.
// A file that cannot be written is reported and left as it was.
bool SaveTextListFile(const QString &path, const QStringList &lines);
