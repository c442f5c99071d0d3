#include "ui/dialogs/MarksPropertiesForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Mark.h"
#include "model/Specification2.h"
#include "model/TextListFile.h"
#include "ui/dialogs/ReadableSizes.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmMarksPoperties *frmMarksPoperties = nullptr;

namespace {

enum MarkColumn { NameColumn, DescriptionColumn, NoteColumn };

const QString DescriptionsFileName = QStringLiteral("/MarksDescriptions.txt");
const QSize DesignedSize(554, 359);

PMark rowMark(const QTreeWidgetItem *row)
{
    return reinterpret_cast<PMark>(row->data(NameColumn, Qt::UserRole).value<quintptr>());
}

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

    lvMarks = new QTreeWidget(this);
    lvMarks->setObjectName(QStringLiteral("lvMarks"));
    lvMarks->setHeaderLabels({QStringLiteral("Марка"), QStringLiteral("Описание"), QStringLiteral("Примечание")});
    for (int column = NameColumn; column <= NoteColumn; ++column)
        lvMarks->setColumnWidth(column, 90);
    WidenColumnsToCaptions(lvMarks->header());
    FDescriptionColumnWidth = lvMarks->columnWidth(DescriptionColumn);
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

    gbMark = new QGroupBox(this);
    gbMark->setObjectName(QStringLiteral("gbMark"));
    cbMarkDescription = new QComboBox(gbMark);
    cbMarkDescription->setObjectName(QStringLiteral("cbMarkDescription"));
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
    edMarkNote->installEventFilter(this);
    auto *markLayout = new QGridLayout(gbMark);
    markLayout->addWidget(new QLabel(QStringLiteral("Описание:"), gbMark), 0, 0);
    markLayout->addWidget(cbMarkDescription, 0, 1);
    markLayout->addWidget(btEdit, 0, 2);
    markLayout->addWidget(lblMarkNote, 1, 0);
    markLayout->addWidget(edMarkNote, 1, 1, 1, 2);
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
        IsDataChange = true;
    });
    connect(edDrawingNote, &QLineEdit::textEdited, this, [this](const QString &text) {
        FSpecification->SetDrawingNote(text);
        IsDataChange = true;
    });
    connect(lvMarks, &QTreeWidget::itemSelectionChanged, this, &TfrmMarksPoperties::lvMarksClick);
    connect(cbMarkDescription->lineEdit(), &QLineEdit::textEdited, this, &TfrmMarksPoperties::cbMarkDescriptionChange);
    connect(cbMarkDescription, &QComboBox::textActivated, this, &TfrmMarksPoperties::cbMarkDescriptionChange);
    connect(btEdit, &QPushButton::clicked, this, &TfrmMarksPoperties::btEditClick);

    SetDescriptions({QStringLiteral("Балка"), QStringLiteral("Колонна"), QStringLiteral("Лестница"),
                     QStringLiteral("Настил"), QStringLiteral("Связь"), QStringLiteral("Ферма")});
    LoadMarksDescriptions();
}

bool TfrmMarksPoperties::EditProperties()
{
    IsDataChange = false;
    CenterOverMainWindow();
    exec();
    return IsDataChange;
}

void TfrmMarksPoperties::LoadMarksDescriptions()
{
    QStringList descriptions;
    if (!LoadTextListFile(GetUserDataFile(DescriptionsFileName), descriptions)) {
        ShowWarning(QStringLiteral("Не найден файл \"MarksDescriptions.txt\" со списком описаний для марок!\r\n\r\n"
                                   "Список описаний марок будет недоступен."));
        return;
    }
    SetDescriptions(descriptions);
    cbMarkDescription->setEditText(QString());
}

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
    FitDescriptionColumn();
    KeepColumnsInView(lvMarks, lvMarks->header());
    SetDesignedSize(DesignedSize);
}

