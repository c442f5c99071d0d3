#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The desktop's means of opening files and web addresses. Programs are
// always started with an argument list, never through a shell, so that no
// character of a path or an address can change what runs.
class ExternalOpener {
public:
    virtual ~ExternalOpener() = default;
    // Starts the program without waiting for it; false when it cannot start.
    virtual bool start(const QString &program, const QStringList &arguments) const = 0;
    // True when the desktop names a program for files of the file's type;
    // the system opener looks each type up once per run.
    virtual bool hasProgramFor(const QString &path) const = 0;
};

// The opener in use; the system one unless a test installed another.
const ExternalOpener &externalOpener();

// Installs an opener (nullptr restores the system one). The caller keeps
// ownership and must keep it alive while it is installed.
void setExternalOpener(const ExternalOpener *replacement);

// The command that opens a file with its associated program and an address
// in the default browser ("xdg-open").
QString desktopOpenCommand();

// Opens the file with the program the desktop names for its type; false
// when it names none or that program could not be started.
bool openFileWithAssociatedProgram(const QString &path);

}  // namespace platform
