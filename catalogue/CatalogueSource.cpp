/*
 * Turns a layout XML file and the CSV tables it names into one catalogue XML document.
 * BuildCatalogueXml hands the layout path to a builder, which walks each group and item of the
 * layout, loads each named table once through ReadCatalogueTable, and attaches the matching rows
 * to the item as sections. Rows are split by SplitCsvRecord and checked by readRow, every loaded
 * row must end up in exactly one item, and any problem throws ECatalogueSourceError with the file
 * and, where known, the line. The result is written as UTF-8 with two-space indentation.
 */
#include "CatalogueSource.h"

#include "model/Records.h"
#include "model/Sortament.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <pugixml.hpp>

#include <sstream>

namespace {

// A failed open and an error left after readAll throw the same message, so a partly read file
// never reaches the parsers.
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ECatalogueSourceError(path + QStringLiteral(": cannot be read"));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ECatalogueSourceError(path + QStringLiteral(": cannot be read"));
    return content;
}

QString at(const QString &path, int line)
{
    return QStringLiteral("%1:%2: ").arg(path).arg(line);
}

// Tries the names in the order given, so with {"standard", "gost"} a "standard" column wins
// wherever it sits; matching is exact and case-sensitive, and the error names only the first
// alternative.
qsizetype columnOf(const QStringList &header, const QString &path, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        for (qsizetype i = 0; i < header.size(); ++i)
            if (header.at(i) == QLatin1String(name))
                return i;
    throw ECatalogueSourceError(at(path, 1) + QStringLiteral("no column \"%1\"").arg(QLatin1String(*names.begin())));
}

// Takes the first header that merely starts with "mass", so "mass_kg" qualifies and any later mass
// column is ignored.
qsizetype massColumn(const QStringList &header, const QString &path)
{
    for (qsizetype i = 0; i < header.size(); ++i)
        if (header.at(i).startsWith(QLatin1String("mass")))
            return i;
    throw ECatalogueSourceError(at(path, 1) + QStringLiteral("no mass column"));
}

// The caller has already checked that the field count equals the header's, so the column indexes
// are in range here.
TCatalogueTableRow readRow(const QStringList &fields, qsizetype kind, qsizetype standard, qsizetype name,
                           qsizetype mass, const QString &where)
{
    TCatalogueTableRow row;
    bool kindRead = false;
    const uint kindValue = fields.at(kind).toUInt(&kindRead);
    // The kind must parse as an unsigned integer no greater than ProfileKind::PieceItem; "-1" and
    // "abc" both fail toUInt.
    if (!kindRead || kindValue > ProfileKind::PieceItem)
        throw ECatalogueSourceError(where + QStringLiteral("kind \"%1\" is no section kind").arg(fields.at(kind)));
    row.Kind = quint8(kindValue);
    row.Standard = fields.at(standard);
    row.Name = fields.at(name);
    row.Mass = fields.at(mass);
    bool massRead = false;
    // The C locale requires a decimal point, so "12,5" fails; !(massValue > 0) also rejects zero
    // and NaN, and the original text, not the parsed value, is what is later written as the
    // weight.
    const double massValue = QLocale::c().toDouble(row.Mass, &massRead);
    if (!massRead || !(massValue > 0))
        throw ECatalogueSourceError(where + QStringLiteral("mass \"%1\" is no positive number").arg(row.Mass));
    if (row.Standard.isEmpty() || row.Name.isEmpty())
        throw ECatalogueSourceError(where + QStringLiteral("the standard or the name is empty"));
    return row;
}

// A table's rows together with the item each row went to.
struct TLoadedTable {
    QList<TCatalogueTableRow> Rows;
    // Parallel to Rows and the same length; an empty string means no item has taken that row yet.
    QList<QString> TakenBy;
};

// Only element children are visited, so comments and text in the layout are skipped.
template <typename Visit>
void forEachElement(const pugi::xml_node &parent, Visit visit)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            visit(node);
}

