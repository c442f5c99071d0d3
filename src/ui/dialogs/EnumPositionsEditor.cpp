/*
 * Edits how one mark lists its positions by another mark. When the user picks a source mark, each
 * position of the current mark that the source also has is shown in a pair of rows. The counts
 * must match, either as they stand or with the two counts swapped. The left row of each pair
 * carries a tick. The ticks build the text shown in edEnumText, and the inverse box is shown only
 * when every position of both marks is ticked. The mark itself is changed only by StoreEnumeration
 * when "Принять" runs. Choosing the mark itself, or a mark that already lists its positions by
 * this one, is refused and clears the choice.
 */
#include "ui/dialogs/EnumPositionsEditor.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmEnumPositionsEditor *frmEnumPositionsEditor = nullptr;

namespace {

// Both lists share three columns: the name, Count_T under "т." and Count_N under "н.".
QTreeWidget *makePositionList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels({QStringLiteral("Позиции"), QStringLiteral("т."), QStringLiteral("н.")});
    list->setColumnWidth(0, 80);
    list->setColumnWidth(1, 40);
    list->setColumnWidth(2, 40);
    list->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    list->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    WidenColumnsToCaptions(list->header());
    KeepColumnsInView(list, list->header());
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QTreeWidgetItem *positionRow(const TMarkPosition &markPosition)
{
    auto *row = new QTreeWidgetItem(QStringList{markPosition.Name, IntToStrBlank(markPosition.Count_T),
                                                IntToStrBlank(markPosition.Count_N)});
    row->setTextAlignment(1, Qt::AlignCenter);
    row->setTextAlignment(2, Qt::AlignCenter);
    return row;
}

// Read-only, because only the form writes this text.
void showBoldIn(QLineEdit *edit, Qt::GlobalColor color)
{
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, color);
    edit->setPalette(palette);
    edit->setReadOnly(true);
}

}  // namespace

TfrmEnumPositionsEditor::TfrmEnumPositionsEditor(QWidget *mainWindow, TSpecification *specification)
    : TDialogForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FSpecification(specification)
{
    auto *textGroup = new QGroupBox(QStringLiteral(" Текст для вывода"), this);
    edEnumText = new QLineEdit(textGroup);
    edEnumText->setObjectName(QStringLiteral("edEnumText"));
    showBoldIn(edEnumText, Qt::red);
    chbInverseMark = new QCheckBox(QStringLiteral("Обратная марка"), textGroup);
    chbInverseMark->setObjectName(QStringLiteral("chbInverseMark"));
    auto *textLayout = new QHBoxLayout(textGroup);
    textLayout->addWidget(edEnumText, 1);
    textLayout->addWidget(chbInverseMark);

    auto *positionsGroup = new QGroupBox(QStringLiteral(" Выявление одинаковых позиций "), this);
    edMarkName = new QLineEdit(positionsGroup);
    edMarkName->setObjectName(QStringLiteral("edMarkName"));
    showBoldIn(edMarkName, Qt::darkGreen);
    lvMarkPosition = makePositionList(positionsGroup, QStringLiteral("lvMarkPosition"));
    cbMarkNames = new QComboBox(positionsGroup);
    cbMarkNames->setObjectName(QStringLiteral("cbMarkNames"));
    cbMarkNames->setMaxVisibleItems(25);
    QFont bold = cbMarkNames->font();
    bold.setBold(true);
    cbMarkNames->setFont(bold);
    QPalette blue = cbMarkNames->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    blue.setColor(QPalette::Text, Qt::blue);
    cbMarkNames->setPalette(blue);
    lvEnumMarkPosition = makePositionList(positionsGroup, QStringLiteral("lvEnumMarkPosition"));
    // The right list only shows the source's matches, so it takes no focus.
    lvEnumMarkPosition->setFocusPolicy(Qt::NoFocus);
    auto *positionsLayout = new QGridLayout(positionsGroup);
    positionsLayout->addWidget(new QLabel(QStringLiteral("Текущая марка:"), positionsGroup), 0, 0);
    positionsLayout->addWidget(edMarkName, 1, 0);
    positionsLayout->addWidget(lvMarkPosition, 2, 0);
    positionsLayout->addWidget(new QLabel(QStringLiteral("Перечислить позиции по:"), positionsGroup), 0, 1);
    positionsLayout->addWidget(cbMarkNames, 1, 1);
    positionsLayout->addWidget(lvEnumMarkPosition, 2, 1);

    auto *listButtons = new QHBoxLayout;
    actCheckAll = AddButtonAction(this, listButtons, QStringLiteral("Отметить всё"), QStringLiteral("actCheckAll"));
    actResetAll = AddButtonAction(this, listButtons, QStringLiteral("Сбросить всё"), QStringLiteral("actResetAll"));
    actClear = AddButtonAction(this, listButtons, QStringLiteral("Очистить"), QStringLiteral("actClear"));
    listButtons->addStretch();
    positionsLayout->addLayout(listButtons, 3, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(this);
    actApply = AddButtonAction(this, buttons, AffirmativeRole, QStringLiteral("Принять"), QStringLiteral("actApply"));
    actCancel = AddButtonAction(this, buttons, QDialogButtonBox::RejectRole, QStringLiteral("Отмена"),
                                QStringLiteral("actCancel"), {QKeySequence(Qt::Key_Escape)});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textGroup);
    layout->addWidget(positionsGroup, 1);
    layout->addWidget(buttons);
    SetDesignedSize(QSize(594, 467));

    // activated comes only from the user's choice, not from setCurrentIndex in code.
    connect(cbMarkNames, &QComboBox::activated, this, &TfrmEnumPositionsEditor::cbMarkNamesSelect);
    // clicked comes only from the user, so the setChecked call when the form fills does not reach
    // this handler.
    connect(chbInverseMark, &QCheckBox::clicked, this, [this](bool checked) {
        FEnumerationIsInverse = checked;
        UpdateEnumText();
    });
    // itemChanged also fires on ticks made in code; the fill blocks it, and the check-all routine
    // guards against it with FIsReset.
    connect(lvMarkPosition, &QTreeWidget::itemChanged, this, &TfrmEnumPositionsEditor::lvMarkPositionItemChecked);
    connect(actCheckAll, &QAction::triggered, this, [this] { actCheckAllExecute(true); });
    connect(actResetAll, &QAction::triggered, this, [this] { actCheckAllExecute(false); });
    connect(actClear, &QAction::triggered, this, &TfrmEnumPositionsEditor::actClearExecute);
    // The mark changes only when the choice is applied.
    connect(actApply, &QAction::triggered, this, &TfrmEnumPositionsEditor::StoreEnumeration);
    CloseOnApplyOrCancel(actApply, actCancel);
}

