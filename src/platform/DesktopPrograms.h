#pragma once

#include <QString>

#include <memory>

class QThread;

namespace platform {

// Whether the desktop names a program for files of the MIME type and that
// program's desktop entry is there. The desktop's query may take a second
// on a busy machine, so each type is looked up once per run and its answer
// kept. Safe on any thread; a call for a type that another thread is
// looking up waits for that answer.
bool desktopHasProgramFor(const QString &mimeType);

// Looks up, on a thread of its own, the program for files of the type that
// the file name gives, so that the first such file finds its answer ready.
// The object waits for the look-up to end.
class ProgramLookAhead {
public:
    explicit ProgramLookAhead(const QString &fileName);
    ~ProgramLookAhead();
    ProgramLookAhead(const ProgramLookAhead &) = delete;
    ProgramLookAhead &operator=(const ProgramLookAhead &) = delete;

private:
    std::unique_ptr<QThread> thread;
};

}  // namespace platform
