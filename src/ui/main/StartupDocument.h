#pragma once

#include <QString>
#include <QStringList>

// The path in full, absolute form; empty when nothing exists there.
QString GetLongPath(const QString &path);

// The first argument after the program path as the document to open at
// start, in long form, its folder made the current folder; empty when no
// argument names an existing file or folder.
QString TakeStartupDocument(const QStringList &arguments);
