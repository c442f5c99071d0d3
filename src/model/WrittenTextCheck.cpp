#include "model/WrittenTextCheck.h"

#include "model/Common.h"

#include <charconv>
#include <cstring>

namespace {

// The writer's largest fixed-form exponent and its smallest; other amounts
// it writes in exponent form, which is left to the writer.
constexpr int HighestFixedExponent = 14;
constexpr int LowestFixedExponent = -4;
constexpr int MostSignificantDigits = 15;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The writer writes value as raw, which holds no character that it escapes:
// raw is the shortest UTF-8 of value's characters, one by one.
bool SameText(QStringView value, QByteArrayView raw, bool inText)
{
    qsizetype unit = 0;
    for (qsizetype at = 0; at < raw.size();) {
        const auto lead = static_cast<unsigned char>(raw[at]);
        // Control characters, and what the writer escapes: in attributes "<"
        // and "&" (the quote ends raw), in text also ">".
        if (lead < 0x20 || lead == '<' || lead == '&' || (inText && lead == '>'))
            return false;
        int length = 1;
        char32_t character = lead;
        if (lead >= 0x80) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (length == 0 || lead >= 0xF8 || at + length > raw.size())
                return false;
            character = lead & (0x7F >> length);
            for (int i = 1; i < length; ++i) {
                const auto next = static_cast<unsigned char>(raw[at + i]);
                if ((next & 0xC0) != 0x80)
                    return false;
                character = (character << 6) | (next & 0x3F);
            }
            static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (character < shortest[length] || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000))
                return false;
        }
        if (character < 0x10000) {
            if (unit >= value.size() || value[unit].unicode() != character)
                return false;
            ++unit;
        } else {
            const char16_t high = char16_t(0xD800 + ((character - 0x10000) >> 10));
            const char16_t low = char16_t(0xDC00 + ((character - 0x10000) & 0x3FF));
            if (unit + 1 >= value.size() || value[unit].unicode() != high || value[unit + 1].unicode() != low)
                return false;
            unit += 2;
        }
        at += length;
    }
    return unit == value.size();
}

// The value of an amount in the writer's fixed form: its digits as a whole
// number divided by the power of ten of its fraction. Both are exact doubles
// (at most 15 significant digits, at most 18 in the fraction), so the
// quotient is rounded once, to the very value that reading the text gives.
double FixedAmountValue(QByteArrayView raw)
{
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                             1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    qint64 digits = 0;
    int fraction = 0;
    bool afterPoint = false;
    for (const char c : raw) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        digits = digits * 10 + (c - '0');
        fraction += afterPoint ? 1 : 0;
    }
    return double(digits) / powersOfTen[fraction];
}

// What FloatToCharsGeneral writes, in fixed form, for the number raw stands
// for: digits with no leading zero but the one before a point, a point only
// before digits that do not end in zero, at most 15 digits from the first
// that is not zero to the last, and a first digit of value from 1e-4 to 1e14.
bool IsFixedAmountForm(QByteArrayView raw)
{
    const qsizetype point = raw.indexOf('.');
    const QByteArrayView whole = point < 0 ? raw : raw.first(point);
    const QByteArrayView fraction = point < 0 ? QByteArrayView() : raw.sliced(point + 1);
    if (whole.isEmpty() || (point >= 0 && (fraction.isEmpty() || fraction.back() == '0')))
        return false;
    for (const char c : whole)
        if (!IsDigit(c))
            return false;
    for (const char c : fraction)
        if (!IsDigit(c))
            return false;
    int exponent = 0;
    qsizetype firstSignificant = 0;  // in whole followed by fraction
    if (whole != "0") {
        if (whole.front() == '0')
            return false;
        exponent = int(whole.size()) - 1;
    } else {
        while (firstSignificant < fraction.size() && fraction[firstSignificant] == '0')
            ++firstSignificant;
        if (firstSignificant == fraction.size())
            return false;  // zero is written "0"
        exponent = -int(firstSignificant) - 1;
        firstSignificant += whole.size();
    }
    if (exponent < LowestFixedExponent || exponent > HighestFixedExponent)
        return false;
    // The last significant digit: the fraction's last one, or the last
    // digit of the whole part that is not zero.
    qsizetype lastSignificant = whole.size() + fraction.size() - 1;
    if (fraction.isEmpty()) {
        while (whole[lastSignificant] == '0')
            --lastSignificant;
    }
    return lastSignificant - firstSignificant + 1 <= MostSignificantDigits;
}

