/*
 * Reads, writes, orders and edits the user's favourite sections as records of kind, name, standard
 * and weight. LoadFavoritesFile takes its path from GetUserDataFile and turns the lines into
 * records with ParseFavorites. SaveFavoritesFile turns them back with FavoritesLines, so the two
 * must agree on the four-field "|" layout. AddFavorite and FindFavorite normalise kind and weight
 * the same way the stored records are, so a lookup finds what an addition kept.
 */
#include "model/Favorites.h"

#include "model/Common.h"
#include "model/TextListFile.h"
#include "model/Logger.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString fileName = QStringLiteral("/Favorites.txt");
constexpr qsizetype FieldCount = 4;

// Kinds below 0 are stored as 0, so -3 and 0 name the same favourite.
quint8 storedKind(int kind)
{
    return quint8(qMax(kind, 0));
}

}  // namespace

TFavoritesList ParseFavorites(const QStringList &lines)
{
    TFavoritesList favorites;
    for (const QString &line : lines) {
        QStringList parts = line.split(QLatin1Char('|'));
        // A line written with a trailing "|" splits into five parts, the last empty; dropping that
        // part lets the line still count. An empty line is left with no parts and is skipped.
        if (parts.last().isEmpty())
            parts.removeLast();
        if (parts.size() != FieldCount)
            continue;
        favorites.append({storedKind(StrToIntSafe(parts.at(0))), parts.at(1), parts.at(2), parts.at(3)});
    }
    return favorites;
}

QStringList FavoritesLines(const TFavoritesList &favorites)
{
    QStringList lines;
    for (const TSortamentFavorites &f : favorites)
        lines.append(TrimControls(QString::number(f.Kind) + QLatin1Char('|') + f.Name + QLatin1Char('|') + f.GOST
                                  + QLatin1Char('|') + f.Weight));
    return lines;
}

int CompareFavorites(const TSortamentFavorites &a, const TSortamentFavorites &b)
{
    if (a.Kind != b.Kind)
        return a.Kind < b.Kind ? -1 : 1;
    const int numberA = GetNameNumber(a.Name);
    const int numberB = GetNameNumber(b.Name);
    // Records with equal kind and number compare as 0, whatever their GOST or weight.
    return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
}

void SortFavorites(TFavoritesList &favorites)
{
    // std::sort does not keep the order of favourites that compare equal.
    std::sort(favorites.begin(), favorites.end(),
              [](const TSortamentFavorites &a, const TSortamentFavorites &b) { return CompareFavorites(a, b) < 0; });
}

int FindFavorite(const TFavoritesList &favorites, int AKind, const QString &AName, const QString &AGOST,
                 const QString &AWeight)
{
    const quint8 kind = storedKind(AKind);
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        const TSortamentFavorites &f = favorites.at(i);
        if (f.Kind == kind && f.Name == AName && f.GOST == AGOST && f.Weight == AWeight)
            return int(i);
    }
    return -1;
}

bool AddFavorite(TFavoritesList &favorites, int AKind, const QString &AName, const QString &AGOST,
                 const QString &AWeight)
{
    // Looked up as it is kept: "12,5" is the favourite "12.5".
    const QString weight = QString(AWeight).replace(QLatin1Char(','), QLatin1Char('.'));
    if (FindFavorite(favorites, AKind, AName, AGOST, weight) >= 0)
        return false;
    favorites.append({storedKind(AKind), AName, AGOST, weight});
    return true;
}

std::optional<TFavoritesList> LoadFavoritesFile()
{
    const QString path = GetUserDataFile(fileName);
    // No file there, even after GetUserDataFile tried to copy the shipped one, means no favourites
    // yet, not an error.
    if (!QFileInfo(path).isFile())
        return TFavoritesList();
    QStringList lines;
    if (!LoadTextListFile(path, lines)) {
        ShowError(QStringLiteral("Файл избранных профилей \"%1\" не удалось прочитать!\r\n\r\n"
                                 "Изменения избранного не будут сохранены.")
                      .arg(path));
        // Returning nullopt rather than an empty list tells the caller the file holds favourites
        // it could not see.
        return std::nullopt;
    }
    return ParseFavorites(lines);
}

void SaveFavoritesFile(const TFavoritesList &favorites)
{
    SaveTextListFile(UserDataFolder + fileName, FavoritesLines(favorites));
}
