#include "DxfWriter.h"

#include "model/Common.h"

#include <QList>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// Group code and value pairs, one per line.
class DxfText {
public:
    void Add(int code, const QByteArray &value)
    {
        text += QByteArray::number(code).rightJustified(3, ' ') + "\r\n" + value + "\r\n";
    }
    void Add(int code, double value) { Add(code, FloatToStrDot(value).toLatin1()); }
    void AddPoint(int code, const Point &point)
    {
        Add(code, point.x);
        Add(code + 10, point.y);
        Add(code + 20, 0.0);
    }
    QByteArray text;
};

std::optional<double> Number(const QByteArray &field)
{
    double value = 0;
    if (!ParseFloat(QString::fromLatin1(field), value))
        return std::nullopt;
    return value;
}

std::optional<int> Integer(const QByteArray &field)
{
    const auto value = Number(field);
    if (!value || *value < -1e9 || *value > 1e9 || *value != double(int(*value)))
        return std::nullopt;
    return int(*value);
}

std::optional<Point> ParsePoint(const QByteArray &field)
{
    const QList<QByteArray> xy = field.split(':');
    if (xy.size() != 2)
        return std::nullopt;
    const auto x = Number(xy[0]);
    const auto y = Number(xy[1]);
    if (!x || !y)
        return std::nullopt;
    return Point{*x, *y};
}

// "x1:y1;x2:y2"
bool ParsePoints(const QByteArray &field, Point &first, Point &second)
{
    const QList<QByteArray> points = field.split(';');
    if (points.size() != 2)
        return false;
    const auto a = ParsePoint(points[0]);
    const auto b = ParsePoint(points[1]);
    if (!a || !b)
        return false;
    first = *a;
    second = *b;
    return true;
}

// Control characters would break the group-value lines.
QByteArray PlainText(QByteArray text)
{
    text.replace('\0', ' ');
    for (char &c : text) {
        if (uchar(c) < 0x20)
            c = ' ';
    }
    return text;
}

QByteArray Section(const QByteArray &name, const QByteArray &content)
{
    DxfText section;
    section.Add(0, "SECTION");
    section.Add(2, name);
    section.text += content;
    section.Add(0, "ENDSEC");
    return section.text;
}

// A table of one entry.
QByteArray Table(const QByteArray &name, const DxfText &entry)
{
    DxfText table;
    table.Add(0, "TABLE");
    table.Add(2, name);
    table.Add(70, "1");
    table.text += entry.text;
    table.Add(0, "ENDTAB");
    return table.text;
}

class DrawingBuilder {
public:
    bool AddStyle(const QList<QByteArray> &fields)
    {
        if (fields.size() != 9 || fields[0].isEmpty())
            return false;
        const auto flags1 = Integer(fields[1]);
        const auto height = Number(fields[2]);
        const auto width = Number(fields[3]);
        const auto angle = Number(fields[4]);
        const auto flags2 = Integer(fields[5]);
        const auto lastHeight = Number(fields[6]);
        if (!flags1 || !height || !width || !angle || !flags2 || !lastHeight)
            return false;
        style.Add(0, "STYLE");
        style.Add(2, PlainText(fields[0]));
        style.Add(70, QByteArray::number(*flags1));
        style.Add(40, *height);
        style.Add(41, *width);
        style.Add(50, *angle);
        style.Add(71, QByteArray::number(*flags2));
        style.Add(42, *lastHeight);
        style.Add(3, PlainText(fields[7]));
        style.Add(4, PlainText(fields[8]));
        return true;
    }

    // "1|width|x1:y1;x2:y2": a plain line, or a polyline when it has a width.
    bool AddLine(const QList<QByteArray> &fields)
    {
        Point a;
        Point b;
        const auto width = fields.size() == 3 ? Number(fields[1]) : std::nullopt;
        if (!width || *width < 0 || !ParsePoints(fields[2], a, b))
            return false;
        Extend(a, 0);
        Extend(b, 0);
        if (*width == 0) {
            entities.Add(0, "LINE");
            entities.Add(8, "0");
            entities.AddPoint(10, a);
            entities.AddPoint(11, b);
            return true;
        }
        entities.Add(0, "POLYLINE");
        entities.Add(8, "0");
        entities.Add(66, "1");
        entities.AddPoint(10, Point());
        entities.Add(40, *width);
        entities.Add(41, *width);
        for (const Point &vertex : {a, b}) {
            entities.Add(0, "VERTEX");
            entities.Add(8, "0");
            entities.AddPoint(10, vertex);
        }
        entities.Add(0, "SEQEND");
        entities.Add(8, "0");
        return true;
    }

