#include "ui/main/ProgramStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const TProgram program(QCoreApplication::arguments(), QCoreApplication::applicationFilePath());
    return application.exec();
}
