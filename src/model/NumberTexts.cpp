/*
 * Converts between numbers and the texts the program shows and reads, and rounds values to a power
 * of ten. In amount texts, anything at or below one millionth counts as nothing: FloatToStrBlank
 * shows it as an empty text, StrToFloatSafe reads it as zero, and FloatToStrTotal shows it as 0.
 * Floats are written with 15 significant digits, in fixed notation within a range of exponents and
 * as a mantissa with E otherwise. Parsing accepts only ASCII text with a point as separator, and
 * the whole text must be one finite number. The name helpers split a name into the text before its
 * first digit and the number that follows it.
 */
#include "model/Common.h"

#include <QLocale>

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Amounts at or below this count as nothing. Compared in extended precision:
// the double nearest to 0.000001 lies just below it.
constexpr long double AmountEpsilon = 1e-6L;

}  // namespace

// Writes into out, which must hold FloatTextCapacity characters, and returns the length without
// the terminating zero. Negative zero compares equal to 0 and prints as 0.
int FloatToCharsGeneral(double v, int lowestFixedExponent, char *out)
{
    const auto put = [out](const char *text) { return int(std::strlen(std::strcpy(out, text))); };
    if (std::isnan(v))
        return put("NAN");
    if (std::isinf(v))
        return put(v < 0 ? "-INF" : "INF");
    if (v == 0)
        return put("0");
    char buffer[64];
    // Fourteen digits after the point give 15 significant digits. The mantissa digits and the
    // decimal exponent are then taken apart from this text.
    const char *end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14).ptr;
    // -d.ddddddddddddddde+XX
    const char *ePos = std::find(static_cast<const char *>(buffer), end, 'e');
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is skipped.
    std::from_chars(ePos + 1 + (ePos[1] == '+'), end, exponent);
    const bool negative = buffer[0] == '-';
    char digits[32];
    int digitCount = 0;
    for (const char *c = buffer; c != ePos; ++c) {
        if (*c >= '0' && *c <= '9')
            digits[digitCount++] = *c;
    }
    // The mantissa's trailing zeros are dropped, but at least one digit is kept.
    while (digitCount > 1 && digits[digitCount - 1] == '0')
        --digitCount;

    char *o = out;
    if (negative)
        *o++ = '-';
    const auto putDigits = [&o, &digits](int from, int to) {
        for (int i = from; i < to; ++i)
            *o++ = digits[i];
    };
    // Examples with a lowest fixed exponent of -5: 1234.5 has the digits 12345 and exponent 3, so
    // it prints as 1234.5. 100 has the digit 1 and exponent 2, padded to 100. 0.00012 has exponent
    // -4 and prints as 0.00012. 0.000001 has exponent -6 and becomes 1E-6, and 1.5e15 becomes
    // 1.5E15.
    if (exponent >= lowestFixedExponent && exponent <= 14) {
        if (exponent >= 0) {
            const int integerDigits = exponent + 1;
            putDigits(0, std::min(digitCount, integerDigits));
            for (int i = digitCount; i < integerDigits; ++i)
                *o++ = '0';
            if (digitCount > integerDigits) {
                *o++ = '.';
                putDigits(integerDigits, digitCount);
            }
        } else {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -exponent - 1; ++i)
                *o++ = '0';
            putDigits(0, digitCount);
        }
    } else {
        putDigits(0, 1);
        if (digitCount > 1) {
            *o++ = '.';
            putDigits(1, digitCount);
        }
        *o++ = 'E';
        // The exponent is written without a plus sign or leading zeros, as -6 or 15.
        o = std::to_chars(o, out + FloatTextCapacity, exponent).ptr;
    }
    *o = '\0';
    return int(o - out);
}

QString FloatToStrGeneral(double v, int lowestFixedExponent)
{
    char text[FloatTextCapacity];
    return QString::fromLatin1(text, FloatToCharsGeneral(v, lowestFixedExponent, text));
}

