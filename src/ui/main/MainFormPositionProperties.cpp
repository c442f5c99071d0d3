/*
 * Forwards a position's name, properties and grid column to the profile form's dialog, returning
 * its optional result.
 */
#include "ui/main/MainForm.h"

#include "ui/dialogs/ProfileForm.h"

std::optional<TPositionProperties> TfrmMain::AskPositionProperties(const QString &name,
                                                                   const TPositionProperties &properties, int ACol)
{
    return frmProfile->GetPositionProperties(name, properties, ACol);
}
