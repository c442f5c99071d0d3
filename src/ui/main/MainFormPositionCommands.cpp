/*
 * Commands that add positions one at a time or in a batch, delete the current one and set a sheet
 * position's real area, plus the update handlers that enable delete and real area. Each change
 * reports itself through SetModified with the matching TDocumentChange, and additions then focus
 * the positions grid on the new name.
 */
#include "ui/main/MainForm.h"
#include "ui/pages/PositionsGridTexts.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/OptionsFromSettings.h"

#include <QAction>
#include <QTabWidget>

// The commands that add and delete positions and set a sheet's real area.

namespace {

// Upper bound of the batch size accepted by actAddFewNewPositionExecute.
constexpr int MaxNewPositions = 100;

// A position of that name with every other field empty, in the list.
void AddEmptyPosition(TSpecification &document, const QString &name)
{
    auto p = std::make_unique<TPosition>();
    p->Name = name;
    ResetPosition(p.get());
    document.AddGlobalPosition(std::move(p));
}

}  // namespace

void TfrmMain::SelectNewPosition(const QString &name)
{
    dgPositions->setFocus();
    // The grid row is the position's list index plus one.
    dgPositions->SetCurrentCell(NameCol, FSpecification->GlobalPositionIndex(name) + 1);
}

void TfrmMain::actAddNewPositionExecute()
{
    // The positions tab is shown before the name is asked for.
    pcMain->setCurrentWidget(tsPositions);
    const QString name =
        TrimControls(frmQuery->Query(QStringLiteral("Введите имя для новой позиции"), QString(), QString()));
    if (name.isEmpty())
        return;
    if (FSpecification->GlobalPositionExists(name)) {
        ShowWarning(QStringLiteral("Позиция с именем \"") + name + QStringLiteral("\" уже есть в списке позиций!"));
        return;
    }
    AddEmptyPosition(*FSpecification, name);
    SetModified(TDocumentChange::OfPositionList());
    SelectNewPosition(name);
}

void TfrmMain::actAddFewNewPositionExecute()
{
    pcMain->setCurrentWidget(tsPositions);
    const QString answer =
        TrimControls(frmQuery->Query(QStringLiteral("Задайте количество создаваемых позиций"), QString(), QString()));
    if (answer.isEmpty())
        return;
    const int count = StrToIntSafe(answer);
    // Only counts from 1 to MaxNewPositions are accepted.
    if (count < 1 || count > MaxNewPositions) {
        ShowWarning(QStringLiteral("Задано некорректное количество создаваемых позиций!"));
        return;
    }
    // The smallest free numbers become the names.
    QString name;
    // With "1" and "3" already present and a count of 2, names "2" and "4" are created; name ends
    // as "4", which is then selected.
    for (int number = 1, created = 0; created < count; ++number) {
        name = QString::number(number);
        if (!FSpecification->GlobalPositionExists(name)) {
            AddEmptyPosition(*FSpecification, name);
            ++created;
        }
    }
    SetModified(TDocumentChange::OfPositionList());
    SelectNewPosition(name);
}

void TfrmMain::actDeletePositionExecute()
{
    // Nothing happens when the current row holds no position.
    if (!FSpecification->GetGlobalPosition(dgPositions->Row()))
        return;
    FSpecification->DeleteGlobalPosition(dgPositions->Row());
    // Its mark positions leave their marks.
    FSpecification->UpdateMarksPositionsInfo(CalculationOptionsFromSettings());
    SetModified(TDocumentChange::OfPositionList());
}

void TfrmMain::actDeletePositionUpdate()
{
    // Enabled only on the positions tab and only when at least one position exists.
    actDeletePosition->setEnabled(pcMain->currentWidget() == tsPositions && FSpecification->GlobalPositionsCount() > 0);
}

void TfrmMain::actPosSetRealAreaExecute()
{
    PPosition p = FSpecification->GetGlobalPosition(dgPositions->Row());
    if (!p)
        return;
    QString answer = TrimControls(frmQuery->Query(
        QStringLiteral("Задайте фактическую площадь позиции ") + p->Name, FloatToStrBlank(p->AreaReal),
        QStringLiteral("Номинальная площадь: ") + FloatToStrBlank(p->AreaNominal) + QStringLiteral(" кв.м")));
    if (answer.isEmpty())
        return;
    // A decimal comma is turned into a point before parsing.
    const double area = StrToAbsFloatSafe(answer.replace(QLatin1Char(','), QLatin1Char('.')));
    // The nominal area as shown, to six decimals, stands for the nominal
    // area itself; the output check refuses anything above it.
    if (area > p->AreaNominal && !SameFloat(area, p->AreaNominal)) {
        ShowWarning(QStringLiteral("Значение фактической площади не может быть больше значения номинальной площади!"));
        return;
    }
    // An entry that SameFloat treats as equal but that is slightly larger is clamped to the
    // nominal area: with nominal 2.5, such an entry is stored as 2.5.
    p->AreaReal = qMin(area, p->AreaNominal);
    // The position is recalculated with the current settings before the change is reported.
    CalculatePosition(p, CalculationOptionsFromSettings());
    SetModified(TDocumentChange::OfPosition(p));
}

void TfrmMain::actPosSetRealAreaUpdate()
{
    // Without a current row the state stays as it was.
    if (dgPositions->Row() < 1)
        return;
    const TPosition *p = FSpecification->GetGlobalPosition(dgPositions->Row());
    // Only positions of a sheet profile can have a real area set.
    actPosSetRealArea->setEnabled(p && p->Profile.Usual.Kind == ProfileKind::Sheet);
}
