/*
 * Dialog that edits the pseudo-mark counts of one mark. EditPseudoMarks takes the mark name and a
 * '|'-separated list of counts and loads them into FPseudoMarkList, which always holds
 * MaxPseudoMarks entries defaulting to "1". The spin box sets how many rows the grid shows.
 * RefreshGrid writes names such as "M-1" and the stored counts into the cells. The count column's
 * delegate stores each keystroke straight into FPseudoMarkList. An accepted dialog returns the
 * first n counts joined by '|', where n is the spin box's value.
 */
#include "ui/dialogs/PseudoMarksForm.h"

#include "model/Common.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

// The shared instance; it stays null until one is created and assigned here.
TfrmPseudoMarks *frmPseudoMarks = nullptr;

namespace {

// Height in pixels of the header and of every grid row.
constexpr int RowHeight = 20;

// The count cell's editor works on the form's entries: it starts with the
// entry and stores each keystroke, so that the entry is right whenever the
// dialog is closed.
class CountDelegate : public QStyledItemDelegate {
public:
    CountDelegate(QObject *parent, std::function<QString(int)> getText, std::function<void(int, const QString &)> setText)
        : QStyledItemDelegate(parent), FGetText(std::move(getText)), FSetText(std::move(setText))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        const int row = index.row();
        // The row is fixed when the editor is made. textEdited fires only on user edits, not on
        // setText, so loading the editor does not write back.
        QObject::connect(editor, &QLineEdit::textEdited, editor, [this, row](const QString &text) { FSetText(row, text); });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(FGetText(index.row()));
    }

    // Nothing is written to the item here. The entry is already stored, and RefreshGrid shows it
    // when the editor closes.
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

private:
    std::function<QString(int)> FGetText;
    std::function<void(int, const QString &)> FSetText;
};

// The cell's item, made on first use.
QTableWidgetItem *cellItem(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        // The alignment is set only when the item is first made.
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(row, column, item);
    }
    return item;
}

}  // namespace

TfrmPseudoMarks::TfrmPseudoMarks(QWidget *mainWindow)
    : TDialogForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    sePseudoMarksCount = new QSpinBox(this);
    sePseudoMarksCount->setObjectName(QStringLiteral("sePseudoMarksCount"));
    // Up to 100 rows can be asked for. sePseudoMarksCountChange lowers any value above
    // MaxPseudoMarks.
    sePseudoMarksCount->setRange(0, 100);
    // A typed count takes effect once complete (Enter, leaving the box, the
    // arrows): digit by digit, typing "12" over 20 would first pass through
    // 1 and forget the counts of pseudo-marks 2 to 20.
    sePseudoMarksCount->setKeyboardTracking(false);

    dgPseudoMarks = new QTableWidget(0, 2, this);
    dgPseudoMarks->setObjectName(QStringLiteral("dgPseudoMarks"));
    dgPseudoMarks->setHorizontalHeaderLabels({QStringLiteral("Примаркировки"), QStringLiteral("Кол-во")});
    QHeaderView *header = dgPseudoMarks->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setFixedHeight(RowHeight);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultAlignment(Qt::AlignCenter);
    dgPseudoMarks->setColumnWidth(0, 108);
    dgPseudoMarks->setColumnWidth(1, 67);
    WidenColumnsToCaptions(header);
    dgPseudoMarks->verticalHeader()->hide();
    dgPseudoMarks->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dgPseudoMarks->verticalHeader()->setDefaultSectionSize(RowHeight);
    dgPseudoMarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dgPseudoMarks->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing any key, double-clicking or the edit key starts editing a count cell.
    dgPseudoMarks->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                   | QAbstractItemView::EditKeyPressed);
    auto *delegate = new CountDelegate(
        dgPseudoMarks, [this](int row) { return dgPseudoMarksGetEditText(row); },
        [this](int row, const QString &text) { dgPseudoMarksSetEditText(row, text); });
    dgPseudoMarks->setItemDelegateForColumn(1, delegate);
    // However the editing ends, the cell shows the entry as stored.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, &TfrmPseudoMarks::RefreshGrid);

    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Количество примаркировок:"), this));
    count->addWidget(sePseudoMarksCount);
    count->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    actApply = AddButtonAction(this, buttons, AffirmativeRole, QStringLiteral("Принять"), QStringLiteral("actApply"),
                               CtrlEnter);
    actCancel = AddButtonAction(this, buttons, QDialogButtonBox::RejectRole, QStringLiteral("Отмена"),
                                QStringLiteral("actCancel"), {QKeySequence(Qt::Key_Escape)});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addWidget(dgPseudoMarks, 1);
    layout->addWidget(buttons);
    KeepColumnsInView(dgPseudoMarks, header);
    SetDesignedSize(QSize(331, 396));

    // Every entry exists before any signal can index the list.
    for (int i = 0; i < MaxPseudoMarks; ++i)
        FPseudoMarkList.append(QStringLiteral("1"));

    connect(sePseudoMarksCount, &QSpinBox::valueChanged, this, &TfrmPseudoMarks::sePseudoMarksCountChange);
    // A count still being typed counts.
    connect(actApply, &QAction::triggered, sePseudoMarksCount, &QSpinBox::interpretText);
    CloseOnApplyOrCancel(actApply, actCancel);
}