void TfrmMarksPoperties::FitDescriptionColumn()
{
    TWidestText widest(lvMarks->fontMetrics());
    for (int index = 0; index < cbMarkDescription->count(); ++index)
        widest.Add(cbMarkDescription->itemText(index));
    for (int index = 0; index < lvMarks->topLevelItemCount(); ++index)
        widest.Add(lvMarks->topLevelItem(index)->text(DescriptionColumn));
    lvMarks->setColumnWidth(DescriptionColumn,
                            qMax(FDescriptionColumnWidth, ColumnWidthForText(lvMarks, widest.Text(), false)));
}

void TfrmMarksPoperties::FormActivate()
{
    ShowMarksProperties();
}

void TfrmMarksPoperties::ShowMarksProperties()
{
    gbMark->setTitle(QString());
    edDrawingNumber->setText(FSpecification->DrawingNumber());
    edDrawingNote->setText(FSpecification->DrawingNote());
    lvMarks->clear();
    cbMarkDescription->setCurrentIndex(0);
    const int count = FSpecification->Marks_GetCount();
    cbMarkDescription->setEnabled(count > 0);
    edMarkNote->setEnabled(count > 0);
    edMarkNote->setText(QString());  // unlike clear(), not a user edit
    if (count == 0) {
        FitDescriptionColumn();
        lvMarksClick();
        return;
    }
    lvMarks->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> rows;
    for (int index = 1; index <= count; ++index) {
        const PMark mark = FSpecification->Marks_GetMarkByIndex(index);
        auto *row = new QTreeWidgetItem(QStringList{mark->Name, mark->Description, mark->Note});
        row->setData(NameColumn, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(mark)));
        rows.append(row);
    }
    lvMarks->addTopLevelItems(rows);
    FitDescriptionColumn();
    lvMarks->setUpdatesEnabled(true);
    lvMarks->setCurrentItem(rows.first());
}

QList<QTreeWidgetItem *> TfrmMarksPoperties::SelectedRows() const
{
    QList<QTreeWidgetItem *> rows;
    for (int index = 0; index < lvMarks->topLevelItemCount(); ++index)
        if (lvMarks->topLevelItem(index)->isSelected())
            rows.append(lvMarks->topLevelItem(index));
    return rows;
}

void TfrmMarksPoperties::lvMarksClick()
{
    const QList<QTreeWidgetItem *> rows = SelectedRows();
    gbMark->setVisible(!rows.isEmpty());
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        gbMark->setTitle(rows.first()->text(NameColumn));
        cbMarkDescription->setEditText(rows.first()->text(DescriptionColumn));
        edMarkNote->setText(rows.first()->text(NoteColumn));
        return;
    }
    QStringList names;
    for (const QTreeWidgetItem *row : rows)
        names.append(row->text(NameColumn));
    gbMark->setTitle(names.join(QStringLiteral(", ")));
    cbMarkDescription->setEditText(QString());
    edMarkNote->setText(QString());  // unlike clear(), not a user edit
}

void TfrmMarksPoperties::WriteSelectedMarks(int column, const QString &text)
{
    for (QTreeWidgetItem *row : SelectedRows()) {
        const PMark mark = rowMark(row);
        if (column == DescriptionColumn)
            mark->Description = text;
        else
            mark->Note = text;
        row->setText(column, text);
        IsDataChange = true;
    }
}

void TfrmMarksPoperties::cbMarkDescriptionChange()
{
    WriteSelectedMarks(DescriptionColumn, cbMarkDescription->currentText());
    FitDescriptionColumn();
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
    return TDialogForm::eventFilter(watched, event);
}

void TfrmMarksPoperties::btEditClick()
{
    QStringList descriptions;
    for (int index = 0; index < cbMarkDescription->count(); ++index)
        descriptions.append(cbMarkDescription->itemText(index));
    const std::optional<QStringList> edited =
        frmTextEditor->EditList(descriptions, QStringLiteral("Каждое новое описание размещайте на отдельной строке"));
    if (!edited)
        return;
    SetDescriptions(*edited);
    SaveTextListFile(UserDataFolder + DescriptionsFileName, *edited);
}