    // "2|text|height|width factor|oblique|rotation|style|vertical|horizontal|p1;p2".
    // Texts are not escaped, so a "|" inside one adds fields: the text is
    // everything between the kind and the last eight fields.
    bool AddText(const QList<QByteArray> &fields)
    {
        if (fields.size() < 10)
            return false;
        const qsizetype tail = fields.size() - 8;
        const QByteArray text = fields.mid(1, tail - 1).join('|');
        const auto height = Number(fields[tail]);
        const auto widthFactor = Number(fields[tail + 1]);
        const auto oblique = Number(fields[tail + 2]);
        const auto rotation = Number(fields[tail + 3]);
        const auto vertical = Integer(fields[tail + 5]);
        const auto horizontal = Integer(fields[tail + 6]);
        Point first;
        Point anchor;
        if (!height || *height < 0 || !widthFactor || !oblique || !rotation || !vertical || *vertical < 0
            || *vertical > 3 || !horizontal || *horizontal < 0 || *horizontal > 5
            || !ParsePoints(fields[tail + 7], first, anchor))
            return false;
        if (text.trimmed().isEmpty())
            return true;
        const bool aligned = *vertical != 0 || *horizontal != 0;
        // Readers that do not place aligned texts themselves use the first point.
        const Point insertion = aligned ? anchor : first;
        Extend(insertion, *height);
        entities.Add(0, "TEXT");
        entities.Add(8, "0");
        entities.AddPoint(10, insertion);
        entities.Add(40, *height);
        entities.Add(1, PlainText(text));
        entities.Add(50, *rotation);
        entities.Add(41, *widthFactor);
        entities.Add(51, *oblique);
        entities.Add(7, PlainText(fields[tail + 4]));
        entities.Add(72, QByteArray::number(*horizontal));
        entities.AddPoint(11, anchor);
        entities.Add(73, QByteArray::number(*vertical));
        return true;
    }

    // "3|radius|x:y"
    bool AddCircle(const QList<QByteArray> &fields)
    {
        const auto radius = fields.size() == 3 ? Number(fields[1]) : std::nullopt;
        const auto centre = fields.size() == 3 ? ParsePoint(fields[2]) : std::nullopt;
        if (!radius || *radius <= 0 || !centre)
            return false;
        Extend(*centre, *radius);
        entities.Add(0, "CIRCLE");
        entities.Add(8, "0");
        entities.AddPoint(10, *centre);
        entities.Add(40, *radius);
        return true;
    }

    QByteArray Build() const
    {
        const bool empty = minimum.x > maximum.x;
        DxfText header;
        header.Add(9, "$ACADVER");
        header.Add(1, "AC1009");
        header.Add(9, "$DWGCODEPAGE");
        header.Add(3, "ANSI_1251");
        header.Add(9, "$EXTMIN");
        header.AddPoint(10, empty ? Point() : minimum);
        header.Add(9, "$EXTMAX");
        header.AddPoint(10, empty ? Point() : maximum);

        DxfText lineType;
        lineType.Add(0, "LTYPE");
        lineType.Add(2, "CONTINUOUS");
        lineType.Add(70, "0");
        lineType.Add(3, "Solid line");
        lineType.Add(72, "65");
        lineType.Add(73, "0");
        lineType.Add(40, 0.0);
        DxfText layer;
        layer.Add(0, "LAYER");
        layer.Add(2, "0");
        layer.Add(70, "0");
        layer.Add(62, "7");
        layer.Add(6, "CONTINUOUS");
        const QByteArray tables = Table("LTYPE", lineType) + Table("LAYER", layer) + Table("STYLE", style);

        return Section("HEADER", header.text) + Section("TABLES", tables) + Section("BLOCKS", {})
               + Section("ENTITIES", entities.text) + "  0\r\nEOF\r\n";
    }

private:
    void Extend(const Point &point, double margin)
    {
        minimum = {std::min(minimum.x, point.x - margin), std::min(minimum.y, point.y - margin)};
        maximum = {std::max(maximum.x, point.x + margin), std::max(maximum.y, point.y + margin)};
    }

    DxfText style;
    DxfText entities;
    Point minimum{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    Point maximum{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
};

}  // namespace

bool InstructionsToDxf(const QByteArray &instructions, QByteArray &dxf, int &badLine)
{
    QByteArray text = instructions;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    const QList<QByteArray> lines = text.split('\n');
    DrawingBuilder drawing;
    badLine = 1;
    if (!drawing.AddStyle(lines.first().split('|')))
        return false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        badLine = int(i + 1);
        const QList<QByteArray> fields = lines[i].split('|');
        const QByteArray &kind = fields.first();
        const bool added = (kind == "1" && drawing.AddLine(fields)) || (kind == "2" && drawing.AddText(fields))
                           || (kind == "3" && drawing.AddCircle(fields));
        if (!added)
            return false;
    }
    badLine = 0;
    dxf = drawing.Build();
    return true;
}
