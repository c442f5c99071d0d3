#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;
class TfrmMain;

namespace platform {
class ProgramLookAhead;
}

// The program as a user starts it: from the command line to the shown main
// window with every dialog made, and its end once the event loop has
// finished. main() and the start-up tests both run exactly this.
class TProgram {
public:
    // arguments: the command line (the program, then the document to open);
    // programFilePath: the program file, beside which the Data folder lies.
    TProgram(const QStringList &arguments, const QString &programFilePath);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    TfrmMain &MainWindow() const { return *FMainWindow; }

private:
    std::unique_ptr<QTranslator> FTranslator;
    std::unique_ptr<TfrmMain> FMainWindow;
    std::unique_ptr<platform::ProgramLookAhead> FDrawingProgramLookAhead;
};
