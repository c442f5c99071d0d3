#include "ui/main/MainForm.h"

#include "ui/dialogs/ProfileForm.h"

bool TfrmMain::AskPositionProperties(const QString &name, const TPositionProperties &properties, int ACol,
                                     TPositionProperties &result)
{
    result = frmProfile->GetPositionProperties(name, properties, ACol);
    return frmProfile->flagApply;
}
