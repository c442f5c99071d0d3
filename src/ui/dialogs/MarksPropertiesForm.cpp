/*
 * Edits a document's drawing number and note and its marks' descriptions and notes, and writes
 * each edit into the document as it is made. EditProperties fills the fields and the mark list,
 * runs the dialog modally, then empties the list. Selecting rows shows a lone mark's texts, or
 * blank fields for several. Typing in the description box or the note field writes that text into
 * every selected mark through WriteSelectedMarks. The widest description and note seen so far
 * drive ShowWidestTexts, which sizes the columns, the box and the dialog to show them whole within
 * the screen.
 */
#include "ui/dialogs/MarksPropertiesForm.h"

#include "model/Common.h"
#include "model/Mark.h"
#include "model/Specification2.h"
#include "model/TextListFile.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui/dialogs/ElidedGroupBox.h"
#include "ui/dialogs/MarkRowsModel.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

TfrmMarksPoperties *frmMarksPoperties = nullptr;

namespace {

// Short names for the model's columns, so the view and this code share the model's numbering.
constexpr int NameColumn = TMarkRowsModel::NameColumn;
constexpr int DescriptionColumn = TMarkRowsModel::DescriptionColumn;
constexpr int NoteColumn = TMarkRowsModel::NoteColumn;

// Appended to a user data folder path both when loading and when saving, hence the leading slash.
const QString DescriptionsFileName = QStringLiteral("/MarksDescriptions.txt");
// Set again on every trial layout in ShowWidestTexts, after the minimum widths have been raised.
const QSize DesignedSize(554, 359);

}  // namespace

