#pragma once

#include "model/CalculationOptions.h"
#include "model/Records.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class TSpecification;
struct TMarkDataForSpecificationTable;
struct TMarkDataForRequiredToMakeTable;
struct TOutputOptions;

// The most empty rows a mark's block of the table can have.
constexpr qint32 MaxEmptyMarkPositions = 50;

// A shipping mark: positions named with two counts each, and the mark's mass.
// Masses come from the positions of the document that holds the mark, with
// the options that document was last calculated with; they are valid after
// Calculate. A mark that no document holds finds no positions.
class TMark {
public:
    using TPositions = std::vector<std::unique_ptr<TMarkPosition>>;

    explicit TMark(double weldRatio);
    ~TMark();
    TMark(const TMark &) = delete;
    TMark &operator=(const TMark &) = delete;

    void Clear();
    void AddPosition(const QString &name);
    // A ready record; does not recalculate. Taken from the caller's pointer,
    // which a load fills by the ten thousand.
    void AddPosition2(std::unique_ptr<TMarkPosition> &&markPosition);
    bool DeletePosition(int index);
    void Calculate();
    // The same with the position of each mark position, in list order,
    // already looked up (null for a missing one).
    void Calculate(std::span<TPosition *const> positions, const TCalculationOptions &options);
    bool IsPositionExist(const QString &name) const;
    QString GetPositionNameByIndex(int index) const;
    int GetPositionIndexByName(const QString &name) const;
    PMarkPosition GetMarkPositionbyName(const QString &name) const;
    PMarkPosition GetMarkPosition(int index) const;
    int GetPositionAsMetizCount() const;
    bool RenamePosition(const QString &oldName, const QString &newName);
    void ResetEnumeration();
    void SortPositions();

    // The document whose positions the mark is calculated from; set by the
    // document that takes the mark over.
    void SetDocument(const TSpecification *document) { FDocument = document; }

    // Rows of the drawn tables (made by the table output): the block of the
    // mark without geometry, nullptr when a counted position is missing; and
    // the row of the marks table.
    std::unique_ptr<TMarkDataForSpecificationTable> GetInfoForSpecificationTable(const TOutputOptions &options) const;
    std::unique_ptr<TMarkDataForRequiredToMakeTable> GetInfoForRequiredToMakeTable() const;

    quint32 Count() const { return FCount; }
    void SetCount(quint32 value);
    double Weight() const { return FWeight; }
    double CommonWeight() const { return FCommonWeight; }
    double PureWeight() const { return FPureWeight; }
    const TPositions &PositionsList() const { return FPositionsList; }
    int PositionsCount() const { return int(FPositionsList.size()); }
    qint32 EmptyMarkPositionsCount() const { return FEmptyMarkPositionsCount; }
    void SetEmptyMarkPositionsCount(qint32 value) { FEmptyMarkPositionsCount = value; }
    QString PseudoMarkCountList() const { return FPseudoMarkCountList; }
    void SetPseudoMarkCountList(const QString &value) { FPseudoMarkCountList = value; }
    double WeldWeight() const { return FWeldWeight; }
    bool WeldPresence() const { return FWeldPresence; }
    void SetWeldPresence(bool value);
    double WeldRatio() const { return FWeldRatio; }
    void SetWeldRatio(double value) { FWeldRatio = value; }
    QString EnumerationMarkName() const { return FEnumerationMarkName; }
    void SetEnumerationMarkName(const QString &value);
    bool EnumerationIsInverse() const { return FEnumerationIsInverse; }
    void SetEnumerationIsInverse(bool value) { FEnumerationIsInverse = value; }
    bool EnumerationAllSelected() const { return FEnumerationAllSelected; }
    void SetEnumerationAllSelected(bool value) { FEnumerationAllSelected = value; }
    QString EnumerationText() const { return FEnumerationText; }
    void SetEnumerationText(const QString &value) { FEnumerationText = value; }
    double EnumerationPositionsWeight() const { return FEnumerationPositionsWeight; }
    void SetEnumerationPositionsWeight(double value) { FEnumerationPositionsWeight = value; }
    qint32 EnumerationPositoinsCount() const { return FEnumerationPositoinsCount; }
    void SetEnumerationPositoinsCount(qint32 value) { FEnumerationPositoinsCount = value; }
    bool IsHidden() const { return FIsHidden; }
    void SetIsHidden(bool value) { FIsHidden = value; }
    bool ForcedUnrounded() const { return FForcedUnrounded; }
    void SetForcedUnrounded(bool value) { FForcedUnrounded = value; }

    QString Name;
    QString Description;
    QString Note;

private:
    // Where a mark position of this name belongs in the name order.
    TPositions::const_iterator LowerBound(const QString &name) const;
    void InsertInOrder(std::unique_ptr<TMarkPosition> markPosition);
    template <class PositionAt>
    void CalculateFrom(PositionAt positionAt, const TCalculationOptions &options);
    // The position of this name in the mark's document; nullptr when none.
    const TPosition *FindPosition(const QString &name) const;

    const TSpecification *FDocument = nullptr;
    TPositions FPositionsList;
    double FPureWeight = 0;
    double FWeldWeight = 0;
    double FWeight = 0;
    double FCommonWeight = 0;
    quint32 FCount = 1;
    qint32 FEmptyMarkPositionsCount = 1;
    QString FPseudoMarkCountList;  // counts of the pseudo-marks joined by "|"
    bool FWeldPresence = true;
    double FWeldRatio = 0;
    QString FEnumerationMarkName;
    bool FEnumerationIsInverse = true;
    bool FEnumerationAllSelected = false;
    QString FEnumerationText;
    double FEnumerationPositionsWeight = 0;
    qint32 FEnumerationPositoinsCount = 0;
    bool FIsHidden = false;
    bool FForcedUnrounded = false;
};
using PMark = TMark *;
