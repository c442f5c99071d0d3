/*
 * Lets the user pick one or more of the document's positions for a mark. GetPositions titles the
 * dialog, sets single or extended selection, fills one row per position from the document's
 * positions list and runs the dialog modally. On acceptance it returns the selected rows' names,
 * one per line. The rows hold texts, but PositionRowDelegate paints every cell from the document's
 * position at that row's index, with a profile picture before the section name. Apply is enabled
 * only while at least one row is selected.
 */
#include "ui/dialogs/PositionsForm.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Offsets from the cell's left: the picture at 2 px, a clip from 18 px and the section text from
// 23 px, so the text starts after the picture.
constexpr int PictureLeft = 2;
constexpr int SectionClipLeft = 18;
constexpr int SectionTextLeft = 23;

// A curved profile shows its public name; any other profile shows its usual name.
QString sectionName(const TPosition *p)
{
    return p->Profile.IsCurved ? p->Profile.Curved.PublicName : p->Profile.Usual.Name;
}

// Draws the rows from the document's positions list itself: the row number
// is the position's index, whatever the cells hold.
class PositionRowDelegate : public QStyledItemDelegate {
public:
    PositionRowDelegate(const TSpecification &document, QObject *parent)
        : QStyledItemDelegate(parent)
        , FDocument(document)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Positions number from 1, so row 0 is position 1. A row with no position paints nothing,
        // not even its background.
        const TPosition *p = FDocument.GetGlobalPosition(index.row() + 1);
        if (!p)
            return;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QRect r = option.rect;
        painter->save();
        painter->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        switch (index.column()) {
        case 0:
            // Growing the rectangle 2 px at the bottom moves the centred name 1 px lower.
            painter->drawText(r.adjusted(0, 0, 0, 2), Qt::AlignCenter | Qt::TextSingleLine, p->Name);
            break;
        case 1: {
            const quint8 kind = GetProfileKind(p);
            // Kinds at or below ProfileKind::None get no picture; the name keeps its indent
            // regardless.
            if (kind > ProfileKind::None)
                painter->drawPixmap(r.left() + PictureLeft, r.top(), ProfilePicture(kind));
            // The clip's right edge stops a long name at the cell's border.
            painter->setClipRect(r.adjusted(SectionClipLeft, 0, 0, 0));
            painter->drawText(r.adjusted(SectionTextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              sectionName(p));
            break;
        }
        default:
            // Every column after the second shows the weight.
            painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FloatToStrBlank(p->Weight));
            break;
        }
        painter->restore();
    }

private:
    // Held by reference, so each paint reads the document as it is then.
    const TSpecification &FDocument;
};

}  // namespace

TfrmPositions *frmPositions = nullptr;

