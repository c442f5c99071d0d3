#include "ui/pages/PositionsPage.h"

#include "model/Common.h"
#include "model/CopyPaste.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QTabWidget>

// The commands that add and delete positions, set a sheet's real area, and
// copy and paste whole positions.

namespace {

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

void TPositionsPage::SelectNewPosition(const QString &name)
{
    dgPositions->setFocus();
    dgPositions->SetCurrentCell(NameCol, Document().GlobalPositionIndex(name) + 1);
}

void TPositionsPage::actAddNewPositionExecute()
{
    ShowPage();
    const QString name =
        TrimControls(frmQuery->Query(QStringLiteral("Введите имя для новой позиции"), QString(), QString()));
    if (name.isEmpty())
        return;
    if (Document().GlobalPositionExists(name)) {
        ShowWarning(QStringLiteral("Позиция с именем \"") + name + QStringLiteral("\" уже есть в списке позиций!"));
        return;
    }
    AddEmptyPosition(Document(), name);
    emit Edited(TDocumentChange::OfPositionList());
    SelectNewPosition(name);
}

void TPositionsPage::actAddFewNewPositionExecute()
{
    ShowPage();
    const QString answer =
        TrimControls(frmQuery->Query(QStringLiteral("Задайте количество создаваемых позиций"), QString(), QString()));
    if (answer.isEmpty())
        return;
    const int count = StrToIntSafe(answer);
    if (count < 1 || count > MaxNewPositions) {
        ShowWarning(QStringLiteral("Задано некорректное количество создаваемых позиций!"));
        return;
    }
    // The smallest free numbers become the names.
    QString name;
    for (int number = 1, created = 0; created < count; ++number) {
        name = QString::number(number);
        if (!Document().GlobalPositionExists(name)) {
            AddEmptyPosition(Document(), name);
            ++created;
        }
    }
    emit Edited(TDocumentChange::OfPositionList());
    SelectNewPosition(name);
}

void TPositionsPage::actDeletePositionExecute()
{
    if (!Document().GetGlobalPosition(dgPositions->Row()))
        return;
    Document().DeleteGlobalPosition(dgPositions->Row());
    // Its mark positions leave their marks.
    Document().UpdateMarksPositionsInfo();
    emit Edited(TDocumentChange::OfPositionList());
}

void TPositionsPage::actDeletePositionUpdate()
{
    actDeletePosition->setEnabled(Pages()->currentWidget() == this && Document().GlobalPositionsCount() > 0);
}

void TPositionsPage::actPosSetRealAreaExecute()
{
    PPosition p = Document().GetGlobalPosition(dgPositions->Row());
    if (!p)
        return;
    QString answer = TrimControls(frmQuery->Query(
        QStringLiteral("Задайте фактическую площадь позиции ") + p->Name, FloatToStrBlank(p->AreaReal),
        QStringLiteral("Номинальная площадь: ") + FloatToStrBlank(p->AreaNominal) + QStringLiteral(" кв.м")));
    if (answer.isEmpty())
        return;
    const double area = StrToAbsFloatSafe(answer.replace(QLatin1Char(','), QLatin1Char('.')));
    // The nominal area as shown, to six decimals, stands for the nominal
    // area itself; the output check refuses anything above it, also once
    // the area is read back from the file or the undo history.
    if (area > p->AreaNominal && !SameFloat(area, p->AreaNominal)) {
        ShowWarning(QStringLiteral("Значение фактической площади не может быть больше значения номинальной площади!"));
        return;
    }
    p->AreaReal = AmountAsWrittenAtMost(area, p->AreaNominal);
    CalculatePosition(p, CalculationOptionsFromSettings());
    emit Edited(TDocumentChange::OfPosition(p));
}

void TPositionsPage::actPosSetRealAreaUpdate()
{
    // Without a current row the state stays as it was.
    if (dgPositions->Row() < 1)
        return;
    const TPosition *p = Document().GetGlobalPosition(dgPositions->Row());
    actPosSetRealArea->setEnabled(p && p->Profile.Usual.Kind == ProfileKind::Sheet);
}

void TPositionsPage::CopyToClipboard(bool cut)
{
    const TPosition *p = Document().GetGlobalPosition(dgPositions->Row());
    if (!p)
        return;
    Document().CopyPaste()->CopyPosition(*p);
    if (!cut)
        return;
    actDeletePositionUpdate();
    actDeletePosition->trigger();
}

void TPositionsPage::PasteFromClipboard()
{
    auto p = std::make_unique<TPosition>();
    Document().CopyPaste()->PastePosition(*p);
    while (Document().GlobalPositionExists(p->Name))
        p->Name.prepend(QLatin1Char('*'));
    const QString name = p->Name;
    Document().AddGlobalPosition(std::move(p));
    emit Edited(TDocumentChange::OfPositionList());
    SelectNewPosition(name);
}
