#include "model/XmlValues.h"

#include "model/Common.h"

#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Exponent form from here down, as the file has always been written.
constexpr int LowestFixedExponent = -4;

constexpr unsigned SaveFlags = pugi::format_indent | pugi::format_no_declaration;

QString nodeText(const pugi::xml_node &node)
{
    return node ? QString::fromStdString(node.path()) : QStringLiteral("(нет элемента)");
}

[[noreturn]] void throwMissing(const pugi::xml_node &node, const char *name)
{
    throw EDocumentReadError(QStringLiteral("нет атрибута %1 в %2").arg(QLatin1String(name), nodeText(node)));
}

[[noreturn]] void throwBadValue(const pugi::xml_node &node, const pugi::xml_attribute &attribute)
{
    throw EDocumentReadError(QStringLiteral("неверное значение \"%1\" атрибута %2 в %3")
                                 .arg(QString::fromUtf8(attribute.value()), QLatin1String(attribute.name()),
                                      nodeText(node)));
}

pugi::xml_attribute requiredAttribute(const TXmlAttributes &element, const char *name)
{
    const pugi::xml_attribute attribute = element.Find(name);
    if (!attribute)
        throwMissing(element.Node(), name);
    return attribute;
}

// A text of digits, points, exponent letters and minus signs only: blanks,
// plus signs and other characters are what the full readers deal with.
bool isPlainNumber(const char *text, const char *&end)
{
    end = text;
    while ((*end >= '0' && *end <= '9') || *end == '.' || *end == '-' || *end == 'e' || *end == 'E')
        ++end;
    return *end == '\0' && end != text;
}

// Numbers as the writer makes them convert without a QString, with the very
// function that ParseFloat ends in.
bool plainFloat(const char *text, double &value)
{
    const char *end = nullptr;
    if (!isPlainNumber(text, end))
        return false;
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

// The significant digits of a plain number, before any exponent.
int significantDigits(const char *text)
{
    int digits = 0;
    for (; *text != '\0' && *text != 'e' && *text != 'E'; ++text)
        digits += *text >= '0' && *text <= '9' && (*text != '0' || digits > 0);
    return digits;
}

double floatValue(const pugi::xml_node &node, const pugi::xml_attribute &attribute)
{
    double value = 0;
    if (plainFloat(attribute.value(), value))
        return value;
    if (!ParseFloat(QString::fromUtf8(attribute.value()), value))
        throwBadValue(node, attribute);
    return value;
}

bool booleanValue(const pugi::xml_node &node, const pugi::xml_attribute &attribute)
{
    if (std::strcmp(attribute.value(), "True") == 0)
        return true;
    if (std::strcmp(attribute.value(), "False") == 0)
        return false;
    const QString text = QString::fromUtf8(attribute.value());
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return floatValue(node, attribute) != 0;
}

void checkParsed(const pugi::xml_parse_result &result)
{
    if (!result)
        throw EDocumentReadError(QStringLiteral("XML: %1 (позиция %2)")
                                     .arg(QString::fromLatin1(result.description()))
                                     .arg(result.offset));
}

struct ByteArrayWriter : pugi::xml_writer {
    QByteArray &text;
    explicit ByteArrayWriter(QByteArray &target) : text(target) {}
    void write(const void *data, size_t size) override
    {
        text.append(static_cast<const char *>(data), qsizetype(size));
    }
};

}  // namespace

EDocumentReadError::EDocumentReadError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