TfrmPositions::TfrmPositions(QWidget *mainWindow, const TSpecification *specification)
    : TDialogForm(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , FSpecification(specification)
{
    lvPositions = new QTableWidget(0, 3, this);
    lvPositions->setObjectName(QStringLiteral("lvPositions"));
    lvPositions->setHorizontalHeaderLabels({QStringLiteral("Позиции"), QStringLiteral("Профиль"), QStringLiteral("Вес")});
    lvPositions->setColumnWidth(0, 100);
    lvPositions->setColumnWidth(1, 120);
    lvPositions->setColumnWidth(2, 80);
    WidenColumnsToCaptions(lvPositions->horizontalHeader());
    KeepColumnsInView(lvPositions, lvPositions->horizontalHeader());
    lvPositions->verticalHeader()->hide();
    // The row height is 18 px, or the font height plus 4 when that is larger. For example, a 16 px
    // font gives 20.
    lvPositions->verticalHeader()->setDefaultSectionSize(qMax(18, fontMetrics().height() + 4));
    lvPositions->setShowGrid(true);
    lvPositions->setWordWrap(false);
    lvPositions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPositions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPositions->setItemDelegate(new PositionRowDelegate(*FSpecification, lvPositions));

    actApply = new QAction(QStringLiteral("Принять"), this);
    actApply->setObjectName(QStringLiteral("actApply"));
    // Both Return and the keypad Enter apply.
    actApply->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    actCancel = new QAction(QStringLiteral("Отмена"), this);
    actCancel->setObjectName(QStringLiteral("actCancel"));
    actCancel->setShortcut(Qt::Key_Escape);
    actSelectAll = new QAction(this);
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    actSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    addActions({actApply, actCancel, actSelectAll});

    auto *buttons = new QDialogButtonBox(this);
    BitBtn1 = buttons->addButton(QString(), AffirmativeRole);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BindButtonToAction(BitBtn1, actApply);
    BitBtn2 = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BindButtonToAction(BitBtn2, actCancel);
    // Enter belongs to the apply action, not to a default button.
    for (QPushButton *button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvPositions);
    layout->addWidget(buttons);
    SetDesignedSize(QSize(443, 491));

    // Every selection change re-evaluates whether Apply is enabled.
    connect(lvPositions, &QTableWidget::itemSelectionChanged, this, &TfrmPositions::UpdateApply);
    connect(lvPositions, &QTableWidget::doubleClicked, this, &TfrmPositions::ApplyOnDoubleClick);
    CloseOnApplyOrCancel(actApply, actCancel);
    connect(actSelectAll, &QAction::triggered, this, [this] {
        // With no rows Ctrl+A does nothing.
        if (lvPositions->rowCount() > 0)
            lvPositions->selectAll();
    });
}

QString TfrmPositions::GetPositions(const QString &AMarkName, const QString &APosName, bool AMultiSelect)
{
    setWindowTitle(AMultiSelect ? QStringLiteral("Выберите позиции для марки ") + AMarkName
                                : QStringLiteral("Изменение позиции ") + APosName + QStringLiteral(" для марки ")
                                      + AMarkName);
    CenterOverMainWindow();
    // The selection mode is set before filling, so no selection from an earlier call carries over
    // into the new rows.
    lvPositions->setSelectionMode(AMultiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    // Filled anew on each call, so the list follows the document. FillPositions ends by updating
    // Apply.
    FillPositions();
    // Any result other than Accepted returns an empty string.
    if (exec() != QDialog::Accepted)
        return QString();
    QString result;
    // Rows are read in table order, so names come back in positions-list order whatever order they
    // were clicked in. For example, rows 3 and 1 selected give row 1's name, a line break, then
    // row 3's name.
    for (int row = 0; row < lvPositions->rowCount(); ++row)
        if (lvPositions->selectionModel()->isRowSelected(row, QModelIndex()))
            result += lvPositions->item(row, 0)->text() + QStringLiteral("\r\n");
    // trimmed drops the line break after the last name, and any spaces around the whole result.
    return result.trimmed();
}

void TfrmPositions::FillPositions()
{
    // Painting is held off while every row is rebuilt, then allowed again once.
    lvPositions->setUpdatesEnabled(false);
    // Dropping to zero rows first discards every item of the previous fill.
    lvPositions->setRowCount(0);
    const int count = FSpecification->GlobalPositionsCount();
    lvPositions->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        // The positions list numbers from 1, as in the delegate.
        const TPosition *p = FSpecification->GetGlobalPosition(row + 1);
        lvPositions->setItem(row, 0, new QTableWidgetItem(p->Name));
        lvPositions->setItem(row, 1, new QTableWidgetItem(sectionName(p)));
        lvPositions->setItem(row, 2, new QTableWidgetItem(FloatToStrBlank(p->Weight)));
    }
    lvPositions->setUpdatesEnabled(true);
    // The new rows start unselected, so this normally leaves Apply disabled.
    UpdateApply();
}

int TfrmPositions::SelectedCount() const
{
    // Only whole selected rows count; row selection makes each selected cell part of one.
    return int(lvPositions->selectionModel()->selectedRows().size());
}

void TfrmPositions::UpdateApply()
{
    actApply->setEnabled(SelectedCount() > 0);
}

void TfrmPositions::ApplyOnDoubleClick()
{
    // A double-click applies only while fewer than two rows are selected. With several rows
    // selected it does nothing, and with none, Apply is disabled.
    if (SelectedCount() < 2 && actApply->isEnabled())
        actApply->trigger();
}