std::optional<QString> TfrmPseudoMarks::EditPseudoMarks(const QString &AMarkName, const QString &APseudoMarksCountList)
{
    FMarkName = AMarkName;
    setWindowTitle(QStringLiteral("Примаркировки для марки ") + AMarkName);
    // Focus starts on the count box.
    sePseudoMarksCount->setFocus();
    CenterOverMainWindow();
    LoadPseudoMarkList(APseudoMarksCountList);
    // Row 0 becomes current, keeping the current column, or column 0 if there is none.
    dgPseudoMarks->setCurrentCell(0, qMax(dgPseudoMarks->currentColumn(), 0));
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Example: mark "M1" with list "2|5" shows M1-1 with 2 and M1-2 with 5. Raising the count to 3
    // and accepting returns "2|5|1". A count of 0 returns an empty string.
    return FPseudoMarkList.mid(0, sePseudoMarksCount->value()).join(QLatin1Char('|'));
}

void TfrmPseudoMarks::LoadPseudoMarkList(const QString &countList)
{
    FPseudoMarkList.clear();
    for (int i = 0; i < MaxPseudoMarks; ++i)
        FPseudoMarkList.append(QStringLiteral("1"));
    // The counts as they stand: their content is checked only when edited.
    const QStringList parts = SplitTextLines(QString(countList).replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    // Counts beyond MaxPseudoMarks are dropped.
    for (qsizetype i = 0; i < parts.size() && i < MaxPseudoMarks; ++i)
        FPseudoMarkList[i] = parts.at(i);
    {
        // The change handler is blocked here and run once below, after the value is set.
        const QSignalBlocker blocker(sePseudoMarksCount);
        // The value is capped at the spin box's maximum of 100.
        sePseudoMarksCount->setValue(int(qMin<qsizetype>(parts.size(), sePseudoMarksCount->maximum())));
    }
    sePseudoMarksCountChange();
}

void TfrmPseudoMarks::sePseudoMarksCountChange()
{
    const int value = sePseudoMarksCount->value();
    if (value > MaxPseudoMarks) {
        // setValue emits valueChanged again even with keyboard tracking off.
        sePseudoMarksCount->setValue(MaxPseudoMarks);  // runs this again
        return;
    }
    // Hidden pseudo-marks forget their counts.
    const int rows = qMax(value, 1);
    for (int i = rows; i < MaxPseudoMarks; ++i)
        FPseudoMarkList[i] = QStringLiteral("1");
    // rows never exceeds MaxPseudoMarks, so RefreshGrid's reads stay within FPseudoMarkList.
    dgPseudoMarks->setRowCount(rows);
    RefreshGrid();
}

void TfrmPseudoMarks::RefreshGrid()
{
    // With a count of 0, the single row is left blank and its count cell cannot be edited.
    const bool shown = sePseudoMarksCount->value() > 0;
    for (int row = 0; row < dgPseudoMarks->rowCount(); ++row) {
        QTableWidgetItem *name = cellItem(dgPseudoMarks, row, 0);
        name->setText(shown ? FMarkName + QLatin1Char('-') + QString::number(row + 1) : QString());
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QTableWidgetItem *count = cellItem(dgPseudoMarks, row, 1);
        count->setText(shown ? FPseudoMarkList.at(row) : QString());
        // The flags are set on every refresh, so count cells become editable again as soon as the
        // count rises above 0.
        count->setFlags(shown ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

QString TfrmPseudoMarks::dgPseudoMarksGetEditText(int row) const
{
    // A row outside the list gives an empty string.
    return FPseudoMarkList.value(row);
}

void TfrmPseudoMarks::dgPseudoMarksSetEditText(int row, const QString &text)
{
    // Rows outside the list are ignored.
    if (row < 0 || row >= MaxPseudoMarks)
        return;
    // A count below 1, an empty cell or no number counts as one.
    FPseudoMarkList[row] = StrToIntSafe(text) >= 1 ? TrimControls(text) : QStringLiteral("1");
}
