// Loads arbitrary bytes as a document file. The first byte chooses what the
// rest is: even, XML text that is compressed here first (so that the input
// reaches the reader past the zlib checksum); odd, the file as it is.
// A load must end in a document or in one error box with an empty document;
// a loaded document must save and load again to the file it saved.

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"

#include <QFile>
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
    QTemporaryDir folder;
    TSpecification document{std::make_unique<pugi::xml_document>()};
    int errorBoxes = 0;

    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
};

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool WriterTrimsNames(const TSpecification &document)
{
    for (int i = 1; i <= document.Marks_GetCount(); ++i) {
        const TMark *mark = document.Marks_GetMarkByIndex(i);
        if (TrimControls(mark->Name) != mark->Name)
            return true;
        for (const auto &markPosition : mark->PositionsList()) {
            if (TrimControls(markPosition->Name) != markPosition->Name)
                return true;
        }
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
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
    {
        QFile file(input);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
              "input written");
    }

    harness.errorBoxes = 0;
    if (!harness.document.LoadFromFile(input, TCalculationOptions())) {
        check(harness.errorBoxes == 1, "one error box for a failed load");
        check(harness.document.GlobalPositionsCount() == 0 && harness.document.Marks_GetCount() == 0,
              "empty after a failed load");
        return 0;
    }
    check(harness.errorBoxes == 0, "no box for a good load");
    // The writer trims the names of marks and mark positions, which reading
    // keeps as they are: read again, such names may name other records, and
    // only the file saved after that reads back to itself.
    const bool namesTrimmed = WriterTrimsNames(harness.document);
    const QString saved = harness.path("saved.tvk");
    const auto saveAndLoad = [&saved] {
        check(harness.document.SaveToFile(saved), "loaded document saves");
        const QByteArray bytes = readAll(saved);
        check(harness.document.LoadFromFile(saved, TCalculationOptions()) && harness.errorBoxes == 0,
              "saved document loads");
        return bytes;
    };
    QByteArray file = saveAndLoad();
    if (namesTrimmed)
        file = saveAndLoad();
    check(saveAndLoad() == file, "a saved document reads back to the file it was saved to");
    return 0;
}