namespace {

// The largest number of the writer's 15 digits that a double holds: a
// larger value would be written rounded up past the largest double, a text
// that no longer reads as a number.
constexpr double LargestWritten = 1.79769313486231e308;

// The significant digits the writer keeps.
constexpr int WrittenDigits = 15;

// Compared in extended precision, so that 0.000001 itself is written "0".
bool belowAmountLimit(double value)
{
    return !(static_cast<long double>(value) >= 1e-6L);
}

int ratioChars(double value, char *out)
{
    return FloatToCharsGeneral(std::clamp(value, -LargestWritten, LargestWritten), LowestFixedExponent, out);
}

int amountChars(double value, char *out)
{
    return ratioChars(belowAmountLimit(value) ? 0 : value, out);
}

// A value through its written text, twice: a value just above the amounts'
// lower limit is written as the limit itself, which reads back below it.
double writtenValue(double value, bool amount)
{
    for (int round = 0; round < 2; ++round) {
        char text[FloatTextCapacity];
        std::from_chars(text, text + (amount ? amountChars(value, text) : ratioChars(value, text)), value);
    }
    return value;
}

// A value as the writer's text of it reads back, so that a document saved
// and opened again holds the values it showed. A value of a text as the
// writer writes it is taken as it is; any other goes through its written text.
double readAsWritten(const pugi::xml_node &node, const pugi::xml_attribute &attribute, bool amount)
{
    double value = 0;
    if (plainFloat(attribute.value(), value) && significantDigits(attribute.value()) <= WrittenDigits
        && (value == 0 ? !std::signbit(value) : !amount || !belowAmountLimit(value)))
        return value;
    return writtenValue(floatValue(node, attribute), amount);
}

}  // namespace

double AmountAsWritten(double value)
{
    return writtenValue(value, true);
}

double RatioAsWritten(double value)
{
    return writtenValue(value, false);
}

double AmountAsWrittenAtMost(double value, double limit)
{
    double amount = AmountAsWritten(std::min(value, limit));
    // Stepping down from the limit, the first value whose written text reads
    // back at or below it gives the nearest such text: no more than about a
    // hundred steps, as 15 digits are that much coarser than a double's.
    for (double below = limit; amount > limit && below > 0;) {
        below = std::nextafter(below, 0.0);
        amount = AmountAsWritten(below);
    }
    return amount;
}

QString FloatToXMLValue(double value)
{
    char text[FloatTextCapacity];
    return QString::fromLatin1(text, amountChars(value, text));
}

QString RatioToXMLValue(double value)
{
    char text[FloatTextCapacity];
    return QString::fromLatin1(text, ratioChars(value, text));
}

