#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/main/DrawGrid.h"

#include <QAction>
#include <QLabel>

#include <cmath>
#include <limits>

namespace {

const QString MarkCaption = QStringLiteral("Mарка ");  // the M is a Latin capital

// A typed mark count: the whole part of the amount, within what a count holds.
quint32 MarkCountOf(const QString &text)
{
    const double amount = std::trunc(StrToAbsFloatSafe(text));
    constexpr double largest = std::numeric_limits<quint32>::max();
    return amount >= largest ? std::numeric_limits<quint32>::max() : quint32(amount);
}

}  // namespace

TMark *TfrmMain::SelectedMark() const
{
    return FSpecification ? FSpecification->Marks_GetMarkByIndex(dgMarks->Row()) : nullptr;
}

void TfrmMain::RefreshMarksGrid()
{
    dgMarks->SetRowCount(FSpecification->Marks_GetCount() + 1);
    dgMarks->Repaint();
    lblSpecWeight1->setText(FloatToStrTotal(FSpecification->CommonWeight()));
}

std::optional<TGridCell> TfrmMain::dgMarksDrawCell(int ACol, int ARow) const
{
    const PMark mark = FSpecification ? FSpecification->Marks_GetMarkByIndex(ARow) : nullptr;
    if (!mark)
        return std::nullopt;
    TGridCell cell;
    if (mark->IsHidden())
        cell.TextColor = GreyTextColor;
    switch (ACol) {
    case 0:
        cell.Text = mark->Name;
        break;
    case 1:
        cell.Text = FloatToStrBlank(mark->Count());
        break;
    case 2:
        cell.Text = FloatToStrBlank(mark->Weight());
        break;
    default:
        cell.Text = FloatToStrBlank(mark->CommonWeight());
        break;
    }
    return cell;
}

QString TfrmMain::DrawMarksHeader(int ACol, int ARow) const
{
    static const QString captions[] = {QStringLiteral("Марка"), QStringLiteral("Кол-во"), QStringLiteral("Вес, шт."),
                                       QStringLiteral("Вес, общ.")};
    return ARow == 0 && ACol >= 0 && ACol < 4 ? captions[ACol] : QString();
}

void TfrmMain::dgMarksSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(CanSelect);
    const PMark mark = FSpecification ? FSpecification->Marks_GetMarkByIndex(ARow) : nullptr;
    QString caption = MarkCaption;
    if (mark) {
        caption += mark->Name;
        if (!mark->PseudoMarkCountList().isEmpty())
            caption += QStringLiteral(" c примаркировками");  // the c is a Latin small letter
    }
    panMarkName->setText(caption);
    if (!FSpecification || FSpecification->Marks_GetCount() == 0) {
        dgMarks->SetEditing(false);
        return;
    }
    dgMarks->SetEditing(ACol == 1);
    IsMarksRowChanged = ARow != dgMarks->Row();
    if (mark)
        actForcedUnrounded->setChecked(mark->ForcedUnrounded());
    dgMarks->Repaint();
}

QString TfrmMain::dgMarksGetEditText(int ACol, int ARow) const
{
    const PMark mark = FSpecification->Marks_GetMarkByIndex(ARow);
    // As the cell shows it: a count beyond the integers would read as negative.
    return ACol == 1 && mark ? FloatToStrBlank(mark->Count()) : QString();
}

void TfrmMain::dgMarksSetEditText(int ACol, int ARow, const QString &Value)
{
    const PMark mark = FSpecification->Marks_GetMarkByIndex(ARow);
    if (ACol != 1 || !mark)
        return;
    mark->SetCount(MarkCountOf(Value));
    SetModified();
}

void TfrmMain::dgMarksKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    RunGridCommandKey(dgMarks, Key, Shift, actAddNewMark, actMarkDelete, 0, &TfrmMain::RenameSelectedMark);
}

void TfrmMain::RunGridCommandKey(TDrawGrid *grid, int &Key, Qt::KeyboardModifiers Shift, QAction *insertCommand,
                                 QAction *deleteCommand, int nameColumn, void (TfrmMain::*rename)())
{
    const bool editorOpen = grid->EditorMode();
    switch (Key) {
    case Qt::Key_Insert:
        if (!editorOpen) {
            Key = 0;
            insertCommand->trigger();
        }
        break;
    case Qt::Key_Delete:
        if (!editorOpen && !(Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) {
            Key = 0;
            if (deleteCommand->isEnabled())
                deleteCommand->trigger();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (grid->Col() == nameColumn) {
            Key = 0;
            (this->*rename)();
        }
        break;
    default:
        break;
    }
}

void TfrmMain::dgMarksKeyUp(int Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Key);
    Q_UNUSED(Shift);
    if (IsMarksRowChanged)
        RefreshMarkPanel();
}

void TfrmMain::dgMarksClick()
{
    if (IsMarksRowChanged)
        RefreshMarkPanel();
}

void TfrmMain::dgMarksDblClick()
{
    int key = Qt::Key_Return;
    dgMarksKeyDown(key, Qt::NoModifier);
}

void TfrmMain::RenameSelectedMark()
{
    const PMark mark = SelectedMark();
    if (!mark)
        return;
    const QString name = TrimControls(frmQuery->Query(QStringLiteral("Изменение имени марки"), mark->Name, QString()));
    if (name.isEmpty() || name == mark->Name)
        return;
    if (FSpecification->Marks_Exist(name)) {
        ShowWarning(QStringLiteral("Марка с именем \"") + name + QStringLiteral("\" уже есть в списке!"));
        activateWindow();
        return;
    }
    mark->Name = name;
    FSpecification->Marks_Sort();
    dgMarks->SetRow(FSpecification->Marks_GetMarkIndexByName(name) + 1);
    SetModified();
}
