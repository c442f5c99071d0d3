#include "ui/main/MainForm.h"

#include "model/Records.h"

bool TfrmMain::AskPositionProperties(const QString &name, const TPositionProperties &properties, int ACol,
                                     TPositionProperties &result)
{
    // Not wired yet: the position properties dialog is not part of the program.
    Q_UNUSED(name);
    Q_UNUSED(properties);
    Q_UNUSED(ACol);
    Q_UNUSED(result);
    return false;
}
