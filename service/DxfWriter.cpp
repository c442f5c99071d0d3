/*
 * Turns drawing instructions into DXF text handed to a sink. The first line describes a text
 * style, and each later line, with fields split at "|", is a line, a text or a circle.
 * DrawingBuilder reads every line once to check it and widen the extents, and InstructionsToDxf
 * stops at the first bad line with its number. The head, which needs those extents, then goes to
 * the sink. A second pass writes the entities into a buffer handed over in pieces of about 64 KiB,
 * and the tail closes the last piece. A sink that returns false stops the work.
 */
#include "DxfWriter.h"

#include "model/Common.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The drawing leaves in pieces of about this size.
constexpr qsizetype PieceSize = 64 * 1024;

struct Point {
    double x = 0;
    double y = 0;
};

// Group code and value pairs, one per line.
class DxfText {
public:
    void Add(int code, QByteArrayView value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
        const qsizetype length = end - digits;
        // Codes are right-aligned in three places: 8 becomes "  8", 70 becomes " 70", 100 stays
        // "100".
        if (length < 3)
            text.append(3 - length, ' ');
        text.append(digits, length).append("\r\n").append(value).append("\r\n");
    }
    void Add(int code, double value)
    {
        char digits[FloatTextCapacity];
        Add(code, QByteArrayView(digits, FloatToCharsGeneral(value, -5, digits)));
    }
    void AddInteger(int code, int value)
    {
        char digits[16];
        Add(code, QByteArrayView(digits, std::to_chars(digits, digits + sizeof digits, value).ptr));
    }
    void AddPoint(int code, const Point &point)
    {
        // X at the code, y at code+10 and z, always 0, at code+20: 10/20/30 for a first point,
        // 11/21/31 for a second.
        Add(code, point.x);
        Add(code + 10, point.y);
        Add(code + 20, 0.0);
    }
    // Control characters would break the group-value lines.
    void AddPlain(int code, QByteArrayView value)
    {
        Add(code, value);
        // end lies just before the CR LF that Add appended, so only the value's own bytes are
        // scanned. Bytes from 0x80 up stay as they are.
        char *const end = text.data() + text.size() - 2;
        for (char *c = end - value.size(); c != end; ++c) {
            if (uchar(*c) < 0x20)
                *c = ' ';
        }
    }
    void BeginSection(QByteArrayView name)
    {
        Add(0, "SECTION");
        Add(2, name);
    }
    void EndSection() { Add(0, "ENDSEC"); }
    // A table of one entry.
    void AddTable(QByteArrayView name, const DxfText &entry)
    {
        Add(0, "TABLE");
        Add(2, name);
        // The count of entries is 1, matching the single entry appended.
        Add(70, "1");
        text.append(entry.text);
        Add(0, "ENDTAB");
    }
    QByteArray text;
};

// Plain digits, a sign, a point and an exponent are read at once; anything
// else (blanks, a plus sign, other bytes) the way every number of the
// program is read, so that both give the same verdict.
std::optional<double> Number(QByteArrayView field)
{
    // An empty field is not plain and goes to ParseFloat. "1e999" is plain, but from_chars reports
    // it out of range, so it is rejected.
    const bool plain = !field.isEmpty() && std::all_of(field.begin(), field.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E';
    });
    double value = 0;
    if (plain) {
        const auto [end, error] = std::from_chars(field.begin(), field.end(), value);
        if (error != std::errc() || end != field.end() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }
    if (!ParseFloat(QString::fromLatin1(field), value))
        return std::nullopt;
    return value;
}

std::optional<int> Integer(QByteArrayView field)
{
    const auto value = Number(field);
    // The range keeps the cast to int defined, and the comparison rejects fractions: "1e3" gives
    // 1000, "2.5" gives nothing.
    if (!value || *value < -1e9 || *value > 1e9 || *value != double(int(*value)))
        return std::nullopt;
    return int(*value);
}

