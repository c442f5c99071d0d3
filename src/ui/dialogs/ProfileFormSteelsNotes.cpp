/*
 * Fills the steel tree and the two note lists of the profile dialog and runs the note actions.
 * Steel grades come from LoadSteelsFile as groups of nested nodes; choosing a grade sets FSteel
 * and its two fields. Standard notes, the built-in notes plus the notes file, are shown in
 * lbNotes, and the position's own notes are kept in lbPosNotes. Both lists are kept in
 * alphabeticallyBefore order: SetSortedEntries sorts a whole list and AddSortedEntry inserts one
 * entry in place, so every add and edit goes through them.
 */
#include "ui/dialogs/ProfileForm.h"

#include "model/SteelGrades.h"
#include "model/StandardNotes.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Only the first three groups start expanded.
constexpr int ExpandedGroupCount = 3;

void addSteelNodes(QTreeWidgetItem *parent, const QList<TSteelNode> &nodes)
{
    for (const TSteelNode &node : nodes)
        addSteelNodes(new QTreeWidgetItem(parent, {node.Text}), node.Children);
}

bool alphabeticallyBefore(const QString &a, const QString &b)
{
    const int order = QString::compare(a, b, Qt::CaseInsensitive);
    // Compares ignoring case first and breaks ties by exact comparison, so only identical strings
    // are equal. For example, "ABC" comes before "abc", since 'A' has the lower code.
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

void TfrmProfile::LoadSteels()
{
    const TSteelTree tree = LoadSteelsFile();
    tvSteels->clear();
    for (qsizetype g = 0; g < tree.Groups.size(); ++g) {
        const TSteelNode &group = tree.Groups.at(g);
        auto *groupNode = new QTreeWidgetItem(tvSteels, {group.Text});
        addSteelNodes(groupNode, group.Children);
        if (g < ExpandedGroupCount)
            groupNode->setExpanded(true);
    }
    // The first group starts as the current item when the tree is not empty.
    if (tvSteels->topLevelItemCount() > 0)
        tvSteels->setCurrentItem(tvSteels->topLevelItem(0));
}

void TfrmProfile::tvSteelsClick()
{
    const QTreeWidgetItem *node = tvSteels->currentItem();
    // Only grades can be chosen: not their groups, nor what lies below them.
    if (!node || !node->parent() || node->parent()->parent())
        return;
    // A grade's fields come only from its node text.
    FSteel = SteelFromNodeText(node->text(0));
    SetEditText(edSteelName, FSteel.Name);
    SetEditText(edInfo, FSteel.Info);
}

void TfrmProfile::LoadNotes()
{
    QStringList notes = BuiltInNotes();
    LoadNotesFile(notes);
    SetSortedEntries(lbNotes, notes);
}

void TfrmProfile::SetSortedEntries(QListWidget *list, const QStringList &entries)
{
    QStringList sorted = entries;
    // A copy is sorted, so the caller's list keeps its own order.
    std::stable_sort(sorted.begin(), sorted.end(), alphabeticallyBefore);
    list->clear();
    list->addItems(sorted);
}

void TfrmProfile::AddSortedEntry(QListWidget *list, const QString &entry)
{
    int row = 0;
    // Skips every entry the new one does not come before, so it lands after equal entries. For
    // example, inserting "b" into ["a", "c"] gives row 1.
    while (row < list->count() && !alphabeticallyBefore(entry, list->item(row)->text()))
        ++row;
    list->insertItem(row, entry);
}

QStringList TfrmProfile::StandardNotes() const
{
    // Reads the notes in the order shown, which is sorted.
    QStringList notes;
    for (int i = 0; i < lbNotes->count(); ++i)
        notes.append(lbNotes->item(i)->text());
    return notes;
}

void TfrmProfile::UpdateNoteActions()
{
    // A current entry that is not selected leaves the actions disabled.
    actCopyNoteToPos->setEnabled(lbNotes->currentItem() && lbNotes->currentItem()->isSelected());
    const bool positionNote = lbPosNotes->currentItem() && lbPosNotes->currentItem()->isSelected();
    actDeletePosNote->setEnabled(positionNote);
    actEditPosNote->setEnabled(positionNote);
}

void TfrmProfile::actCopyNoteToPosExecute()
{
    const QListWidgetItem *selected = lbNotes->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const QString note = selected->text();
    // An entry that differs only in case counts as present. For example, "Note" is not copied when
    // "note" is already there.
    for (int i = 0; i < lbPosNotes->count(); ++i)
        if (lbPosNotes->item(i)->text().compare(note, Qt::CaseInsensitive) == 0)
            return;
    AddSortedEntry(lbPosNotes, note);
}

void TfrmProfile::actDeletePosNoteExecute()
{
    const int row = lbPosNotes->currentRow();
    if (row < 0 || !lbPosNotes->item(row)->isSelected())
        return;
    delete lbPosNotes->takeItem(row);
    if (lbPosNotes->count() > 0)
        lbPosNotes->setCurrentRow(qMin(row, lbPosNotes->count() - 1));
    UpdateNoteActions();
}

void TfrmProfile::actCreatePosNoteExecute()
{
    const QString note =
        frmQuery->Query(QStringLiteral("Создание нового пункта примечаний"), QString(), QString()).trimmed();
    // Blank or whitespace-only text adds nothing.
    if (!note.isEmpty())
        AddSortedEntry(lbPosNotes, note);
}

void TfrmProfile::actEditPosNoteExecute()
{
    QListWidgetItem *selected = lbPosNotes->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const QString old = selected->text();
    const QString note = frmQuery->Query(QStringLiteral("Изменение пункта примечаний"), old, QString()).trimmed();
    // An empty or unchanged text leaves the entry as it was.
    if (note.isEmpty() || note == old)
        return;
    // The entry is removed and inserted again so that its new text lands in sorted order.
    delete lbPosNotes->takeItem(lbPosNotes->row(selected));
    AddSortedEntry(lbPosNotes, note);
    UpdateNoteActions();
}

void TfrmProfile::actEditNotesListExecute()
{
    const std::optional<QStringList> notes =
        frmTextEditor->EditList(StandardNotes(), QStringLiteral("Каждое новое примечание размещайте на отдельной строке"));
    // No list back means the editing was cancelled, and nothing changes.
    if (!notes)
        return;
    SetSortedEntries(lbNotes, *notes);
    // The list is saved in the order the editor returned; only the display is sorted.
    SaveNotesFile(*notes);
    UpdateNoteActions();
}
