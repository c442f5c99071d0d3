// Loads arbitrary bytes as a document file. The first byte chooses what the
// rest is: even, XML text that is compressed here first (so that the input
// reaches the reader past the zlib checksum); odd, the file as it is.
// A load must end in a document or in one error box with an empty document.
// A loaded document must save to the text that the element writer writes
// from its fields alone: the save takes an element's text from the file
// where it is already the writer's, and a writer that loses a value must
// not go unseen there. Saved and read again, it must give back the same
// document, every value the file stores and every value derived from them,
// and save to the same file.
//
// Saving and loading make the file's folder the current one, as they do in
// the program; the folder the run started in is made current again after
// each, so that relative corpus and artifact folders stay where they were.

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"
#include "support/DocumentFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Harness {
    Harness()
    {
        SetMessageSink([this](MessageKind, const QString &) { ++errorBoxes; });
    }
    const QString startFolder = QDir::currentPath();
    QTemporaryDir folder;
    pugi::xml_document *const dom = new pugi::xml_document;  // the document's, still reachable here
    TSpecification document{std::unique_ptr<pugi::xml_document>(dom)};
    int errorBoxes = 0;

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }

    bool load(const QString &fileName)
    {
        const bool loaded = document.LoadFromFile(fileName, TCalculationOptions());
        QDir::setCurrent(startFolder);
        return loaded;
    }
    bool save(const QString &fileName)
    {
        const bool saved = document.SaveToFile(fileName);
        QDir::setCurrent(startFolder);
        return saved;
    }
    // Every element written anew by the writer, none taken from a file.
    QByteArray writtenFromFields()
    {
        document.XML_SaveData();
        return SaveXmlText(*dom);
    }
};

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

QByteArray shown(const QString &line)
{
    return line.toLocal8Bit();
}

QByteArray shown(const QByteArray &line)
{
    return line;
}

// The first line in which the two differ, shown before the abort.
template <class Line>
void checkSame(const QList<Line> &expected, const QList<Line> &actual, const char *what)
{
    if (expected == actual)
        return;
    qsizetype line = 0;
    while (line < expected.size() && line < actual.size() && expected[line] == actual[line])
        ++line;
    const auto lineOf = [line](const QList<Line> &lines) {
        return line < lines.size() ? shown(lines[line]) : QByteArrayLiteral("(none)");
    };
    std::fprintf(stderr, "line %lld\n  was: %s\n  now: %s\n", static_cast<long long>(line),
                 lineOf(expected).constData(), lineOf(actual).constData());
    check(false, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Harness harness;
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        QByteArray compressed;
        CompressStream(bytes, compressed);
        bytes = compressed;
    }
    const QString input = harness.path("input.tvk");
    check(fixtures::WriteFile(input, bytes), "input written");

    harness.errorBoxes = 0;
    if (!harness.load(input)) {
        check(harness.errorBoxes == 1, "one error box for a failed load");
        check(harness.document.GlobalPositionsCount() == 0 && harness.document.Marks_GetCount() == 0,
              "empty after a failed load");
        return 0;
    }
    check(harness.errorBoxes == 0, "no box for a good load");
    const QStringList loaded = fixtures::EveryValue(harness.document);
    const QByteArray written = harness.writtenFromFields();

    const QString saved = harness.path("saved.tvk");
    check(harness.save(saved), "loaded document saves");
    const QByteArray file = fixtures::ReadFile(saved);
    checkSame(written.split('\n'), fixtures::InflatedFile(saved).split('\n'),
              "the save is the writer's text of the fields");
    check(harness.load(saved) && harness.errorBoxes == 0, "saved document loads");
    checkSame(loaded, fixtures::EveryValue(harness.document), "the saved document reads back as the one loaded");

    check(harness.save(saved), "document read back saves");
    check(fixtures::ReadFile(saved) == file, "the document read back saves to the file it was read from");
    return 0;
}