QString attribute(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

void setAttribute(pugi::xml_node &node, const char *name, const QString &value)
{
    // Appends a new attribute on each call rather than replacing an existing one.
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

class TCatalogueBuilder {
public:
    // Table file names from the layout are resolved relative to the layout's own folder.
    explicit TCatalogueBuilder(const QString &layoutPath) : FLayoutPath(layoutPath), FFolder(QFileInfo(layoutPath).dir())
    {
    }

    // The layout's root element holds groups and each group holds items; output keeps layout
    // order, and the untaken-row check runs only after every item, since any later item may still
    // claim a row.
    QByteArray Build()
    {
        const QByteArray layoutText = readWholeFile(FLayoutPath);
        pugi::xml_document layout;
        const pugi::xml_parse_result parsed = layout.load_buffer(layoutText.constData(), size_t(layoutText.size()));
        // parsed.offset is the byte offset in the layout text where parsing stopped.
        if (!parsed)
            throw ECatalogueSourceError(FLayoutPath + QStringLiteral(": not well-formed XML at byte %1").arg(parsed.offset));

        pugi::xml_document catalogue;
        auto declaration = catalogue.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        catalogue.append_child(pugi::node_comment)
            .set_value(" Made at build time from catalogue/Layout.xml and the tables it names. ");
        pugi::xml_node root = catalogue.append_child("Sortament");
        forEachElement(layout.document_element(), [&](const pugi::xml_node &group) {
            pugi::xml_node groupNode = root.append_child("Group");
            setAttribute(groupNode, "name", attribute(group, "name"));
            forEachElement(group, [&](const pugi::xml_node &item) { AddItem(item, groupNode); });
        });
        CheckEveryRowTaken();

        std::ostringstream text;
        catalogue.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
        return QByteArray::fromStdString(text.str());
    }

private:
    // Caching by resolved path makes items that name the same table share one TakenBy list, which
    // is what lets a row claimed twice across items be detected.
    TLoadedTable &Table(const QString &fileName)
    {
        const QString path = FFolder.filePath(fileName);
        auto found = FTables.find(path);
        if (found == FTables.end()) {
            TLoadedTable table;
            table.Rows = ReadCatalogueTable(path);
            table.TakenBy.resize(table.Rows.size());
            found = FTables.insert(path, table);
        }
        return *found;
    }

    // A row belongs to the item when its standard equals the one taken from the item name and, if
    // sizes is not empty, its whole name matches the sizes pattern.
    void AddItem(const pugi::xml_node &item, pugi::xml_node &groupNode)
    {
        const QString name = attribute(item, "name");
        const QString where = FLayoutPath + QStringLiteral(": item \"%1\": ").arg(name);
        const QString standard = ExtractGOST(name);
        if (standard.isEmpty())
            throw ECatalogueSourceError(where + QStringLiteral("no standard between two \"|\""));
        const QString sizes = attribute(item, "sizes");
        // Anchoring makes the pattern match the whole name: sizes "1\d" matches "12" but not
        // "120".
        const QRegularExpression sizesPattern(QRegularExpression::anchoredPattern(sizes));
        if (!sizesPattern.isValid())
            throw ECatalogueSourceError(where + QStringLiteral("the pattern of its sizes is not valid"));
        TLoadedTable &table = Table(attribute(item, "table"));

        pugi::xml_node itemNode = groupNode.append_child("Item");
        setAttribute(itemNode, "name", name);
        // Stays -1 until the first matching row, so -1 after the loop means the item got no rows.
        int kind = -1;
        QSet<QString> names;
        for (qsizetype r = 0; r < table.Rows.size(); ++r) {
            const TCatalogueTableRow &row = table.Rows.at(r);
            if (row.Standard != standard || (!sizes.isEmpty() && !sizesPattern.match(row.Name).hasMatch()))
                continue;
            // The location uses the table name as written in the layout, not the resolved path.
            const QString rowAt = at(attribute(item, "table"), row.Line);
            // A row already claimed by an earlier item is an error naming both items.
            if (!table.TakenBy.at(r).isEmpty())
                throw ECatalogueSourceError(rowAt + QStringLiteral("goes to \"%1\" and to \"%2\"").arg(table.TakenBy.at(r), name));
            table.TakenBy[r] = name;
            // All rows of one item must share a kind, which becomes the item's type attribute.
            if (kind >= 0 && kind != row.Kind)
                throw ECatalogueSourceError(rowAt + QStringLiteral("its kind differs from the item's other sizes"));
            kind = row.Kind;
            // Names that differ only by the kind's symbol prefix collapse to one size name and are
            // caught here as a duplicate.
            const QString sizeName = CatalogueSizeName(row);
            if (names.contains(sizeName))
                throw ECatalogueSourceError(rowAt + QStringLiteral("the size \"%1\" comes twice").arg(sizeName));
            names.insert(sizeName);
            pugi::xml_node size = itemNode.append_child("Section");
            setAttribute(size, "name", sizeName);
            setAttribute(size, "weight", row.Mass);
        }
        if (kind < 0)
            throw ECatalogueSourceError(where + QStringLiteral("no table row is of it"));
        setAttribute(itemNode, "type", QString::number(kind));
    }

    // Throws on the first unclaimed row found; QHash order is unspecified, so with several such
    // rows the one reported can vary.
    void CheckEveryRowTaken() const
    {
        for (auto table = FTables.cbegin(); table != FTables.cend(); ++table)
            for (qsizetype r = 0; r < table->Rows.size(); ++r)
                if (table->TakenBy.at(r).isEmpty())
                    throw ECatalogueSourceError(at(table.key(), table->Rows.at(r).Line)
                                                + QStringLiteral("the row goes to no item of the layout"));
    }

    QString FLayoutPath;
    QDir FFolder;
    QHash<QString, TLoadedTable> FTables;
};

}  // namespace

// Splits on commas outside quotes; a quote opens quoted mode even mid-field and "" inside quotes
// yields one quote, so a,"b,""c""",d gives a, b,"c" and d, and an empty record gives one empty
// field.
QStringList SplitCsvRecord(QStringView record)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const QChar c = record.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < record.size() && record.at(i + 1) == QLatin1Char('"'))
                field += record.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // Carries no location; ReadCatalogueTable adds the path and line when it rethrows.
    if (quoted)
        throw ECatalogueSourceError(QStringLiteral("a quoted field is not closed"));
    fields << field;
    return fields;
}