// The two halves around the only separator in the field.
bool SplitPair(QByteArrayView field, char separator, QByteArrayView &first, QByteArrayView &second)
{
    const qsizetype at = field.indexOf(separator);
    // Exactly one separator: "1:2" splits into "1" and "2", while "1:2:3" and "12" fail.
    if (at < 0 || field.indexOf(separator, at + 1) >= 0)
        return false;
    first = field.first(at);
    second = field.sliced(at + 1);
    return true;
}

std::optional<Point> ParsePoint(QByteArrayView field)
{
    QByteArrayView xText;
    QByteArrayView yText;
    if (!SplitPair(field, ':', xText, yText))
        return std::nullopt;
    const auto x = Number(xText);
    const auto y = Number(yText);
    if (!x || !y)
        return std::nullopt;
    return Point{*x, *y};
}

// "x1:y1;x2:y2"
bool ParsePoints(QByteArrayView field, Point &first, Point &second)
{
    QByteArrayView firstText;
    QByteArrayView secondText;
    if (!SplitPair(field, ';', firstText, secondText))
        return false;
    const auto a = ParsePoint(firstText);
    const auto b = ParsePoint(secondText);
    if (!a || !b)
        return false;
    first = *a;
    second = *b;
    return true;
}

// The lines of the instructions, broken at CR LF, CR or LF; a break at the
// very end adds no empty line, but an empty text is one empty line.
class LineReader {
public:
    explicit LineReader(QByteArrayView text)
        : FText(text)
    {
    }
    bool Next(QByteArrayView &line)
    {
        if (FDone)
            return false;
        const auto begin = FText.begin() + FAt;
        const auto lineEnd = std::find_if(begin, FText.end(), [](char c) { return c == '\r' || c == '\n'; });
        line = QByteArrayView(begin, lineEnd);
        FAt = lineEnd - FText.begin();
        if (lineEnd == FText.end()) {
            FDone = true;
            return true;
        }
        // For "a\r\nb\n" the lines are "a" and "b". After "b" FAt equals the size, so no empty
        // line follows. "a\n\nb" gives "a", "" and "b", and a lone CR counts as one break.
        FAt += *lineEnd == '\r' && lineEnd + 1 != FText.end() && lineEnd[1] == '\n' ? 2 : 1;
        FDone = FAt == FText.size();
        return true;
    }

private:
    QByteArrayView FText;
    qsizetype FAt = 0;
    bool FDone = false;
};

// The "|"-separated fields of a line, kept from line to line.
void SplitFields(QByteArrayView line, std::vector<QByteArrayView> &fields)
{
    fields.clear();
    qsizetype from = 0;
    // n separators give n+1 fields. An empty line gives one empty field, so fields.front() in
    // AddEntity always exists.
    for (qsizetype at; (at = line.indexOf('|', from)) >= 0; from = at + 1)
        fields.push_back(line.sliced(from, at - from));
    fields.push_back(line.sliced(from));
}

// Reads the instructions once to check them and find the drawing's extents,
// then again to write the entities: the drawing's head, which names the
// extents, comes first.
class DrawingBuilder {
public:
    bool AddStyle(const std::vector<QByteArrayView> &fields)
    {
        // Name, two integer flags, height, width, angle, last height and two free texts go to the
        // style entry; field 8 is the only field left unchecked.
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
        FStyle.Add(0, "STYLE");
        FStyle.AddPlain(2, fields[0]);
        FStyle.AddInteger(70, *flags1);
        FStyle.Add(40, *height);
        FStyle.Add(41, *width);
        FStyle.Add(50, *angle);
        FStyle.AddInteger(71, *flags2);
        FStyle.Add(42, *lastHeight);
        FStyle.AddPlain(3, fields[7]);
        FStyle.AddPlain(4, fields[8]);
        return true;
    }

