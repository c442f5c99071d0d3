#include "model/XmlValues.h"

#include "model/Common.h"

#include <charconv>
#include <string>

namespace {

// Exponent form from here down, as the file has always been written.
constexpr int LowestFixedExponent = -4;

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

pugi::xml_attribute requiredAttribute(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        throwMissing(node, name);
    return attribute;
}

double floatValue(const pugi::xml_node &node, const pugi::xml_attribute &attribute)
{
    double value = 0;
    if (!ParseFloat(QString::fromUtf8(attribute.value()), value))
        throwBadValue(node, attribute);
    return value;
}

bool booleanValue(const pugi::xml_node &node, const pugi::xml_attribute &attribute)
{
    const QString text = QString::fromUtf8(attribute.value());
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return floatValue(node, attribute) != 0;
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

QString FloatToXMLValue(double value)
{
    // Compared in extended precision, so that 0.000001 itself is written "0".
    if (!(static_cast<long double>(value) >= 1e-6L))
        return QStringLiteral("0");
    return RatioToXMLValue(value);
}

QString RatioToXMLValue(double value)
{
    return FloatToStrGeneral(value, LowestFixedExponent);
}

QString BooleanToXMLValue(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString ReadXmlText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(requiredAttribute(node, name).value());
}

QString ReadXmlText(const pugi::xml_node &node, const char *name, const QString &whenAbsent)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? QString::fromUtf8(attribute.value()) : whenAbsent;
}

double ReadXmlFloat(const pugi::xml_node &node, const char *name)
{
    return floatValue(node, requiredAttribute(node, name));
}

double ReadXmlFloat(const pugi::xml_node &node, const char *name, double whenAbsent)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? floatValue(node, attribute) : whenAbsent;
}

qint64 ReadXmlInteger(const pugi::xml_node &node, const char *name, qint64 minimum, qint64 maximum)
{
    const pugi::xml_attribute attribute = requiredAttribute(node, name);
    std::string text = QString::fromUtf8(attribute.value()).trimmed().toStdString();
    if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9')
        text.erase(0, 1);
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum)
        throwBadValue(node, attribute);
    return value;
}

bool ReadXmlBoolean(const pugi::xml_node &node, const char *name)
{
    return booleanValue(node, requiredAttribute(node, name));
}

bool ReadXmlBoolean(const pugi::xml_node &node, const char *name, bool whenAbsent)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? booleanValue(node, attribute) : whenAbsent;
}

QByteArray SaveXmlText(const pugi::xml_document &document)
{
    QByteArray text;
    ByteArrayWriter writer(text);
    document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return text;
}

void LoadXmlText(pugi::xml_document &document, const QByteArray &text)
{
    // No parse_doctype: a DTD is skipped unread, so no entity of it expands.
    const pugi::xml_parse_result result =
        document.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw EDocumentReadError(QStringLiteral("XML: %1 (позиция %2)")
                                     .arg(QString::fromLatin1(result.description()))
                                     .arg(result.offset));
}
