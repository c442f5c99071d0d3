#pragma once

#include <QString>
#include <QStringList>

// The path in full, absolute form; empty when nothing exists there.
QString GetLongPath(const QString &path);

// Takes the first argument after the program path as the document to open
// at start (StartupFileName) and makes its folder the current folder.
void TakeStartupDocument(const QStringList &arguments);