QList<TCatalogueTableRow> ReadCatalogueTable(const QString &path)
{
    QString text = QString::fromUtf8(readWholeFile(path));
    // Drops a leading byte order mark so it does not become part of the first header name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Splitting on \n and chopping \r accepts both LF and CRLF files; a quoted field spanning
    // lines ends up as an unclosed quote.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Removes only the empty piece left by a final newline; a blank line inside the table fails
    // the field-count check, since the header always has at least four distinct columns.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw ECatalogueSourceError(path + QStringLiteral(": no header row"));

    const QStringList header = SplitCsvRecord(lines.first());
    const qsizetype kind = columnOf(header, path, {"kind"});
    const qsizetype standard = columnOf(header, path, {"standard", "gost"});
    const qsizetype name = columnOf(header, path, {"name"});
    const qsizetype mass = massColumn(header, path);

    QList<TCatalogueTableRow> rows;
    rows.reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int line = int(i + 1);
        QStringList fields;
        try {
            fields = SplitCsvRecord(lines.at(i));
        } catch (const ECatalogueSourceError &error) {
            // Rethrows the split error with the path and line in front.
            throw ECatalogueSourceError(at(path, line) + QString::fromStdString(error.what()));
        }
        if (fields.size() != header.size())
            throw ECatalogueSourceError(at(path, line) + QStringLiteral("%1 fields where the header has %2")
                                                             .arg(fields.size())
                                                             .arg(header.size()));
        TCatalogueTableRow row = readRow(fields, kind, standard, name, mass, at(path, line));
        row.Line = line;
        rows.append(row);
    }
    return rows;
}

QString CatalogueSizeName(const TCatalogueTableRow &row)
{
    const QString symbol = GetProfileKindSymbol(row.Kind);
    // Strips the kind's symbol only when text remains after it, so a name equal to the symbol is
    // kept whole.
    if (!symbol.isEmpty() && row.Name.startsWith(symbol) && row.Name.size() > symbol.size())
        return row.Name.mid(symbol.size());
    return row.Name;
}

QByteArray BuildCatalogueXml(const QString &layoutPath)
{
    // Each call uses a fresh builder, so no table cache or claimed rows carry over between calls.
    return TCatalogueBuilder(layoutPath).Build();
}
