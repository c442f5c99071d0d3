#pragma once

#include "model/CalculationOptions.h"
#include "model/DuplicateIndex.h"
#include "model/Records.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// The positions of one document, kept in name order, with the first record
// of each name at hand, so that loading and recalculating large documents
// stay linear. Indexes given count from 1; indexes returned count from 0.
//
// A name is looked up through the index: after renaming a record in place,
// call Sort before the next lookup.
class TPositionsList {
public:
    TPositionsList() = default;
    ~TPositionsList();
    TPositionsList(const TPositionsList &) = delete;
    TPositionsList &operator=(const TPositionsList &) = delete;

    void Clear();
    // Callers make the name unique first.
    void Add(std::unique_ptr<TPosition> p);
    // Many records at once, in the order a series of single additions would
    // give them, with the name index built once.
    void Add(std::vector<std::unique_ptr<TPosition>> positions);
    void Sort();
    // Hands every record over, in list order, and leaves the list empty.
    std::vector<std::unique_ptr<TPosition>> TakeAll();
    void Delete(int index);
    bool Exists(const QString &name) const;
    int Count() const { return int(FItems.size()); }
    PPosition Get(int index) const
    {
        return index >= 1 && index <= Count() ? FItems[size_t(index - 1)].get() : nullptr;
    }
    PPosition Find(const QString &name) const { return name.isEmpty() ? nullptr : Lookup(name); }
    int IndexOf(const QString &name) const;
    // The record's own index, also where its name repeats.
    int IndexOf(const TPosition *p) const;
    // Sets HasDuplicate on every position whose content another one repeats;
    // gives the cell it found each position in.
    std::vector<TPositionCell> MarkDuplicates();

private:
    void RebuildIndex();
    void Remember(TPosition *p);
    TPosition *Lookup(const QString &name) const
    {
        const auto found = FFirstByName.constFind(name);
        return found != FFirstByName.cend() && found.value()->Name == name ? found.value() : nullptr;
    }

    std::vector<std::unique_ptr<TPosition>> FItems;
    QHash<QString, TPosition *> FFirstByName;
};

// The name order of positions, marks and mark positions: the prefix before
// the first digit, then the first number, then the whole name (-1, 0, 1).
int CompareNames(QStringView a, QStringView b);
int ComparePositionNames(const TPosition *a, const TPosition *b);

// Area, true weight and rounded weight of one position.
void CalculatePosition(PPosition p, const TCalculationOptions &options);

QString GetPositionNote(const TPosition *p);
void SetPositionNote(PPosition p, const QString &text);
void ResetPosition(PPosition p);

QString GetProfileDisplayName(const TPosition *p);
quint8 GetProfileKind(const TPosition *p);
QString GetSteelName(const TPosition *p);
// The texts of a position as the grids show them: the name of its section
// (without a sheet's width), the section's standard, the one-piece mass with
// "*" for a sheet cut to a real area, and the note on one line with a bent
// section's own note in front.
QString GetSectionName(const TPosition *p);
QString GetSectionGOST(const TPosition *p);
QString GetPositionWeightText(const TPosition *p);
QString GetPositionNoteLine(const TPosition *p);
bool IsPieceItem(const TPosition *p);

bool SamePositionContent(const TPosition *a, const TPosition *b);
