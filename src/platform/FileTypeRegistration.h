#pragma once

#include <QString>

namespace platform {

// The MIME type that documents (*.tvk) get on this desktop.
inline constexpr char DocumentMimeType[] = "application/x-tervalin-document";

// Registers the document type for the current user: an XDG MIME type for
// "*.tvk" and a desktop entry that opens such files with the program.
// Files are rewritten, and the desktop databases refreshed, only when their
// content changes. Every failure is ignored: the start goes on.
void RegisterFileType(const QString &programFilePath);

// The Exec value of the desktop entry: the quoted program path and "%f".
QString desktopExecLine(const QString &programFilePath);

}  // namespace platform
