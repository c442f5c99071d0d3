#include "ui/main/MainForm.h"

#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/HistoryForm.h"

// The help commands that show a window of the program; the addresses of the
// manual, the feedback page and the site open in the browser.

void TfrmMain::actAboutExecute()
{
    frmAbout->exec();
}

void TfrmMain::actChangeHistoryExecute()
{
    frmHistory->exec();
}
