#include "model/Common.h"
#include "model/Settings.h"
#include "platform/FileTypeRegistration.h"
#include "ui/main/MainForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    platform::RegisterFileType(QCoreApplication::applicationFilePath());
    InitFolders(QCoreApplication::applicationDirPath());
    LoadServiceSettings(DataFolder + QStringLiteral("/Service.ini"));
    UsePointDecimalSeparator();
    QApplication::setApplicationName(ProgramCaption);

    TfrmMain mainForm;
    mainForm.show();
    return application.exec();
}