void SetXmlText(pugi::xml_attribute attribute, QStringView value)
{
    // Most texts are short: they are encoded on the stack rather than in a
    // QByteArray. Without surrogates every UTF-8 encoder writes them alike.
    char buffer[512];
    if (value.size() > qsizetype(sizeof buffer - 1) / 3
        || std::any_of(value.begin(), value.end(), [](QChar c) { return c.isSurrogate(); })) {
        attribute.set_value(value.toUtf8().constData());
        return;
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    *toUtf8.appendToBuffer(buffer, value) = '\0';
    attribute.set_value(buffer);
}

void SetXmlAmount(pugi::xml_attribute attribute, double value)
{
    char text[FloatTextCapacity];
    amountChars(value, text);
    attribute.set_value(text);
}

void SetXmlRatio(pugi::xml_attribute attribute, double value)
{
    char text[FloatTextCapacity];
    ratioChars(value, text);
    attribute.set_value(text);
}

void SetXmlBoolean(pugi::xml_attribute attribute, bool value)
{
    attribute.set_value(value ? "True" : "False");
}

QString BooleanToXMLValue(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

pugi::xml_attribute TXmlAttributes::Find(const char *name) const
{
    // Every attribute before FNext has been read by a name of its own, so
    // none of them has this name: the first one from FNext on is the first
    // of the element.
    for (pugi::xml_attribute attribute = FNext; attribute; attribute = attribute.next_attribute()) {
        if (std::strcmp(attribute.name(), name) == 0) {
            if (attribute == FNext)
                FNext = FNext.next_attribute();
            return attribute;
        }
    }
    return pugi::xml_attribute();
}

QString TXmlTextPool::Text(const char *utf8)
{
    if (*utf8 == '\0')
        return FEmpty;
    const QByteArrayView key(utf8);
    const auto found = FTexts.constFind(key);
    if (found != FTexts.cend())
        return found.value();
    return FTexts.insert(key, QString::fromUtf8(key)).value();
}

QString TXmlAttributes::Text(const pugi::xml_attribute &attribute) const
{
    return FPool ? FPool->Text(attribute.value()) : QString::fromUtf8(attribute.value());
}

QString ReadXmlText(const TXmlAttributes &element, const char *name)
{
    return element.Text(requiredAttribute(element, name));
}

QString ReadXmlText(const TXmlAttributes &element, const char *name, const QString &whenAbsent)
{
    const pugi::xml_attribute attribute = element.Find(name);
    return attribute ? element.Text(attribute) : whenAbsent;
}

QString ReadXmlOwnText(const TXmlAttributes &element, const char *name)
{
    return QString::fromUtf8(requiredAttribute(element, name).value());
}

double ReadXmlFloat(const TXmlAttributes &element, const char *name)
{
    return floatValue(element.Node(), requiredAttribute(element, name));
}

double ReadXmlFloat(const TXmlAttributes &element, const char *name, double whenAbsent)
{
    const pugi::xml_attribute attribute = element.Find(name);
    return attribute ? floatValue(element.Node(), attribute) : whenAbsent;
}

double ReadXmlAmount(const TXmlAttributes &element, const char *name)
{
    return readAsWritten(element.Node(), requiredAttribute(element, name), true);
}

double ReadXmlAmount(const TXmlAttributes &element, const char *name, double whenAbsent)
{
    const pugi::xml_attribute attribute = element.Find(name);
    return attribute ? readAsWritten(element.Node(), attribute, true) : whenAbsent;
}

double ReadXmlRatio(const TXmlAttributes &element, const char *name)
{
    return readAsWritten(element.Node(), requiredAttribute(element, name), false);
}

qint64 ReadXmlInteger(const TXmlAttributes &element, const char *name, qint64 minimum, qint64 maximum)
{
    const pugi::xml_attribute attribute = requiredAttribute(element, name);
    const char *plain = attribute.value();
    const char *plainEnd = nullptr;
    if (isPlainNumber(plain, plainEnd)) {
        qint64 value = 0;
        const auto [stop, error] = std::from_chars(plain, plainEnd, value);
        if (error == std::errc() && stop == plainEnd && value >= minimum && value <= maximum)
            return value;
    }
    std::string text = QString::fromUtf8(attribute.value()).trimmed().toStdString();
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9')
        text.erase(0, 1);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        throwBadValue(element.Node(), attribute);
    return value;
}

bool ReadXmlBoolean(const TXmlAttributes &element, const char *name)
{
    return booleanValue(element.Node(), requiredAttribute(element, name));
}

bool ReadXmlBoolean(const TXmlAttributes &element, const char *name, bool whenAbsent)
{
    const pugi::xml_attribute attribute = element.Find(name);
    return attribute ? booleanValue(element.Node(), attribute) : whenAbsent;
}

QByteArray SaveXmlText(const pugi::xml_document &document)
{
    QByteArray text;
    ByteArrayWriter writer(text);
    document.save(writer, "\t", SaveFlags, pugi::encoding_utf8);
    return text;
}

void AppendXmlText(QByteArray &text, const pugi::xml_node &node, unsigned depth)
{
    ByteArrayWriter writer(text);
    node.print(writer, "\t", SaveFlags, pugi::encoding_utf8, depth);
}

void LoadXmlText(pugi::xml_document &document, const QByteArray &text)
{
    // No parse_doctype: a DTD is skipped unread, so no entity of it expands.
    checkParsed(document.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default,
                                     pugi::encoding_auto));
}

void LoadXmlTextInPlace(pugi::xml_document &document, QByteArray &text)
{
    checkParsed(document.load_buffer_inplace(text.data(), size_t(text.size()), pugi::parse_default,
                                             pugi::encoding_auto));
}
