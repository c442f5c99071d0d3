/*
 * Compares amounts within a tolerance, and gives the symbol that tables print for a section kind
 * code; a code past the table gives an empty text.
 */
#include "model/Records.h"

#include <cmath>

bool SameFloat(double a, double b)
{
    return std::fabs(static_cast<long double>(a) - static_cast<long double>(b)) < 1e-6L;
}

QString GetProfileKindSymbol(quint8 kind)
{
    static const char16_t *const symbols[] = {
        u"", u"L", u"[", u"][", u"тр.", u"кв.тр.", u"-", u"кр.", u"Т", u"пол.", u"квадр.", u"гн.L", u"гн.[", u""};
    return kind < std::size(symbols) ? QString::fromUtf16(symbols[kind]) : QString();
}
