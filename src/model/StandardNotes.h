#pragma once

#include <QStringList>

// The standard notes that a position's note is picked from, kept in
// "Notes.txt", one note per line.

// The notes offered when the file is missing.
QStringList BuiltInNotes();

// Reads the user's notes into notes; a missing or unreadable file is
// reported and leaves notes as they are (false).
bool LoadNotesFile(QStringList &notes);
// Replaces the user's notes file; a failure is reported.
void SaveNotesFile(const QStringList &notes);