bool ParseFloat(const QString &s, double &value)
{
    // One leading plus is dropped after trimming. A second plus, an empty text or any non-ASCII
    // character makes the parse fail.
    QString text = s.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    if (text.isEmpty() || text.startsWith(QLatin1Char('+')))
        return false;
    for (const QChar c : text)
        if (c.unicode() > 127)
            return false;
    const QByteArray latin = text.toLatin1();
    double parsed = 0;
    // The whole text must be consumed, so a comma separator or trailing letters fail. Infinities,
    // NaN and values out of range fail too, and on any failure value is left unchanged.
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), parsed);
    if (error != std::errc() || end != latin.constData() + latin.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

int StrToIntSafe(const QString &s)
{
    bool ok = false;
    const int value = s.toInt(&ok);
    // Any text that toInt rejects reads as 0.
    return ok ? value : 0;
}

QString IntToStrBlank(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

QString FloatToStrBlank(double v)
{
    // Negative values, infinities and amounts up to one millionth give an empty text. NaN gives
    // one too, because it fails the comparison.
    if (!(static_cast<long double>(v) >= AmountEpsilon) || !std::isfinite(v))
        return {};
    char buffer[512];
    // Example: 12.5 is written as 12.500000 and trimmed to 12.5, and 3 ends as 3. The buffer holds
    // the longest finite double written this way.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    if (error != std::errc())
        return {};
    // Six decimals always bring a point: its trailing zeros go, and the point
    // when nothing is left after it. Trimmed here, the text is made once.
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    if (end - buffer == 1 && buffer[0] == '0')
        return {};
    return QString::fromLatin1(buffer, int(end - buffer));
}

QString FloatToStrTotal(double v)
{
    const QString text = FloatToStrBlank(v);
    return text.isEmpty() ? QStringLiteral("0") : text;
}

double StrToFloatSafe(const QString &s)
{
    double value = 0;
    // Unparsable text, negative values and amounts up to one millionth all read as 0.
    if (!ParseFloat(s, value) || static_cast<long double>(value) < AmountEpsilon)
        return 0;
    return value;
}

double StrToAbsFloatSafe(const QString &s)
{
    QString text = s.trimmed();
    // Only one leading minus is dropped, so -5 reads as 5, while --5 still reads as 0.
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return StrToFloatSafe(text);
}

double RoundValue(double value, int digit)
{
    // Digit 1 means no rounding. Any other digit is the power of ten to round to: 0 gives whole
    // units, -1 gives tenths and 2 gives hundreds.
    if (digit == 1)
        return value;
    // A power of ten as the extended-precision quotient that rounding divides by.
    long double factor = 1;
    for (int i = 0; i < std::abs(digit); ++i)
        factor *= 10;
    if (digit < 0)
        factor = 1 / factor;
    // rintl rounds as nearbyintl does, without keeping the inexact flag,
    // which nothing reads; the mode is nearly always the nearest already.
    const int previousMode = std::fegetround();
    if (previousMode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    // Ties go to the even neighbour: with digit 0, 2.5 becomes 2 and 3.5 becomes 4. With digit -1,
    // 1234.56 divided by 0.1 is 12345.6, which rounds to 12346, and multiplying back gives 1234.6.
    const long double rounded = std::rintl(static_cast<long double>(value) / factor) * factor;
    if (previousMode != FE_TONEAREST)
        std::fesetround(previousMode);
    return static_cast<double>(rounded);
}

double StrToFloatRounded(const QString &s, int digit)
{
    return RoundValue(StrToFloatSafe(s), digit);
}

QString FloatToStrDot(double v)
{
    // Exponents from -5 to 14 print in fixed notation, so 0.00001 stays fixed while 0.000001
    // prints as 1E-6.
    return FloatToStrGeneral(v, -5);
}

QString FloatToStrComma(double v)
{
    // Only the decimal point becomes a comma; the exponent mark E stays as it is.
    return FloatToStrGeneral(v, -5).replace(QLatin1Char('.'), QLatin1Char(','));
}

qsizetype GetNamePrefixLength(QStringView s)
{
    // Only ASCII digits end the prefix: K12a gives 1, and a name without digits is its own prefix.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'))
            return i;
    return s.size();
}

QString GetNamePrefix(const QString &s)
{
    return s.left(GetNamePrefixLength(s));
}

int GetNameNumber(QStringView s)
{
    qsizetype i = GetNamePrefixLength(s);
    long long number = 0;
    // Reads the run of digits right after the prefix: K12a gives 12, and a name without digits
    // gives 0.
    for (; i < s.size() && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'); ++i) {
        number = number * 10 + (s.at(i).unicode() - '0');
        if (number > INT_MAX)
            return INT_MAX;  // a run too long for a count keeps the largest number
    }
    return int(number);
}

void UsePointDecimalSeparator()
{
    QLocale locale = QLocale::c();
    // The default locale becomes the C locale with no group separators, so conversions through it
    // write no thousands separators and reject them when reading.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);
}
