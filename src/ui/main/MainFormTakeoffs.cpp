#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/main/DrawGrid.h"

#include <QLabel>
#include <QTreeWidget>

void TfrmMain::RefreshMetalGrid()
{
    dgMetal->SetRowCount(FSpecification->Metal_GetCount() + 1);
    dgMetal->Repaint();
    lblSpecWeldWeight->setText(FloatToStrTotal(FSpecification->CommonWeldWeight()));
    lblSpecWeight2->setText(FloatToStrTotal(FSpecification->CommonMetalWeight()));
    lblSpecWeightMetiz->setText(FloatToStrTotal(FSpecification->CommonMetizWeight()));
}

std::optional<TGridCell> TfrmMain::dgMetalDrawCell(int ACol, int ARow) const
{
    const PMetal metal = FSpecification ? FSpecification->Metal_GetMetalByIndex(ARow) : nullptr;
    if (!metal)
        return std::nullopt;
    TGridCell cell;
    switch (ACol) {
    case 0:
        cell.Picture = ProfilePicture(metal->Kind);
        cell.PictureOffset = QPoint(10, 1);
        cell.TextLeft = 28;
        cell.Alignment = Qt::AlignLeft;
        cell.Text = metal->ProfileName;
        break;
    case 1:
        cell.Text = MetalSampleByProfile ? metal->GOST : metal->Steel.Name;
        break;
    default:
        cell.Text = FloatToStrBlank(metal->Weight);
        break;
    }
    return cell;
}

QString TfrmMain::DrawMetalHeader(int ACol, int ARow) const
{
    if (ARow != 0)
        return QString();
    switch (ACol) {
    case 0:
        return QStringLiteral("Профиль");
    case 1:
        return MetalSampleByProfile ? QStringLiteral("ГОСТ или ТУ") : QStringLiteral("Сталь");
    case 2:
        return QStringLiteral("Вес");
    default:
        return QString();
    }
}

void TfrmMain::dgMetalSelectCell(int ACol, int ARow, bool &CanSelect)
{
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    Q_UNUSED(CanSelect);
    dgMetal->Repaint();
}

void TfrmMain::RefreshMetizes()
{
    lvMetizes->clear();
    panMetizesHeader->setText(QStringLiteral("Всего: ") + FloatToStrTotal(FSpecification->CommonMetizWeight()));
    lvMetizes->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> items;
    for (int i = 1; i <= FSpecification->Metiz_GetCount(); ++i) {
        const TMetiz *metiz = FSpecification->Metiz_GetMetizByIndex(i);
        auto *item = new QTreeWidgetItem({metiz->Name, metiz->GOST, QString::number(metiz->Count),
                                          FloatToStrBlank(metiz->Weight), FloatToStrBlank(metiz->CommonWeight),
                                          QString(metiz->Note).replace(QLatin1Char('|'), QStringLiteral(", "))});
        for (int col : {2, 3, 4})
            item->setTextAlignment(col, Qt::AlignCenter);
        items.append(item);
    }
    lvMetizes->addTopLevelItems(items);
    lvMetizes->setUpdatesEnabled(true);
}
