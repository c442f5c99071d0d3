/*
 * Refreshes the metal and fasteners views from the specification and shows its total weld, metal
 * and fastener weights through FloatToStrTotal.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Specification2.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/FastenersModel.h"
#include "ui/pages/MetalModel.h"

#include <QLabel>

void TfrmMain::RefreshMetalGrid()
{
    FMetalModel->Refresh();
    lblSpecWeldWeight->setText(FloatToStrTotal(FSpecification->CommonWeldWeight()));
    lblSpecWeight2->setText(FloatToStrTotal(FSpecification->CommonMetalWeight()));
    lblSpecWeightMetiz->setText(FloatToStrTotal(FSpecification->CommonMetizWeight()));
}

void TfrmMain::dgMetalSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    Q_UNUSED(CanSelect);
    // Selecting a metal cell changes nothing except repainting the grid.
    dgMetal->Repaint();
}

void TfrmMain::RefreshMetizes()
{
    panMetizesHeader->setText(QStringLiteral("Всего: ") + FloatToStrTotal(FSpecification->CommonMetizWeight()));
    FFastenersModel->Refresh();
}
