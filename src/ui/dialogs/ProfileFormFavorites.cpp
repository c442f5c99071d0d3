/*
 * Keeps the user's favourite sections in FFavorites and mirrors them in the lvFavorites table, one
 * row for each favourite that passes the kind filter. LoadFavorites reads the stored list and
 * SaveFavorites writes it back. Every change to the list ends in RefreshFavorites, which sorts the
 * list and rebuilds all rows. Each row keeps its favourite's kind in column 0 under KindRole, so a
 * click can fill the profile fields and the Delete key can find the favourite again by kind, name,
 * standard and weight.
 */
#include "ui/dialogs/ProfileForm.h"

#include "ui/dialogs/ProfilePictures.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

constexpr int KindRole = Qt::UserRole;
// Filter indexes above this match no kind, so they show no favourites.
constexpr int HighestFilterKind = 100;

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

void TfrmProfile::LoadFavorites()
{
    const std::optional<TFavoritesList> read = LoadFavoritesFile();
    // When the file could not be read the list starts empty, and this flag keeps SaveFavorites
    // from writing it.
    FFavoritesWritable = read.has_value();
    FFavorites = read.value_or(TFavoritesList());
    RefreshFavorites();
}

void TfrmProfile::SaveFavorites()
{
    // An empty list in place of an unread file would wipe the user's favourites.
    if (FFavoritesWritable)
        SaveFavoritesFile(FFavorites);
}

void TfrmProfile::RefreshFavorites()
{
    // Each add and delete ends here, so sorting here keeps FFavorites in order after every change.
    SortFavorites(FFavorites);
    // Painting waits until all rows are cleared, added and fitted.
    lvFavorites->setUpdatesEnabled(false);
    lvFavorites->setRowCount(0);
    // cbProfilesFilter is filled with firstKind 1, so entry i stands for kind i. Entry 0 (blank)
    // and -1 (nothing chosen) show every favourite. For example, index 3 shows only favourites
    // whose Kind is 3.
    const int filter = cbProfilesFilter->currentIndex();
    for (const TSortamentFavorites &favorite : std::as_const(FFavorites))
        if (filter <= 0 || (filter <= HighestFilterKind && favorite.Kind == filter))
            AddFavoriteItem(favorite);
    FitFavoriteColumns();
    lvFavorites->setUpdatesEnabled(true);
}

// All three cells of the row are set. FitFavoriteColumns and the click handlers read them without
// a null check.
void TfrmProfile::AddFavoriteItem(const TSortamentFavorites &favorite)
{
    const int row = lvFavorites->rowCount();
    lvFavorites->insertRow(row);
    auto *caption = new QTableWidgetItem(QIcon(ProfilePicture(favorite.Kind)), favorite.Name);
    caption->setData(KindRole, favorite.Kind);
    lvFavorites->setItem(row, 0, caption);
    lvFavorites->setItem(row, 1, centredItem(favorite.GOST));
    lvFavorites->setItem(row, 2, centredItem(favorite.Weight));
}

void TfrmProfile::FitFavoriteColumns()
{
    // A favourite of the user's own may be wider than every catalogue name:
    // its column grows, and the list scrolls to it.
    for (int column = 0; column < lvFavorites->columnCount(); ++column) {
        // Each column takes the larger of its width in FFavoriteWidths and the width needed for
        // its widest text, so it never shrinks below that stored width.
        TWidestText widest(lvFavorites->fontMetrics());
        for (int row = 0; row < lvFavorites->rowCount(); ++row)
            widest.Add(lvFavorites->item(row, column)->text());
        lvFavorites->setColumnWidth(column, qMax(FFavoriteWidths.at(column),
                                                 ColumnWidthForText(lvFavorites, widest.Text(), column == 0)));
    }
}

void TfrmProfile::lvFavoritesClick()
{
    const int row = lvFavorites->currentRow();
    // Acts only on a row that is both current and selected. A current row whose selection was
    // cleared does nothing.
    if (row < 0 || !lvFavorites->item(row, 0)->isSelected())
        return;
    cbProfiles->setCurrentIndex(lvFavorites->item(row, 0)->data(KindRole).toInt());
    // If the combo ends with no entry (-1), qMax stores kind 0.
    FProfile.Usual.Kind = quint8(qMax(cbProfiles->currentIndex(), 0));
    SetEditText(edProfileName, lvFavorites->item(row, 0)->text());
    cbProfileGOST->setText(lvFavorites->item(row, 1)->text());
    cbProfileGOSTChange();
    // The weight is written after cbProfileGOSTChange has run, so the field ends with the
    // favourite's weight.
    SetEditText(edWeight, lvFavorites->item(row, 2)->text());
}

void TfrmProfile::lvFavoritesDblClick()
{
    const int row = lvFavorites->currentRow();
    if (row < 0 || !lvFavorites->item(row, 0)->isSelected())
        return;
    // Fills the fields as a single click does, then applies them.
    lvFavoritesClick();
    actApply->trigger();
}

void TfrmProfile::lvFavoritesDeleteKey()
{
    const int row = lvFavorites->currentRow();
    if (row < 0 || !lvFavorites->item(row, 0)->isSelected())
        return;
    // The favourite is found again by all four values read back from the row. index is its place
    // in the sorted FFavorites, or -1 when nothing matches.
    const int index = FindFavorite(FFavorites, lvFavorites->item(row, 0)->data(KindRole).toInt(),
                                   lvFavorites->item(row, 0)->text(), lvFavorites->item(row, 1)->text(),
                                   lvFavorites->item(row, 2)->text());
    if (index < 0)
        return;
    FFavorites.removeAt(index);
    RefreshFavorites();
    const int left = int(FFavorites.size());
    // The index is the favourite's place in the whole list: while the filter
    // hides some favourites it may lie beyond the rows shown.
    int next = -1;
    // Example: out of five favourites, deleting index 2 leaves four and selects index 2, the one
    // that followed it. Deleting index 4, the last, selects nothing.
    if (index >= 1 && index <= left - 1)
        next = index;
    else if (index == 0 && left > 0)
        next = 0;
    if (next >= 0 && next < lvFavorites->rowCount())
        lvFavorites->selectRow(next);
    else
        lvFavorites->setCurrentItem(nullptr);
}

void TfrmProfile::actAddToFavoritesUpdate()
{
    // Only an ordinary section that has both a name and a weight can be added.
    actAddToFavorites->setEnabled(!chbCurved->isChecked() && !edProfileName->text().isEmpty()
                                  && !edWeight->text().isEmpty());
}

void TfrmProfile::actAddToFavoritesExecute()
{
    // The table is rebuilt only when AddFavorite returns true.
    if (AddFavorite(FFavorites, cbProfiles->currentIndex(), edProfileName->text(), cbProfileGOST->text(),
                    edWeight->text()))
        RefreshFavorites();
}
