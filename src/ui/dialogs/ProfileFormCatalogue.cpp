/*
 * Reads the profile catalogue into FSortament and shows it as a tree of groups and standards,
 * where each standard node keeps its group and item index. Picking a standard fills the sizes
 * list, narrowed by the filter text. Picking a size copies its kind, name, weight and standard
 * into the working record through the edits' change handlers. FitListsToCatalogue sizes the lists
 * once for the whole catalogue.
 */
#include "ui/dialogs/ProfileForm.h"

#include "model/Common.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/dialogs/ReadableSizes.h"
#include "ui/dialogs/SizeListView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Only the first three groups open expanded.
constexpr int ExpandedGroupCount = 3;
// Where an item node finds its standard in the catalogue.
constexpr int GroupIndexRole = Qt::UserRole;
constexpr int ItemIndexRole = Qt::UserRole + 1;

}  // namespace

void TfrmProfile::LoadSortament()
{
    // FSortament is replaced and the tree rebuilt together, since the nodes' indices refer to it.
    FSortament = LoadSortamentFile();
    // Painting is held off while the tree and the list are rebuilt.
    tvSortaments->setUpdatesEnabled(false);
    lvSections->setUpdatesEnabled(false);
    tvSortaments->clear();
    lvSections->setRowCount(0);
    for (qsizetype g = 0; g < FSortament.size(); ++g) {
        const TSortamentGroup &group = FSortament.at(g);
        auto *groupNode = new QTreeWidgetItem(tvSortaments, {group.Name});
        groupNode->setToolTip(0, group.Name);
        for (qsizetype i = 0; i < group.Items.size(); ++i) {
            const TSortamentItem &item = group.Items.at(i);
            auto *itemNode = new QTreeWidgetItem(groupNode, {item.Name});
            itemNode->setToolTip(0, item.Name);
            itemNode->setIcon(0, QIcon(ProfilePicture(item.Kind)));
            // Group nodes carry no indices; item nodes carry both.
            itemNode->setData(0, GroupIndexRole, int(g));
            itemNode->setData(0, ItemIndexRole, int(i));
        }
        if (g < ExpandedGroupCount)
            groupNode->setExpanded(true);
    }
    // The first group becomes current; as a group it selects no standard, so tvSortamentsChange
    // leaves the sizes list empty.
    if (tvSortaments->topLevelItemCount() > 0)
        tvSortaments->setCurrentItem(tvSortaments->topLevelItem(0));
    FitListsToCatalogue();
    tvSortaments->setUpdatesEnabled(true);
    lvSections->setUpdatesEnabled(true);
}

void TfrmProfile::FitListsToCatalogue()
{
    // Measured once for the whole catalogue: the lists keep their widths
    // whichever standard is shown or filtered.
    TWidestText name(lvSections->fontMetrics());
    TWidestText weight(lvSections->fontMetrics());
    TWidestText standard(lvFavorites->fontMetrics());
    for (const TSortamentGroup &group : std::as_const(FSortament)) {
        for (const TSortamentItem &item : group.Items) {
            standard.Add(item.Sortament.GOST);
            for (const TSortamentSection &section : item.Sortament.List) {
                name.Add(section.Name);
                weight.Add(FloatToStrBlank(section.Weight));
            }
        }
    }
    // Widens a column to fit its text but never narrows it, and returns the width reached.
    const auto widen = [](QTableWidget *list, int column, const QString &text, bool withPicture) {
        list->setColumnWidth(column, qMax(list->columnWidth(column), ColumnWidthForText(list, text, withPicture)));
        return list->columnWidth(column);
    };
    widen(lvSections, 0, name.Text(), true);
    widen(lvSections, 1, weight.Text(), false);
    KeepColumnsInView(lvSections, lvSections->horizontalHeader());
    FFavoriteWidths = {widen(lvFavorites, 0, name.Text(), true), widen(lvFavorites, 1, standard.Text(), false),
                       widen(lvFavorites, 2, weight.Text(), false)};
    KeepColumnsInView(lvFavorites, lvFavorites->horizontalHeader());

    // The tree is as wide as the longest name of a group or standard needs
    // beside the branches in front of it: the dialog grows to show it.
    const int indent = tvSortaments->indentation();
    int names = 0;
    for (const TSortamentGroup &group : std::as_const(FSortament)) {
        // A group name sits one indentation in, and a standard's name two, beside its picture.
        names = qMax(names, indent + ColumnWidthForText(tvSortaments, group.Name, false));
        for (const TSortamentItem &item : group.Items)
            names = qMax(names, 2 * indent + ColumnWidthForText(tvSortaments, item.Name, true));
    }
    tvSortaments->setMinimumWidth(ViewWidthForColumns(tvSortaments, names));
}

const TSortamentItem *TfrmProfile::SelectedSortamentItem() const
{
    const QTreeWidgetItem *node = tvSortaments->currentItem();
    // When the current node is a group, or there is none, no standard is selected.
    if (!node || !node->parent())
        return nullptr;
    return &FSortament.at(node->data(0, GroupIndexRole).toInt()).Items.at(node->data(0, ItemIndexRole).toInt());
}

void TfrmProfile::tvSortamentsChange()
{
    lvSections->setUpdatesEnabled(false);
    lvSections->setRowCount(0);
    if (const TSortamentItem *item = SelectedSortamentItem()) {
        const QIcon picture(ProfilePicture(item->Kind));
        const QString filter = SizeSearchText(edSectionsFilter->text());
        // Room is made for every size first; the count is then cut to the rows actually filled, so
        // 10 sizes with 3 matches end as 3 rows.
        lvSections->setRowCount(int(item->Sortament.List.size()));
        int row = 0;
        for (const TSortamentSection &section : item->Sortament.List) {
            // The filter and each size name both pass through SizeSearchText before the contains
            // test; an empty filter keeps every size.
            if (!filter.isEmpty() && !SizeSearchText(section.Name).contains(filter))
                continue;
            lvSections->setItem(row, 0, new QTableWidgetItem(picture, section.Name));
            lvSections->setItem(row, 1, new QTableWidgetItem(FloatToStrBlank(section.Weight)));
            ++row;
        }
        lvSections->setRowCount(row);
    }
    // With no current cell, currentCellChanged gives row -1 and lvSectionsClick returns without
    // choosing a size.
    lvSections->clearSelection();
    lvSections->setCurrentItem(nullptr);
    lvSections->setUpdatesEnabled(true);
}

void TfrmProfile::lvSectionsClick()
{
    const TSortamentItem *item = SelectedSortamentItem();
    const int row = lvSections->currentRow();
    // A current row that is not selected chooses nothing.
    if (!item || row < 0 || !lvSections->item(row, 0)->isSelected())
        return;
    // setCurrentIndex does not emit activated, so cbProfilesChange does not run and the kind is
    // written here, with qMax turning -1 into 0.
    cbProfiles->setCurrentIndex(item->Kind);
    FProfile.Usual.Kind = quint8(qMax(cbProfiles->currentIndex(), 0));
    SetEditText(edProfileName, lvSections->item(row, 0)->text());
    SetEditText(edWeight, lvSections->item(row, 1)->text());
    // setText does not emit textEdited, so the standard reaches the record only through the
    // explicit call.
    cbProfileGOST->setText(item->Sortament.GOST);
    cbProfileGOSTChange();
}
