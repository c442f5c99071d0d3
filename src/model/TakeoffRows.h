#pragma once

#include "model/Common.h"
#include "model/Records.h"

#include <QString>

#include <limits>

// How a mark position makes or adds to its row of the metal or fastener
// takeoff: shared by the document calculation and the edit steps, which
// must give the very same rows.
namespace takeoff {

// Pieces per mark times the number of marks; 64 bits hold every product of
// two 32-bit counts but the most extreme, which stop at the limit.
inline qint64 MultipliedCount(qint64 perMark, quint32 markCount)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(perMark, qint64(markCount), &product))
        return perMark < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

inline qint64 AddedCount(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return sum;
}

// A fastener row keeps its own steel, weight per piece and note.
inline void AddToMetizRow(TMetiz &row, qint64 count, double commonWeight)
{
    row.Count = AddedCount(row.Count, count);
    row.CommonWeight += commonWeight;
}

// A text that refers to another's characters without sharing it: a key made
// of such texts looks a row up without any reference counting.
inline QString Borrowed(const QString &text)
{
    return QString::fromRawData(text.constData(), text.size());
}

inline QString Owned(const QString &text)
{
    return text;
}

// The texts of the takeoff row that a position gives, each through take.
template <class Take>
void DescribeMetal(TMetal &metal, const TProfile &profile, bool byProfile, Take take)
{
    const TSteel &steel = profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel;
    metal.Steel = {take(steel.Name), take(steel.Info)};
    if (!profile.IsCurved) {
        metal.Kind = profile.Usual.Kind;
        metal.ProfileName = take(profile.Usual.Name);
        metal.GOST = take(profile.Usual.GOST);
        return;
    }
    // Without grouping by section a bent section counts as the sheet it is made of.
    metal.Kind = byProfile ? profile.Curved.Kind : ProfileKind::Sheet;
    metal.ProfileName = take(byProfile ? profile.Curved.PublicName : profile.Curved.PrivateName);
    metal.GOST = take(profile.Curved.GOST);
}

template <class Take>
void DescribeMetiz(TMetiz &metiz, const TPosition &p, Take take)
{
    const TUsual &usual = p.Profile.Usual;
    metiz.Name = take(usual.Name);
    metiz.GOST = take(usual.GOST);
    metiz.Steel = {take(usual.Steel.Name), take(usual.Steel.Info)};
    metiz.Weight = p.Weight;
    metiz.Note = take(p.Note);
}

}  // namespace takeoff
