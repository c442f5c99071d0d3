#pragma once

#include "model/Records.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The rolled-steel catalogue "Sortament.dat": one zlib stream of UTF-8 XML
// whose document element holds groups, each group its items (standards) and
// each item its sizes. Element names are not examined.

// One standard of the catalogue as the catalogue tree shows it.
struct TSortamentItem {
    QString Name;  // display name: the "name" value without its "|" marks
    quint8 Kind = 0;
    TSortament Sortament;
};

struct TSortamentGroup {
    QString Name;
    QList<TSortamentItem> Items;
};

using TSortamentCatalogue = QList<TSortamentGroup>;

// The catalogue version that the shipped Sortament.dat carries. Raising it
// replaces every user's copy with the shipped one at the next start.
inline constexpr int CurrentSortamentVersion = 2;

// The standard that an item's "name" holds between its first two "|"
// characters; empty when it has fewer than two.
QString ExtractGOST(const QString &AName);

// Reads the inflated catalogue text. False, with the catalogue empty, when
// the XML is not well-formed or a size has no weight that reads as a number.
bool ParseSortament(const QByteArray &xml, TSortamentCatalogue &catalogue);

// Drops the user's copy of the catalogue when it comes from an older
// catalogue version, so that the next lookup takes the shipped one again.
void CheckSortamentVersion();

// The user's catalogue after the version check. A damaged user copy gives
// way to the shipped catalogue when that one reads well: the damaged file is
// kept beside it and the replacement logged. Otherwise a missing, unreadable
// or damaged file is reported (a damaged one by its path) and gives an empty
// catalogue.
TSortamentCatalogue LoadSortamentFile();