TfrmMarksPoperties::TfrmMarksPoperties(QWidget *mainWindow, TSpecification *specification)
    : TDialogForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FSpecification(specification)
{
    setWindowTitle(QStringLiteral("Дополнительные свойства марок"));

    gbDrawing = new QGroupBox(QStringLiteral("Принадлежность к чертежу"), this);
    gbDrawing->setObjectName(QStringLiteral("gbDrawing"));
    edDrawingNumber = new QLineEdit(gbDrawing);
    edDrawingNumber->setObjectName(QStringLiteral("edDrawingNumber"));
    edDrawingNote = new QLineEdit(gbDrawing);
    edDrawingNote->setObjectName(QStringLiteral("edDrawingNote"));
    auto *drawingLayout = new QGridLayout(gbDrawing);
    drawingLayout->addWidget(new QLabel(QStringLiteral("Номер:"), gbDrawing), 0, 0);
    drawingLayout->addWidget(edDrawingNumber, 0, 1);
    drawingLayout->addWidget(new QLabel(QStringLiteral("Примечание:"), gbDrawing), 1, 0);
    drawingLayout->addWidget(edDrawingNote, 1, 1);

    FMarkRows = new TMarkRowsModel(this);
    lvMarks = new QTreeView(this);
    lvMarks->setObjectName(QStringLiteral("lvMarks"));
    lvMarks->setModel(FMarkRows);
    // Every row is one line high: a change of many rows measures none of them.
    lvMarks->setUniformRowHeights(true);
    // Start widths, before the captions widen them.
    for (int column = NameColumn; column <= NoteColumn; ++column)
        lvMarks->setColumnWidth(column, 90);
    WidenColumnsToCaptions(lvMarks->header());
    // These widths are the least that the description and note columns get in ShowWidestTexts,
    // however short the texts.
    FDescriptionColumnWidth = lvMarks->columnWidth(DescriptionColumn);
    FNoteColumnWidth = lvMarks->columnWidth(NoteColumn);
    lvMarks->setRootIsDecorated(false);
    lvMarks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvMarks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMarks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection stays visible while the fields below have the focus.
    QPalette palette = lvMarks->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    lvMarks->setPalette(palette);

    // Its caption names every selected mark, however many.
    gbMark = new TElidedGroupBox(this);
    gbMark->setObjectName(QStringLiteral("gbMark"));
    // Hidden while no mark is selected, it keeps its room in the dialog.
    QSizePolicy markPolicy = gbMark->sizePolicy();
    markPolicy.setRetainSizeWhenHidden(true);
    gbMark->setSizePolicy(markPolicy);
    cbMarkDescription = new QComboBox(gbMark);
    cbMarkDescription->setObjectName(QStringLiteral("cbMarkDescription"));
    // Editable without insertion: typed text becomes the selected marks' description but is never
    // added to the list of entries.
    cbMarkDescription->setEditable(true);
    cbMarkDescription->setInsertPolicy(QComboBox::NoInsert);
    cbMarkDescription->setMaxVisibleItems(24);
    btEdit = new QPushButton(QStringLiteral("..."), gbMark);
    btEdit->setObjectName(QStringLiteral("btEdit"));
    btEdit->setToolTip(QStringLiteral("Изменить список описаний..."));
    btEdit->setAutoDefault(false);
    btEdit->setFixedWidth(24);
    lblMarkNote = new QLabel(QStringLiteral("Примечание:"), gbMark);
    lblMarkNote->setObjectName(QStringLiteral("lblMarkNote"));
    edMarkNote = new QLineEdit(gbMark);
    edMarkNote->setObjectName(QStringLiteral("edMarkNote"));
    // The note is written on key release, caught in eventFilter, not on every change of its text.
    edMarkNote->installEventFilter(this);
    auto *markLayout = new QGridLayout(gbMark);
    markLayout->addWidget(new QLabel(QStringLiteral("Описание:"), gbMark), 0, 0);
    markLayout->addWidget(cbMarkDescription, 0, 1);
    markLayout->addWidget(btEdit, 0, 2);
    markLayout->addWidget(lblMarkNote, 1, 0);
    markLayout->addWidget(edMarkNote, 1, 1, 1, 2);
    // The empty stretching row keeps both fields at the top of the group when it grows.
    markLayout->setRowStretch(2, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(gbDrawing);
    right->addWidget(gbMark, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lvMarks, 1);
    layout->addLayout(right, 1);

    // Only what the user types or chooses is an edit; filling is not.
    connect(edDrawingNumber, &QLineEdit::textEdited, this, [this](const QString &text) {
        FSpecification->SetDrawingNumber(text);
        // IsDataChange is what EditProperties returns once the dialog closes.
        IsDataChange = true;
    });
    connect(edDrawingNote, &QLineEdit::textEdited, this, [this](const QString &text) {
        FSpecification->SetDrawingNote(text);
        IsDataChange = true;
    });
    // Any change of the selection refills the mark fields: a mouse click, a key, or
    // ShowMarksProperties making row 0 current.
    connect(lvMarks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmMarksPoperties::lvMarksClick);
    // Typing writes on every keystroke, and picking an entry from the drop-down writes once. A
    // setEditText call from code raises neither signal, so showing a mark's description writes
    // nothing back.
    connect(cbMarkDescription->lineEdit(), &QLineEdit::textEdited, this, &TfrmMarksPoperties::cbMarkDescriptionChange);
    connect(cbMarkDescription, &QComboBox::textActivated, this, &TfrmMarksPoperties::cbMarkDescriptionChange);
    connect(btEdit, &QPushButton::clicked, this, &TfrmMarksPoperties::btEditClick);

    // These built-in entries stay in force when the file cannot be loaded, because
    // LoadMarksDescriptions replaces them only on success.
    SetDescriptions({QStringLiteral("Балка"), QStringLiteral("Колонна"), QStringLiteral("Лестница"),
                     QStringLiteral("Настил"), QStringLiteral("Связь"), QStringLiteral("Ферма")});
    LoadMarksDescriptions();
}

bool TfrmMarksPoperties::EditProperties()
{
    // Reset for each showing, so the result reflects only edits made while this exec runs.
    IsDataChange = false;
    // Filled before it is placed, at the size that the marks' descriptions need.
    ShowMarksProperties();
    CenterOverMainWindow();
    exec();
    // The list reads the marks, which may go once the dialog is closed.
    FMarkRows->Clear();
    return IsDataChange;
}

void TfrmMarksPoperties::LoadMarksDescriptions()
{
    QStringList descriptions;
    // On a failed load the entries set before are kept as they are.
    if (!LoadTextListFileOrWarn(
            GetUserDataFile(DescriptionsFileName),
            QStringLiteral("Не найден файл \"MarksDescriptions.txt\" со списком описаний для марок!\r\n\r\n"
                           "Список описаний марок будет недоступен."),
            QStringLiteral("Файл \"%1\" со списком описаний для марок не удалось прочитать!"), descriptions))
        return;
    SetDescriptions(descriptions);
    // Filling an empty editable box makes its first entry current; this blanks the edit text
    // again.
    cbMarkDescription->setEditText(QString());
}

// Taken by value, so the sort works on its own copy and the caller's list keeps its order.
void TfrmMarksPoperties::SetDescriptions(QStringList descriptions)
{
    // The list keeps its entries in alphabetical order.
    std::stable_sort(descriptions.begin(), descriptions.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    cbMarkDescription->clear();
    cbMarkDescription->addItems(descriptions);
    // Each entry reads whole in the drop-down, the box and the list, which
    // the dialog grows to show.
    FitComboToEntries(cbMarkDescription);
    // The entries have changed, so the widest description is found anew.
    MeasureTexts();
}

void TfrmMarksPoperties::MeasureTexts()
{
    // emplace replaces any earlier measure, so texts of marks no longer listed, or of entries
    // removed, no longer count.
    FWidestDescription.emplace(lvMarks->fontMetrics());
    FWidestNote.emplace(lvMarks->fontMetrics());
    for (int index = 0; index < cbMarkDescription->count(); ++index)
        FWidestDescription->Add(cbMarkDescription->itemText(index));
    // When the constructor calls this, the model has no rows yet, so only the entries are
    // measured.
    for (int row = 0; row < FMarkRows->rowCount(); ++row) {
        FWidestDescription->Add(FMarkRows->Mark(row)->Description);
        FWidestNote->Add(FMarkRows->Mark(row)->Note);
    }
    ShowWidestTexts();
}

void TfrmMarksPoperties::ShowWidestTexts()
{
    // Polished first, so the font metrics and margins read below are the ones the widgets will
    // use.
    ensurePolished();
    const QFontMetrics metrics = lvMarks->fontMetrics();
    const QString &widestDescription = FWidestDescription->Text();
    const QString &widestNote = FWidestNote->Text();
    const int description = metrics.horizontalAdvance(widestDescription);
    const int note = metrics.horizontalAdvance(widestNote);
    // A margin is the column width the text needs minus the text's own width, so it can be added
    // to any shown part of the text.
    const int descriptionMargins = ColumnWidthForText(lvMarks, widestDescription, false) - description;
    const int noteMargins = ColumnWidthForText(lvMarks, widestNote, false) - note;
    const int room = WidthWithinScreen(this);
    // Lays the dialog out with at most that width of each text shown; true
    // when it fits its screen.
    const auto layOut = [&](int shown) {
        const int descriptionShown = qMin(description, shown);
        const int descriptionColumn = qMax(FDescriptionColumnWidth, descriptionMargins + descriptionShown);
        const int noteColumn = qMax(FNoteColumnWidth, noteMargins + qMin(note, shown));
        lvMarks->setColumnWidth(DescriptionColumn, descriptionColumn);
        // The last column stretches over the list's free width; the list is
        // as wide as the columns at their own widths.
        lvMarks->setMinimumWidth(
            ViewWidthForColumns(lvMarks, lvMarks->columnWidth(NameColumn) + descriptionColumn + noteColumn));
        cbMarkDescription->setMinimumWidth(ComboWidthForTextWidth(cbMarkDescription, descriptionShown));
        // The designed size is set again after the minimum widths change, then the resulting width
        // is checked against the room.
        SetDesignedSize(DesignedSize);
        return width() <= room;
    };
    // First try: both texts whole, at the width of the wider one.
    int fits = qMax(description, note);
    if (!layOut(fits)) {
        // The widest that fits, or none.
        int fails = fits;
        fits = 0;
        // Binary search: fits always holds a width taken to fit, starting at 0, and fails a width
        // that did not. For example, with fits 0 and fails 400, it tries 200, then 100 or 300,
        // until the two are one pixel apart.
        while (fails - fits > 1) {
            const int middle = (fits + fails) / 2;
            (layOut(middle) ? fits : fails) = middle;
        }
        // The last trial may have been one that failed, so the layout is redone at the width
        // found.
        layOut(fits);
    }
    // A hidden dialog is not moved here; EditProperties places it with CenterOverMainWindow before
    // exec.
    if (isVisible())
        KeepFormOnScreen(this);
}

void TfrmMarksPoperties::FormActivate()
{
    // Refills everything from the document, as EditProperties does before the dialog opens.
    ShowMarksProperties();
}

void TfrmMarksPoperties::ShowMarksProperties()
{
    // The title is blanked first; lvMarksClick sets it again once a row is selected.
    gbMark->setTitle(QString());
    edDrawingNumber->setText(FSpecification->DrawingNumber());
    edDrawingNote->setText(FSpecification->DrawingNote());
    FMarkRows->ShowMarks(*FSpecification);
    cbMarkDescription->setCurrentIndex(0);
    const int count = FMarkRows->rowCount();
    // With no marks there is nothing to write into, so both fields are disabled.
    cbMarkDescription->setEnabled(count > 0);
    edMarkNote->setEnabled(count > 0);
    edMarkNote->setText(QString());  // unlike clear(), not a user edit
    MeasureTexts();
    // With no row to make current no selection change follows the reset, so lvMarksClick is called
    // directly to hide the mark group.
    if (count == 0)
        lvMarksClick();
    else
        lvMarks->setCurrentIndex(FMarkRows->index(0, NameColumn));
}

QList<int> TfrmMarksPoperties::SelectedRows() const
{
    // Whole rows are selected; the ranges of a selection may overlap.
    QList<int> rows;
    // For example, ranges over rows 1 to 3 and 2 to 4 give 1,2,2,3,3,4, which the sort and unique
    // reduce to 1,2,3,4.
    for (const QItemSelectionRange &range : lvMarks->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TfrmMarksPoperties::lvMarksClick()
{
    const QList<int> rows = SelectedRows();
    gbMark->setVisible(!rows.isEmpty());
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        const TMark *mark = FMarkRows->Mark(rows.first());
        gbMark->setTitle(mark->Name);
        // setEditText raises no textEdited, so showing the description does not write it back.
        cbMarkDescription->setEditText(mark->Description);
        // A description longer than the box shows its beginning.
        cbMarkDescription->lineEdit()->home(false);
        edMarkNote->setText(mark->Note);
        return;
    }
    // For several marks their names fill the title and both fields go blank. A write from either
    // field then goes into all of them alike.
    QStringList names;
    names.reserve(rows.size());
    for (const int row : rows)
        names.append(FMarkRows->Mark(row)->Name);
    gbMark->setTitle(names.join(QStringLiteral(", ")));
    cbMarkDescription->setEditText(QString());
    edMarkNote->setText(QString());  // unlike clear(), not a user edit
}

void TfrmMarksPoperties::WriteSelectedMarks(int column, const QString &text)
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    for (const int row : rows) {
        const PMark mark = FMarkRows->Mark(row);
        (column == DescriptionColumn ? mark->Description : mark->Note) = text;
    }
    // One change from the first to the last selected row. For example, rows 2 and 7 also refresh
    // rows 3 to 6, which are unchanged.
    FMarkRows->ColumnWritten(column, rows.first(), rows.last());
    IsDataChange = true;
    // Only the text written can be wider than the texts measured.
    TWidestText &widest = column == DescriptionColumn ? *FWidestDescription : *FWidestNote;
    const QString before = widest.Text();
    widest.Add(text);
    // The layout is redone only when Add made the written text the new widest, not on every
    // keystroke.
    if (widest.Text() != before)
        ShowWidestTexts();
}

void TfrmMarksPoperties::cbMarkDescriptionChange()
{
    // For an editable box currentText is the edit text, typed or picked.
    WriteSelectedMarks(DescriptionColumn, cbMarkDescription->currentText());
}

void TfrmMarksPoperties::edMarkNoteKeyUp()
{
    WriteSelectedMarks(NoteColumn, edMarkNote->text());
}

bool TfrmMarksPoperties::eventFilter(QObject *watched, QEvent *event)
{
    // A key released in the note writes it, as the user sees it then, once
    // the user has typed into it: a key that only moves (an arrow, Tab) would
    // otherwise write the empty note shown for several marks into all of them.
    if (watched == edMarkNote && event->type() == QEvent::KeyRelease
        && !static_cast<QKeyEvent *>(event)->isAutoRepeat() && edMarkNote->isModified())
        edMarkNoteKeyUp();
    // The event is passed on in every case, so the note field still receives its keys.
    return TDialogForm::eventFilter(watched, event);
}

void TfrmMarksPoperties::btEditClick()
{
    QStringList descriptions;
    // The entries in their sorted order, as the box holds them.
    for (int index = 0; index < cbMarkDescription->count(); ++index)
        descriptions.append(cbMarkDescription->itemText(index));
    const std::optional<QStringList> edited =
        frmTextEditor->EditList(descriptions, QStringLiteral("Каждое новое описание размещайте на отдельной строке"));
    // An empty result leaves both the entries and the file as they are.
    if (!edited)
        return;
    // The box shows the entries sorted, but the file gets the list in the order it was edited.
    SetDescriptions(*edited);
    SaveTextListFile(UserDataFolder + DescriptionsFileName, *edited);
}