// The writer writes the amount as raw: "0" below 0.000001, otherwise the
// shortest text with at most 15 significant digits. Such a text reads as a
// number whose 15 digits are the text's own, so raw is the writer's text
// when it is in that form and reads as the very value.
bool SameAmount(double value, QByteArrayView raw)
{
    if (raw.size() == 1 && raw.front() == '0')
        return !(static_cast<long double>(value) >= 1e-6L);
    if (!(static_cast<long double>(value) >= 1e-6L))
        return false;
    return IsFixedAmountForm(raw)
        && SameBits(FixedAmountValue(raw), value);
}

// The decimal text of a long long.
bool SameInteger(qint64 value, QByteArrayView raw)
{
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() && raw.size() == end - text && std::memcmp(raw.data(), text, size_t(raw.size())) == 0;
}

// The text of one element, checked as the writer would write it, part by part.
class TExpectedText {
public:
    explicit TExpectedText(QByteArrayView text) : FBegin(text.data()), FAt(text.data()), FEnd(text.data() + text.size()) {}

    // The length checked so far; 0 once anything differed.
    qsizetype Length() const { return FMatches ? FAt - FBegin : 0; }

    template <size_t N>
    TExpectedText &Bytes(const char (&expected)[N])
    {
        constexpr size_t size = N - 1;
        FMatches = FMatches && size_t(FEnd - FAt) >= size && std::memcmp(FAt, expected, size) == 0;
        if (FMatches)
            FAt += size;
        return *this;
    }
    // The start of an element: one TAB per level, then its tag.
    template <size_t N>
    TExpectedText &Open(int depth, const char (&tag)[N])
    {
        Tabs(depth);
        return Bytes("<").Bytes(tag);
    }
    template <size_t N>
    TExpectedText &Close(int depth, const char (&tag)[N])
    {
        Tabs(depth);
        return Bytes("</").Bytes(tag).Bytes(">\n");
    }
    template <size_t N>
    TExpectedText &Text(const char (&name)[N], QStringView value)
    {
        const QByteArrayView raw = Attribute(name);
        FMatches = FMatches && SameText(value, raw, false);
        return *this;
    }
    template <size_t N>
    TExpectedText &Amount(const char (&name)[N], double value)
    {
        const QByteArrayView raw = Attribute(name);
        FMatches = FMatches && SameAmount(value, raw);
        return *this;
    }
    template <size_t N>
    TExpectedText &Integer(const char (&name)[N], qint64 value)
    {
        const QByteArrayView raw = Attribute(name);
        FMatches = FMatches && SameInteger(value, raw);
        return *this;
    }
    template <size_t N>
    TExpectedText &Boolean(const char (&name)[N], bool value)
    {
        const QByteArrayView raw = Attribute(name);
        FMatches = FMatches && raw == (value ? QByteArrayView("True") : QByteArrayView("False"));
        return *this;
    }
    // An element that holds a text alone: <Note>text</Note> on one line.
    template <size_t N>
    TExpectedText &Content(int depth, const char (&tag)[N], QStringView value)
    {
        Open(depth, tag).Bytes(">");
        const QByteArrayView raw = Until('<');
        FMatches = FMatches && SameText(value, raw, true);
        return Bytes("</").Bytes(tag).Bytes(">\n");
    }

private:
    void Tabs(int depth)
    {
        FMatches = FMatches && FEnd - FAt >= depth;
        for (int i = 0; FMatches && i < depth; ++i)
            FMatches = *FAt++ == '\t';
    }
    // The value of the next attribute, which must have this name.
    template <size_t N>
    QByteArrayView Attribute(const char (&name)[N])
    {
        // Blank, name, equals sign and quote, compared at once.
        char start[N + 2];
        start[0] = ' ';
        std::memcpy(start + 1, name, N - 1);
        start[N] = '=';
        start[N + 1] = '"';
        FMatches = FMatches && size_t(FEnd - FAt) >= sizeof start && std::memcmp(FAt, start, sizeof start) == 0;
        if (FMatches)
            FAt += sizeof start;
        const QByteArrayView raw = Until('"');
        if (FMatches)
            ++FAt;  // the closing quote
        return raw;
    }
    // The bytes up to the next terminator, which is not taken. Values are
    // short: a plain loop finds it sooner than a call.
    QByteArrayView Until(char terminator)
    {
        const char *end = FAt;
        while (FMatches && end != FEnd && *end != terminator)
            ++end;
        FMatches = FMatches && end != FEnd;
        if (!FMatches)
            return {};
        const QByteArrayView raw(FAt, end - FAt);
        FAt = end;
        return raw;
    }

