#include "ui/main/MainForm.h"

#include "model/Settings.h"
#include "net/NetAgent.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/HistoryForm.h"

// The help commands: the program's own windows, and the manual, the feedback
// page and the site in the browser.

void TfrmMain::actManualExecute()
{
    TNetAgent::OpenUrlInBrowser(ManualAddress);
}

void TfrmMain::actFeedBackExecute()
{
    TNetAgent::OpenUrlInBrowser(FeedbackAddress);
}

void TfrmMain::actGoToWebExecute()
{
    TNetAgent::OpenUrlInBrowser(SiteAddress);
}

void TfrmMain::actChangeHistoryExecute()
{
    frmHistory->exec();
}

void TfrmMain::actAboutExecute()
{
    frmAbout->exec();
}
