/*
 * Makes the application, starts the program with its command line, and returns its exit status.
 */
#include "ui/main/ProgramStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TProgram program(QCoreApplication::arguments(), QCoreApplication::applicationFilePath());
    return program.Run();
}
