#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/main/DrawGrid.h"

#include <QAction>
#include <QLabel>

namespace {

// Counts are typed into these columns; the others past the section are only shown.
constexpr int NameColumn = 1;
constexpr int CountTColumn = 2;
constexpr int CountNColumn = 3;
constexpr int SectionColumn = 4;

}  // namespace

TMarkPosition *TfrmMain::SelectedMarkPosition() const
{
    const PMark mark = SelectedMark();
    return mark ? mark->GetMarkPosition(dgMarkPositions->Row()) : nullptr;
}

void TfrmMain::RefreshMarkPanel()
{
    const PMark mark = SelectedMark();
    if (mark) {
        actMarkWeldPresense->setChecked(mark->WeldPresence());
        lblMarkWeldWeight->setText(FloatToStrTotal(mark->WeldWeight()));
        lblMarkWeight->setText(FloatToStrTotal(mark->Weight()));
        panEnumText->setText(mark->EnumerationText());
    } else {
        lblMarkWeldWeight->setText(QStringLiteral("0"));
        lblMarkWeight->setText(QStringLiteral("0"));
        panEnumText->clear();
    }
    dgMarkPositions->SetRowCount(mark ? mark->PositionsCount() + 1 : 2);
    dgMarkPositions->SetHeaderHeight(dgMarkPositions->logicalDpiY() <= 96 ? 27 : 34);
    dgMarkPositions->Repaint();
    panEnumText->setVisible(!panEnumText->text().isEmpty());
    bool canSelect = true;
    dgMarksSelectCell(dgMarks->Col(), dgMarks->Row(), canSelect);
}

std::optional<TGridCell> TfrmMain::dgMarkPositionsDrawCell(int ACol, int ARow) const
{
    const PMark mark = SelectedMark();
    const TMarkPosition *markPosition = mark ? mark->GetMarkPosition(ARow) : nullptr;
    if (!markPosition)
        return std::nullopt;
    TGridCell cell;
    if (markPosition->IsEnumerated)
        cell.TextColor = GreyTextColor;
    const TPosition *p = FSpecification->FindGlobalPosition(markPosition->Name);
    // A mark position whose position is gone shows only its background.
    if (!p)
        return cell;
    switch (ACol) {
    case NameColumn:
        cell.Text = markPosition->Name;
        break;
    case CountTColumn:
        cell.Text = IntToStrBlank(markPosition->Count_T);
        break;
    case CountNColumn:
        cell.Text = IntToStrBlank(markPosition->Count_N);
        break;
    case SectionColumn:
        cell.Picture = ProfilePicture(GetProfileKind(p));
        cell.PictureOffset = QPoint(2, 1);
        cell.TextLeft = 20;
        cell.Alignment = Qt::AlignLeft;
        cell.Text = GetSectionName(p);
        break;
    case 5:
        cell.Text = GetSectionGOST(p);
        break;
    case 6:
        cell.Text = FloatToStrBlank(p->Width);
        break;
    case 7:
        cell.Text = FloatToStrBlank(p->Length);
        break;
    case 8:
        cell.Text = GetPositionWeightText(p);
        break;
    case 9:
        cell.Text = FloatToStrBlank(markPosition->CommonWeight);
        break;
    case 10:
        cell.Text = GetSteelName(p);
        break;
    default:
        cell.TextLeft = 2;
        cell.Alignment = Qt::AlignLeft;
        cell.Text = GetPositionNoteLine(p);
        break;
    }
    return cell;
}

QString TfrmMain::DrawMarkPositionsHeader(int ACol, int ARow) const
{
    static const QString captions[] = {
        QString(),
        QStringLiteral("Поз."),
        QStringLiteral("Кол-во,\r\nт."),
        QStringLiteral("Кол-во,\r\nн."),
        QStringLiteral("Профиль"),
        QStringLiteral("ГОСТ"),
        QStringLiteral("Ширина"),
        QStringLiteral("Длина"),
        QStringLiteral("Вес,\r\nшт."),
        QStringLiteral("Вес,\r\n общ."),
        QStringLiteral("Металл"),
        QStringLiteral("Примечание"),
    };
    if (ARow == 0)
        return ACol >= 0 && ACol < 12 ? captions[ACol] : QString();
    const PMark mark = SelectedMark();
    return ACol == 0 && mark && mark->PositionsCount() > 0 ? QString::number(ARow) : QString();
}

void TfrmMain::dgMarkPositionsSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(ARow);
    const PMark mark = SelectedMark();
    if (!mark || mark->PositionsCount() == 0) {
        dgMarkPositions->SetEditing(false);
        return;
    }
    if (ACol > SectionColumn) {
        // The current cell stays, and so does whether it can be edited.
        CanSelect = false;
        return;
    }
    dgMarkPositions->SetEditing(ACol == CountTColumn || ACol == CountNColumn);
    dgMarkPositions->Repaint();
}

QString TfrmMain::dgMarkPositionsGetEditText(int ACol, int ARow) const
{
    const PMark mark = SelectedMark();
    const TMarkPosition *markPosition = mark ? mark->GetMarkPosition(ARow) : nullptr;
    if (!markPosition)
        return QString();
    if (ACol == CountTColumn)
        return IntToStrBlank(markPosition->Count_T);
    if (ACol == CountNColumn)
        return IntToStrBlank(markPosition->Count_N);
    return QString();
}

void TfrmMain::dgMarkPositionsSetEditText(int ACol, int ARow, const QString &Value)
{
    const PMark mark = SelectedMark();
    const PMarkPosition markPosition = mark ? mark->GetMarkPosition(ARow) : nullptr;
    if (!markPosition || (ACol != CountTColumn && ACol != CountNColumn))
        return;
    (ACol == CountTColumn ? markPosition->Count_T : markPosition->Count_N) = StrToIntSafe(Value);
    SetModified();
}

void TfrmMain::dgMarkPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    RunGridCommandKey(dgMarkPositions, Key, Shift, actMarkAddPositions, actMarkDeletePosition, NameColumn,
                      &TfrmMain::ReplaceSelectedMarkPosition);
}

void TfrmMain::dgMarkPositionsDblClick()
{
    int key = Qt::Key_Return;
    dgMarkPositionsKeyDown(key, Qt::NoModifier);
}

void TfrmMain::ReplaceSelectedMarkPosition()
{
    const PMark mark = SelectedMark();
    if (!mark || mark->PositionsCount() == 0)
        return;
    const QString oldName = mark->GetPositionNameByIndex(dgMarkPositions->Row());
    QString chosen = frmPositions->GetPositions(mark->Name, oldName, false);
    if (!chosen.isEmpty() && mark->IsPositionExist(chosen)) {
        ShowWarning(QStringLiteral("Выбранная позиция ") + chosen + QStringLiteral(" уже есть в марке ") + mark->Name
                    + QStringLiteral("!"));
        chosen.clear();
    }
    if (chosen.isEmpty() || !mark->RenamePosition(oldName, chosen))
        return;
    dgMarkPositions->SetRow(mark->GetPositionIndexByName(chosen) + 1);
    SetModified();
}
