#include "ui/main/MainForm.h"

#include "model/Common.h"

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(ProgramCaption);
    resize(1024, 700);
}