bool TfrmEnumPositionsEditor::EditEnumeration(PMark AMark)
{
    setWindowTitle(QStringLiteral("Перечисление позиций для марки ") + AMark->Name);
    FMark = AMark;
    // Each run starts from the mark's stored state, so choices from an earlier cancelled run are
    // gone.
    InitEnumerationForm();
    CenterOverMainWindow();
    return exec() == QDialog::Accepted;
}

QString TfrmEnumPositionsEditor::SourceName() const
{
    // Index −1 means no source is chosen, which gives empty text.
    return cbMarkNames->currentIndex() >= 0 ? cbMarkNames->currentText() : QString();
}

void TfrmEnumPositionsEditor::InitEnumerationForm()
{
    chbInverseMark->setChecked(FMark->EnumerationIsInverse());
    // The flag is kept apart from the box because the box is hidden unless all positions are
    // selected. Only a click changes the flag, and Apply stores it.
    FEnumerationIsInverse = FMark->EnumerationIsInverse();
    edMarkName->setText(FMark->Name);
    cbMarkNames->clear();
    // The specification's mark indices run from 1 to the count, inclusive.
    for (int index = 1; index <= FSpecification->Marks_GetCount(); ++index)
        cbMarkNames->addItem(FSpecification->Marks_GetMarkByIndex(index)->Name);
    // A stored name that is no longer among the marks gives −1 from findText, so nothing is
    // selected.
    cbMarkNames->setCurrentIndex(FMark->EnumerationMarkName().isEmpty()
                                     ? -1
                                     : cbMarkNames->findText(FMark->EnumerationMarkName(), Qt::MatchExactly));
    // Removing an entry moves the selection with it; its own name selected
    // leaves none.
    const int own = cbMarkNames->findText(FMark->Name, Qt::MatchExactly);
    if (own >= 0) {
        const int selected = cbMarkNames->currentIndex();
        cbMarkNames->removeItem(own);
        // Example with the mark's own entry at 2: a selection at 5 becomes 4, at 1 it stays 1, and
        // at 2 it becomes −1.
        cbMarkNames->setCurrentIndex(selected == own ? -1 : selected > own ? selected - 1 : selected);
    }
    FillEnumPositionLists();
}

void TfrmEnumPositionsEditor::FillEnumPositionLists()
{
    {
        // Ticks made here are no change of the user's.
        const QSignalBlocker blocker(lvMarkPosition);
        lvMarkPosition->clear();
        lvEnumMarkPosition->clear();
        edEnumText->clear();
        const TMark *source = SourceName().isEmpty() ? nullptr : FSpecification->Marks_GetMarkByName(SourceName());
        // If either mark has no positions, both lists stay empty.
        if (source && source->PositionsCount() > 0 && FMark->PositionsCount() > 0) {
            for (const auto &p : FMark->PositionsList()) {
                // Positions are matched by name, and those the source lacks get no row.
                const PMarkPosition s = source->GetMarkPositionbyName(p->Name);
                if (!s)
                    continue;
                const bool equal = p->Count_T == s->Count_T && p->Count_N == s->Count_N;
                // Example: 2 in T and 1 in N matches a source position with 1 in T and 2 in N.
                const bool swapped = p->Count_T == s->Count_N && p->Count_N == s->Count_T;
                if (!equal && !swapped)
                    continue;
                QTreeWidgetItem *row = positionRow(*p);
                row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
                row->setCheckState(0, p->IsEnumerated ? Qt::Checked : Qt::Unchecked);
                lvMarkPosition->addTopLevelItem(row);
                // Rows are added in pairs, so row i on the right is the source's match for row i
                // on the left.
                lvEnumMarkPosition->addTopLevelItem(positionRow(*s));
            }
        }
    }
    // This runs after the blocker's scope has ended, so the text is built once, from the ticks
    // just set.
    UpdateEnumText();
}

