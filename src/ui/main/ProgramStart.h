#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;
class QWidget;
class TfrmMain;

namespace platform {
class ProgramLookAhead;
class StopSignals;
}

// The program as a user starts it: from the command line to the shown main
// window with every dialog made, and its end once the event loop has
// finished. main() and the start-up tests both run exactly this. SIGTERM,
// SIGHUP and SIGINT end it through its close, as far as it goes without a
// user: every box and dialog up ends unanswered, and none waits afterwards.
class TProgram {
public:
    // arguments: the command line (the program, then the document to open);
    // programFilePath: the program file, beside which the Data folder lies.
    TProgram(const QStringList &arguments, const QString &programFilePath);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    TfrmMain &MainWindow() const { return *FMainWindow; }

    // Runs the program's events until the main window closes or a stop
    // signal comes, then ends a stop without the user; the exit status, for
    // a stop the shell's for the signal (128 + its number).
    int Run();

private:
    void Stop(int signalNumber);
    // Messages and questions as boxes over the owner, unless the program is
    // stopping: then no one is there to answer them.
    void ShowBoxesOver(QWidget *owner);

    std::unique_ptr<platform::StopSignals> FStopSignals;
    int FStopStatus = 0;
    std::unique_ptr<QTranslator> FTranslator;
    std::unique_ptr<TfrmMain> FMainWindow;
    std::unique_ptr<platform::ProgramLookAhead> FDrawingProgramLookAhead;
};