    bool AddEntity(const std::vector<QByteArrayView> &fields)
    {
        const QByteArrayView kind = fields.front();
        // The kind must be exactly "1", "2" or "3"; anything else makes the line bad.
        return (kind == "1" && AddLine(fields)) || (kind == "2" && AddText(fields))
               || (kind == "3" && AddCircle(fields));
    }

    // From here on the entities are written, not only measured.
    void StartWriting() { FWriting = true; }

    // The head of the drawing, up to the start of its entities.
    QByteArray Head() const
    {
        // With no entities the minimum still holds the largest double, above the maximum, so both
        // extents are written as the origin.
        const bool empty = FMinimum.x > FMaximum.x;
        DxfText head;
        head.BeginSection("HEADER");
        head.Add(9, "$ACADVER");
        head.Add(1, "AC1009");
        head.Add(9, "$DWGCODEPAGE");
        head.Add(3, "ANSI_1251");
        head.Add(9, "$EXTMIN");
        head.AddPoint(10, empty ? Point() : FMinimum);
        head.Add(9, "$EXTMAX");
        head.AddPoint(10, empty ? Point() : FMaximum);
        head.EndSection();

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
        head.BeginSection("TABLES");
        head.AddTable("LTYPE", lineType);
        head.AddTable("LAYER", layer);
        head.AddTable("STYLE", FStyle);
        head.EndSection();

        head.BeginSection("BLOCKS");
        head.EndSection();
        head.BeginSection("ENTITIES");
        return head.text;
    }

    static QByteArray Tail()
    {
        DxfText tail;
        tail.EndSection();
        tail.Add(0, "EOF");
        return tail.text;
    }

    // The entities written so far, handed over and forgotten.
    QByteArray &Entities() { return FEntities.text; }

private:
    // "1|width|x1:y1;x2:y2": a plain line, or a polyline when it has a width.
    bool AddLine(const std::vector<QByteArrayView> &fields)
    {
        Point a;
        Point b;
        // Exactly three fields, and a width below zero is rejected. The extents ignore the width.
        const auto width = fields.size() == 3 ? Number(fields[1]) : std::nullopt;
        if (!width || *width < 0 || !ParsePoints(fields[2], a, b))
            return false;
        Extend(a, 0);
        Extend(b, 0);
        if (!FWriting)
            return true;
        if (*width == 0) {
            FEntities.Add(0, "LINE");
            FEntities.Add(8, "0");
            FEntities.AddPoint(10, a);
            FEntities.AddPoint(11, b);
            return true;
        }
        // A wide line becomes a polyline of two vertices with the width at both ends. The 66 flag
        // announces the vertices that follow, closed by SEQEND.
        FEntities.Add(0, "POLYLINE");
        FEntities.Add(8, "0");
        FEntities.Add(66, "1");
        FEntities.AddPoint(10, Point());
        FEntities.Add(40, *width);
        FEntities.Add(41, *width);
        for (const Point &vertex : {a, b}) {
            FEntities.Add(0, "VERTEX");
            FEntities.Add(8, "0");
            FEntities.AddPoint(10, vertex);
        }
        FEntities.Add(0, "SEQEND");
        FEntities.Add(8, "0");
        return true;
    }