void TfrmEnumPositionsEditor::UpdateEnumText()
{
    edEnumText->clear();
    FEnumerationAllSelected = false;
    const QString source = SourceName();
    QStringList ticked;
    for (int index = 0; index < lvMarkPosition->topLevelItemCount(); ++index)
        if (lvMarkPosition->topLevelItem(index)->checkState(0) == Qt::Checked)
            ticked.append(lvMarkPosition->topLevelItem(index)->text(0));
    if (!source.isEmpty() && !ticked.isEmpty()) {
        const TMark *sourceMark = FSpecification->Marks_GetMarkByName(source);
        // All positions count as selected only when the number of ticks equals both marks'
        // position counts. A mark with 5 positions and a source with 6 can never qualify.
        FEnumerationAllSelected = sourceMark && ticked.size() == sourceMark->PositionsCount()
                                  && ticked.size() == FMark->PositionsCount();
        // The "Обратна" text needs both all positions selected and the inverse box ticked.
        if (FEnumerationAllSelected && chbInverseMark->isChecked())
            edEnumText->setText(QStringLiteral("Обратна ") + source);
        else if (FEnumerationAllSelected)
            edEnumText->setText(QStringLiteral("Все позиции по ") + source);
        else
            edEnumText->setText(QStringLiteral("Поз. ") + ticked.join(QStringLiteral(", ")) + QStringLiteral(" по ")
                                + source);
    }
    UpdateActions();
}

void TfrmEnumPositionsEditor::cbMarkNamesSelect()
{
    UpdateEnumText();
    const QString chosen = SourceName();
    const TMark *chosenMark = FSpecification->Marks_GetMarkByName(chosen);
    const QString refusal = QStringLiteral("Перечислять позиции для марки ") + FMark->Name
                            + QStringLiteral(" по марке ") + chosen + QStringLiteral(" нельзя!");
    // On a refusal the choice is cleared; either way the lists are rebuilt below from the
    // resulting choice.
    if (chosen == FMark->Name) {
        ShowWarning(refusal);
        cbMarkNames->setCurrentIndex(-1);
    } else if (chosenMark && chosenMark->EnumerationMarkName() == FMark->Name) {
        // Two marks may not list their positions by each other. The "M" of
        // "Mарка" is Latin, as the message has always read.
        ShowWarning(refusal + QStringLiteral("\r\n\r\nMарка ") + chosen
                    + QStringLiteral(" уже имеет позиции, перечисленные по марке ") + FMark->Name
                    + QStringLiteral("."));
        cbMarkNames->setCurrentIndex(-1);
    }
    FillEnumPositionLists();
}

void TfrmEnumPositionsEditor::lvMarkPositionItemChecked()
{
    // FIsReset skips a rebuild for each row while the check-all routine sets them; that routine
    // rebuilds once at its end.
    if (!FIsReset)
        UpdateEnumText();
}

void TfrmEnumPositionsEditor::actCheckAllExecute(bool check)
{
    FIsReset = true;
    for (int index = 0; index < lvMarkPosition->topLevelItemCount(); ++index)
        lvMarkPosition->topLevelItem(index)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    FIsReset = false;
    UpdateEnumText();
}

void TfrmEnumPositionsEditor::actClearExecute()
{
    // Clearing the choice and refilling empties both lists and the text.
    cbMarkNames->setCurrentIndex(-1);
    FillEnumPositionLists();
}

void TfrmEnumPositionsEditor::UpdateActions()
{
    const bool hasRows = lvMarkPosition->topLevelItemCount() > 0;
    actCheckAll->setEnabled(hasRows);
    actResetAll->setEnabled(hasRows);
    actClear->setEnabled(cbMarkNames->currentIndex() >= 0);
    // Hiding the box does not reset FEnumerationIsInverse.
    chbInverseMark->setVisible(FEnumerationAllSelected);
}

void TfrmEnumPositionsEditor::StoreEnumeration()
{
    // The source name is stored even with no rows, so a cleared choice stores empty text.
    FMark->SetEnumerationMarkName(SourceName());
    // With no rows, the inverse flag and every position's tick keep their stored values.
    if (lvMarkPosition->topLevelItemCount() == 0)
        return;
    FMark->SetEnumerationIsInverse(FEnumerationIsInverse);
    for (int index = 0; index < lvMarkPosition->topLevelItemCount(); ++index) {
        const QTreeWidgetItem *row = lvMarkPosition->topLevelItem(index);
        // Rows are found by name, and positions without a row keep their IsEnumerated value.
        if (const PMarkPosition markPosition = FMark->GetMarkPositionbyName(row->text(0)))
            markPosition->IsEnumerated = row->checkState(0) == Qt::Checked;
    }
}
