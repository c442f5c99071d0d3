#include "model/Common.h"

#include <QLocale>

#include <cfenv>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Amounts at or below this count as nothing. Compared in extended precision:
// the double nearest to 0.000001 lies just below it.
constexpr long double AmountEpsilon = 1e-6L;

QString trimZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

}  // namespace

QString FloatToStrGeneral(double v, int lowestFixedExponent)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (v == 0)
        return QStringLiteral("0");
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
    Q_UNUSED(error);
    const QString text = QString::fromLatin1(buffer, int(end - buffer));  // -d.ddddddddddddddde+XX
    const qsizetype ePos = text.indexOf(QLatin1Char('e'));
    const int exponent = text.mid(ePos + 1).toInt();
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = text.left(ePos).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString result;
    if (exponent >= lowestFixedExponent && exponent <= 14) {
        if (exponent >= 0) {
            const qsizetype integerDigits = exponent + 1;
            if (digits.size() <= integerDigits)
                result = digits + QString(integerDigits - digits.size(), QLatin1Char('0'));
            else
                result = digits.left(integerDigits) + QLatin1Char('.') + digits.mid(integerDigits);
        } else {
            result = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
        }
    } else {
        result = digits.left(1);
        if (digits.size() > 1)
            result += QLatin1Char('.') + digits.mid(1);
        result += QLatin1Char('E') + QString::number(exponent);
    }
    return negative ? QLatin1Char('-') + result : result;
}

bool ParseFloat(const QString &s, double &value)
{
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
    return ok ? value : 0;
}

QString IntToStrBlank(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

QString FloatToStrBlank(double v)
{
    if (!(static_cast<long double>(v) >= AmountEpsilon) || !std::isfinite(v))
        return {};
    char buffer[512];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    if (error != std::errc())
        return {};
    const QString text = trimZeros(QString::fromLatin1(buffer, int(end - buffer)));
    return text == QLatin1String("0") ? QString() : text;
}

double StrToFloatSafe(const QString &s)
{
    double value = 0;
    if (!ParseFloat(s, value) || static_cast<long double>(value) < AmountEpsilon)
        return 0;
    return value;
}

double RoundValue(double value, int digit)
{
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
    return FloatToStrGeneral(v, -5);
}

QString FloatToStrComma(double v)
{
    return FloatToStrGeneral(v, -5).replace(QLatin1Char('.'), QLatin1Char(','));
}

qsizetype GetNamePrefixLength(QStringView s)
{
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
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(locale);
}
