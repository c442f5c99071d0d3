#pragma once

#include <QByteArray>
#include <QString>

// Makes a new file that only its owner may read, whole or not at all: it is
// written under a temporary name created with that mode (never wider, then
// narrowed), then given its name. An existing file is never replaced. The
// bytes go straight to the file, through no buffer that would keep a copy.
bool WriteOwnerOnlyFile(const QString &path, const QByteArray &bytes);
