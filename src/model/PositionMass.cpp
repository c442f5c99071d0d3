#include "model/GlobalPositionsList.h"

#include "model/Common.h"

// Weights are worked out in extended precision and kept as doubles; the limits
// below are compared in extended precision too, so that a double just above or
// below a decimal limit is not taken for the limit itself.
namespace {
constexpr long double Negligible = 1e-6L;
constexpr long double HalfKilogram = 0.5L;
constexpr long double TenthKilogram = 0.1L;
constexpr long double OneGram = 0.001L;
}  // namespace

void CalculatePosition(PPosition p, const TCalculationOptions &options)
{
    if (!p)
        return;
    TProfile &profile = p->Profile;
    const quint8 kind = profile.Usual.Kind;
    p->ReferenceCount = 0;
    p->HasDuplicate = false;
    if (kind != ProfileKind::Sheet)
        p->Width = 0;
    // Only a piece item has no length: a bent section keeps its length even
    // when its unused standard sub-record still says piece item.
    if (IsPieceItem(p))
        p->Length = 0;
    if (profile.IsCurved)
        p->Width = 0;
    // Only a sheet has an area. A position that was a sheet keeps none: what
    // is derived depends on what the file stores and nothing else, so the
    // position compares with the others as it will when the file is read.
    p->AreaNominal = kind == ProfileKind::Sheet ? double(static_cast<long double>(p->Width) * p->Length / 1000000) : 0;

    const double area = p->AreaReal > Negligible && p->AreaReal < p->AreaNominal ? p->AreaReal : p->AreaNominal;
    const long double expenseFactor = 1 + static_cast<long double>(options.ExpenseRatio);
    if (!profile.IsCurved) {
        const long double weight = profile.Usual.Weight;
        p->TrueWeight = double(kind == ProfileKind::Sheet ? weight * area : weight * p->Length / 1000);
        p->TrueWeight = double(expenseFactor * p->TrueWeight);
        if (kind == ProfileKind::PieceItem)
            p->TrueWeight = profile.Usual.Weight;
    } else {
        p->TrueWeight = double(static_cast<long double>(profile.Curved.Weight) * p->Length * expenseFactor / 1000);
        if (profile.Curved.Kind == ProfileKind::BentOneFlange)
            profile.Curved.Width2 = 0;
    }

    const double trueWeight = p->TrueWeight;
    if (IsPieceItem(p)) {
        p->Weight = RoundValue(trueWeight, -3);
        if (p->Weight < OneGram)
            p->Weight = double(OneGram);
    } else if (options.RoundingType == TRoundingType::Full) {
        // Half a kilogram rounds to even, that is to 0: a real part never weighs nothing.
        p->Weight = trueWeight > Negligible && trueWeight <= HalfKilogram ? 1.0 : RoundValue(trueWeight, 0);
    } else {
        p->Weight = RoundValue(trueWeight, -1);
        if (trueWeight > Negligible && trueWeight < TenthKilogram)
            p->Weight = double(TenthKilogram);
    }
}
