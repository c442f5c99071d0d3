#pragma once

#include "model/Records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The favourite sections of the user, kept in "Favorites.txt": one line
// per favourite, "Kind|Name|GOST|Weight", the weight as text with a point.

using TFavoritesList = QList<TSortamentFavorites>;

// Favourites of the lines in order; a line that does not split into
// exactly four parts at its "|" characters is skipped.
TFavoritesList ParseFavorites(const QStringList &lines);
QStringList FavoritesLines(const TFavoritesList &favorites);

// Kind ascending, then the number in the name ascending.
int CompareFavorites(const TSortamentFavorites &a, const TSortamentFavorites &b);
void SortFavorites(TFavoritesList &favorites);

// The index of the first favourite with exactly these values, -1 when
// none. A kind below 1 counts as 0.
int FindFavorite(const TFavoritesList &favorites, int AKind, const QString &AName, const QString &AGOST,
                 const QString &AWeight);
// Appends the favourite unless the same one is there; the weight is kept,
// and compared, with "." for ",". True when it was added.
bool AddFavorite(TFavoritesList &favorites, int AKind, const QString &AName, const QString &AGOST,
                 const QString &AWeight);

// The user's favourites; a missing file is normal and gives none. A file
// that is there but cannot be read is reported and gives no list: it must
// not be replaced by what the program holds.
std::optional<TFavoritesList> LoadFavoritesFile();
// Replaces the user's favourites file; a failure is reported.
void SaveFavoritesFile(const TFavoritesList &favorites);