    // "2|text|height|width factor|oblique|rotation|style|vertical|horizontal|p1;p2".
    // Texts are not escaped, so a "|" inside one adds fields: the text is
    // everything between the kind and the last eight fields.
    bool AddText(const std::vector<QByteArrayView> &fields)
    {
        if (fields.size() < 10)
            return false;
        // With 11 fields, kind, "a", "b" and eight more, tail is 3. The text then runs from the
        // start of "a" to the end of "b", and since all views point into the same line it reads
        // "a|b".
        const size_t tail = fields.size() - 8;
        const QByteArrayView text(fields[1].begin(), fields[tail - 1].end());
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
        // A blank text is accepted but writes nothing and leaves the extents as they are.
        if (text.trimmed().isEmpty())
            return true;
        const bool aligned = *vertical != 0 || *horizontal != 0;
        // Readers that do not place aligned texts themselves use the first point.
        const Point insertion = aligned ? anchor : first;
        // The height serves as a margin on every side of the insertion point.
        Extend(insertion, *height);
        if (!FWriting)
            return true;
        FEntities.Add(0, "TEXT");
        FEntities.Add(8, "0");
        FEntities.AddPoint(10, insertion);
        FEntities.Add(40, *height);
        FEntities.AddPlain(1, text);
        FEntities.Add(50, *rotation);
        FEntities.Add(41, *widthFactor);
        FEntities.Add(51, *oblique);
        // The style name is written as given, without checking it against the style of the first
        // line.
        FEntities.AddPlain(7, fields[tail + 4]);
        FEntities.AddInteger(72, *horizontal);
        FEntities.AddPoint(11, anchor);
        FEntities.AddInteger(73, *vertical);
        return true;
    }

    // "3|radius|x:y"
    bool AddCircle(const std::vector<QByteArrayView> &fields)
    {
        const auto radius = fields.size() == 3 ? Number(fields[1]) : std::nullopt;
        const auto centre = fields.size() == 3 ? ParsePoint(fields[2]) : std::nullopt;
        if (!radius || *radius <= 0 || !centre)
            return false;
        // Widening by the radius on both axes gives the circle's exact bounding box.
        Extend(*centre, *radius);
        if (!FWriting)
            return true;
        FEntities.Add(0, "CIRCLE");
        FEntities.Add(8, "0");
        FEntities.AddPoint(10, *centre);
        FEntities.Add(40, *radius);
        return true;
    }

    void Extend(const Point &point, double margin)
    {
        FMinimum = {std::min(FMinimum.x, point.x - margin), std::min(FMinimum.y, point.y - margin)};
        FMaximum = {std::max(FMaximum.x, point.x + margin), std::max(FMaximum.y, point.y + margin)};
    }

    bool FWriting = false;
    DxfText FStyle;
    DxfText FEntities;
    // Inverted starting values let the first Extend set both corners, and Head tells an empty
    // drawing by them.
    Point FMinimum{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    Point FMaximum{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
};

}  // namespace

DrawingResult InstructionsToDxf(const QByteArray &instructions, const DxfSink &sink, int &badLine)
{
    DrawingBuilder drawing;
    std::vector<QByteArrayView> fields;
    QByteArrayView line;
    LineReader checking(instructions);
    checking.Next(line);
    SplitFields(line, fields);
    badLine = 1;
    if (!drawing.AddStyle(fields))
        return DrawingResult::BadLine;
    while (checking.Next(line)) {
        ++badLine;
        SplitFields(line, fields);
        if (!drawing.AddEntity(fields))
            return DrawingResult::BadLine;
    }
    // Zero tells the caller that no line was bad, whether the drawing is then drawn or stopped.
    badLine = 0;

    // The head names the extents, so it can leave only after the whole checking pass.
    if (!sink(drawing.Head()))
        return DrawingResult::Stopped;
    drawing.StartWriting();
    QByteArray &entities = drawing.Entities();
    entities.reserve(PieceSize + 4096);
    LineReader writing(instructions);
    writing.Next(line);  // the style, in the head already
    while (writing.Next(line)) {
        SplitFields(line, fields);
        // Every line passed the first pass, so the result is not checked here.
        drawing.AddEntity(fields);
        // The buffer goes out once it reaches PieceSize and is emptied. A piece may therefore run
        // past 64 KiB by the last entity's size.
        if (entities.size() >= PieceSize) {
            if (!sink(entities))
                return DrawingResult::Stopped;
            entities.resize(0);
        }
    }
    // What is left of the entities plus the tail forms the last piece, sent even when no entities
    // remain.
    entities.append(DrawingBuilder::Tail());
    return sink(entities) ? DrawingResult::Drawn : DrawingResult::Stopped;
}