    const char *FBegin;
    const char *FAt;
    const char *FEnd;
    bool FMatches = true;
};

}  // namespace

// The layout of WritePositionElement and WriteMarkElement as pugixml prints
// them at the depth of a list item.
qsizetype WrittenPositionLength(QByteArrayView text, const TPosition &p)
{
    const TUsual &u = p.Profile.Usual;
    const TCurved &c = p.Profile.Curved;
    TExpectedText expected(text);
    expected.Open(2, "Position")
        .Text("name", TrimControls(p.Name))
        .Amount("width", p.Width)
        .Amount("length", p.Length)
        .Amount("area_real", p.AreaReal)
        .Bytes(">\n")
        .Content(3, "Note", TrimControls(p.Note))
        .Open(3, "Profile")
        .Boolean("is_curved", p.Profile.IsCurved)
        .Bytes(">\n")
        .Open(4, "Usual")
        .Text("name", u.Name)
        .Text("gost", u.GOST)
        .Integer("kind", u.Kind)
        .Amount("weight", u.Weight)
        .Text("steel_name", u.Steel.Name)
        .Text("steel_info", u.Steel.Info)
        .Bytes(" />\n")
        .Open(4, "Curved")
        .Text("public_name", c.PublicName)
        .Text("private_name", c.PrivateName)
        .Text("gost", c.GOST)
        .Integer("kind", c.Kind)
        .Boolean("is_equal_regiments", c.IsEqualRegiments)
        .Amount("thickness", c.Thickness)
        .Amount("width1", c.Width1)
        .Amount("width2", c.Width2)
        .Amount("height", c.Height)
        .Text("note", c.Note)
        .Amount("radius", c.Radius)
        .Amount("weight", c.Weight)
        .Text("steel_name", c.Steel.Name)
        .Text("steel_info", c.Steel.Info)
        .Amount("weight_list_metal", c.WeightListMetal)
        .Bytes(" />\n")
        .Close(3, "Profile")
        .Close(2, "Position");
    return expected.Length();
}

qsizetype WrittenMarkLength(QByteArrayView text, const TMark &mark)
{
    TExpectedText expected(text);
    expected.Open(2, "Mark")
        .Text("name", TrimControls(mark.Name))
        .Integer("count", mark.Count())
        .Boolean("weld_presence", mark.WeldPresence())
        .Text("enumeration_mark_name", TrimControls(mark.EnumerationMarkName()))
        .Boolean("enumeration_is_inverse", mark.EnumerationIsInverse())
        .Integer("empty_mark_positions_count", mark.EmptyMarkPositionsCount())
        .Text("pseudo_mark_count_list", mark.PseudoMarkCountList())
        .Text("note", mark.Note)
        .Text("description", mark.Description)
        .Boolean("forced_unrounded", mark.ForcedUnrounded());
    if (mark.PositionsCount() == 0)
        return expected.Bytes(" />\n").Length();
    expected.Bytes(">\n");
    for (const auto &markPosition : mark.PositionsList()) {
        expected.Open(3, "Position")
            .Text("name", TrimControls(markPosition->Name))
            .Integer("count_t", markPosition->Count_T)
            .Integer("count_n", markPosition->Count_N)
            .Boolean("is_enumerated", markPosition->IsEnumerated)
            .Bytes(" />\n");
    }
    return expected.Close(2, "Mark").Length();
}
