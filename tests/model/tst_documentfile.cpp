/*
 * Tests the saving and loading of a TSpecification document file, stored as compressed XML that
 * helpers write and inflate. Round trips compare every stored field before and after a save and
 * reload. Hand-written XML pins down the reading rules: numeric limits and 15-digit rounding,
 * trimmed blanks, kind mapping, foreign tag names and declarations. Damaged files must leave an
 * empty document with one error message. Failed saves, caused by an unwritable folder, a full disk
 * or a file-size limit, must keep the old file and leave no extra file. The remaining tests cover
 * the recent folder, the current directory and the logged reasons. init gives each test a fresh
 * temporary folder.
 */
#include "model/Settings.h"
#include "model/XmlValues.h"
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"
#include "support/StatusReceiver.h"

#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <optional>

using namespace fixtures;

namespace {

// These are the exact user-facing error texts, compared verbatim against the recorded messages and
// the log.
const QString SaveFailed = QStringLiteral("Возникла ошибка при сохранении файла! Файл не сохранен.");
const QString LoadFailed = QStringLiteral("Возникла ошибка при загрузке файла! Файл поврежден!");

// Opens a minimal valid file with Info and Parameters; Specification is left open for callers to
// append Positions, Marks and the closing tag.
const QByteArray Header = "<Specification><Info><FileID value=\"ID\"/><TVKFileVersion value=\"1.4\"/></Info>"
                          "<Parameters><Weld ratio=\"0.01\"/><Heavier ratio=\"1\"/></Parameters>";
// A rolled section record. CurvedUnused is an all-zero bent record, because the writer always
// emits both sub-records (see writerText).
const QByteArray UsualL50 = "<Usual name=\"L50x5\" gost=\"ГОСТ 8509-93\" kind=\"1\" weight=\"3.77\" steel_name=\"C245\" "
                            "steel_info=\"\"/>";
const QByteArray CurvedUnused = "<Curved public_name=\"\" private_name=\"\" gost=\"\" kind=\"0\" "
                                "is_equal_regiments=\"True\" thickness=\"0\" width1=\"0\" width2=\"0\" height=\"0\" "
                                "note=\"\" radius=\"0\" weight=\"0\" steel_name=\"\" steel_info=\"\" "
                                "weight_list_metal=\"7.85\"/>";

// extra is spliced into the Position start tag as further attributes, such as " area_real=\"0\"".
QByteArray RolledPosition(const QByteArray &name, const QByteArray &extra = QByteArray())
{
    return "<Position name=\"" + name + "\" width=\"0\" length=\"1000\"" + extra + "><Profile is_curved=\"False\">"
           + UsualL50 + CurvedUnused + "</Profile></Position>";
}

// Makes a folder unwritable for this process, also for root (immutable
// flag), and undoes it at the end.
class UnwritableFolder {
public:
    // A non-root user just loses the write bit. Root ignores permission bits, so the folder is
    // made immutable through the file-system flags ioctl instead, which works only where the file
    // system supports that flag.
    explicit UnwritableFolder(const QString &path)
        : folder(path)
    {
        if (::geteuid() != 0) {
            made = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        // made stays false if the folder cannot be opened or either ioctl fails, and the test then
        // skips.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            made = immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // The destructor undoes whichever method was used, so the temporary folder can be deleted
    // afterwards.
    ~UnwritableFolder()
    {
        if (!immutable) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return;
        }
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    bool made = false;

private:
    QString folder;
    bool immutable = false;
};

// A 64 KiB memory file system, filled to the last byte.
class FullDisk {
public:
    // Mounting needs privilege; without it mounted stays false and the test skips. The tmpfs
    // covers the temporary folder, so files written there land in 64 KiB.
    FullDisk()
    {
        mounted = ::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    // The unmount runs in the destructor body, before the members are destroyed, so QTemporaryDir
    // removes the underlying empty folder afterwards. MNT_DETACH lets the unmount go through even
    // if something is still open.
    ~FullDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Writes 512-byte blocks until a write or flush falls short; flushing each block makes the
    // failure happen on the disk and not in QFile's buffer. The filler file stays, which
    // verifySaveFailed allows.
    void fill()
    {
        QFile filler(folder.filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    QTemporaryDir folder;
    bool mounted = false;
};

// Lowers the file size limit, so that a longer write fails as on a full disk.
class FileSizeLimit {
public:
    // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails instead. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored before the handler, so no write can hit the lowered limit while the
    // signal is handled again.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

}  // namespace

// init runs before every test function, so each test gets its own empty folder.
class DocumentFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void roundTrip_data();
    void roundTrip();
    void loadedDocumentIsCalculatedWithTheDocumentRatio();
    void writerText();
    void blanksAtTheEnds();
    void amountsReadAsTheyAreSaved_data();
    void amountsReadAsTheyAreSaved();
    void largestAmountIsSavedSoThatItOpens();
    void realAreaHeldAtTheNominalReadsBackWithinIt();
    void absentOptionalAttributes();
    void kindsAndWidths_data();
    void kindsAndWidths();
    void declarationCommentsAndTagNames();
    void emptyRowCountIsKeptInItsRange_data();
    void emptyRowCountIsKeptInItsRange();
    void damagedFileLeavesAnEmptyDocument_data();
    void damagedFileLeavesAnEmptyDocument();
    void saveRemembersTheFolder_data();
    void saveRemembersTheFolder();
    void saveReplacesTheOldFile();
    void saveIntoAnUnwritableFolder();
    void saveOntoAFullDisk();
    void saveFailingPartWay();
    void failureReasonsAreLogged();

private:
    QString path(const QString &name) const { return folder->filePath(name); }
    // Saves, then loads into a fresh document.
    std::unique_ptr<TSpecification> reloaded(TSpecification &document);
    // A fresh document loaded from a file of this XML text; nullptr when it does not load.
    std::unique_ptr<TSpecification> loadedFrom(const QByteArray &xml);
    void verifyEmptyAfterFailure(const TSpecification &document, const MessageRecorder &recorder,
                                 const QString &text);
    // The save fails, leaves the old file and nothing else; with a limit, the
    // process may write files of that size only while it saves.
    void verifySaveFailed(TSpecification &document, const QString &fileName, const QByteArray &oldBytes,
                          rlim_t fileSizeLimit = RLIM_INFINITY);

    // A pointer, so init can replace the folder; replacing it deletes the previous test's folder.
    std::unique_ptr<QTemporaryDir> folder;
};

void DocumentFileTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
}

// Always uses doc.tvk, so a test can load that file again after calling this. It returns nullptr
// if either the save or the load fails.
std::unique_ptr<TSpecification> DocumentFileTest::reloaded(TSpecification &document)
{
    const QString fileName = path(QStringLiteral("doc.tvk"));
    if (!document.SaveToFile(fileName))
        return nullptr;
    auto loaded = NewDocument();
    return loaded->LoadFromFile(fileName, TCalculationOptions()) ? std::move(loaded) : nullptr;
}

std::unique_ptr<TSpecification> DocumentFileTest::loadedFrom(const QByteArray &xml)
{
    const QString fileName = path(QStringLiteral("written.tvk"));
    auto document = NewDocument();
    // The XML is compressed as the document writer would, which lets the reader be tested on text
    // the writer never produces. No load is tried if the write fails.
    const bool loaded = WriteCompressed(fileName, xml) && document->LoadFromFile(fileName, TCalculationOptions());
    return loaded ? std::move(document) : nullptr;
}

void DocumentFileTest::verifyEmptyAfterFailure(const TSpecification &document, const MessageRecorder &recorder,
                                               const QString &text)
{
    // Exactly one error message is expected. The document must then hold no positions or marks,
    // empty drawing texts, and ratios 0.01 and 1.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].kind, MessageKind::Error);
    QCOMPARE(recorder.messages[0].text, text);
    QCOMPARE(document.GlobalPositionsCount(), 0);
    QCOMPARE(document.Marks_GetCount(), 0);
    QVERIFY(document.DrawingNumber().isEmpty() && document.DrawingNote().isEmpty());
    QCOMPARE(document.CommonWeldRatio(), 0.01);
    QCOMPARE(document.GetHeavierRatio(), 1.0);
}

void DocumentFileTest::verifySaveFailed(TSpecification &document, const QString &fileName, const QByteArray &oldBytes,
                                        rlim_t fileSizeLimit)
{
    // Kept to show that a failed save leaves the remembered folder alone.
    const QString folderBefore = RecentWorkDirectory;
    MessageRecorder recorder;
    bool saved = false;
    {
        // The optional scopes the limit to SaveToFile alone, and the inner block restores it
        // before the checks read the file back.
        std::optional<FileSizeLimit> limit;
        if (fileSizeLimit != RLIM_INFINITY)
            limit.emplace(fileSizeLimit);
        saved = document.SaveToFile(fileName);
    }
    QVERIFY(!saved);
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].kind, MessageKind::Error);
    QCOMPARE(recorder.messages[0].text, SaveFailed);
    // The old file is byte for byte intact, so the save never overwrote it part way.
    QCOMPARE(ReadFile(fileName), oldBytes);
    QCOMPARE(RecentWorkDirectory, folderBefore);
    // Hidden files are listed too, so a dot-named temporary file left behind would also fail the
    // check; only the target and FullDisk's filler may remain.
    const QStringList left = QDir(QFileInfo(fileName).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(name == QFileInfo(fileName).fileName() || name == QLatin1String("filler"), qPrintable(name));
}

void DocumentFileTest::roundTrip_data()
{
    // content picks the fill in roundTrip; 0 leaves the new document empty.
    QTest::addColumn<int>("content");
    QTest::newRow("empty document") << 0;
    QTest::newRow("every section kind, bent sections, marks") << 1;
    QTest::newRow("texts with markup and Unicode") << 2;
    QTest::newRow("amounts at the edges of their forms") << 3;
}

void DocumentFileTest::roundTrip()
{
    QFETCH(int, content);
    auto document = NewDocument();
    if (content == 1) {
        FillDocument(*document);
        // Every kind from 0 to PieceItem gets one position, named "К" plus its number, for example
        // "К3" with 4.5 per metre and length 300. Kind 0 gets length 0, and the sheet kind is made
        // with MakeSheet.
        for (quint8 kind = 0; kind <= ProfileKind::PieceItem; ++kind)
            AddCalculated(*document, kind == ProfileKind::Sheet
                              ? MakeSheet(QStringLiteral("К%1").arg(kind), 300, 200, 0.07)
                              : MakeUsual(QStringLiteral("К%1").arg(kind), kind, 1.5 + kind, 100.0 * kind));
        auto oneFlange = MakeBent(QStringLiteral("Г1"), ProfileKind::BentOneFlange, 2.5, 900);
        oneFlange->Profile.Usual = document->GetGlobalPosition(1)->Profile.Usual;  // both sub-records are stored
        AddCalculated(*document, std::move(oneFlange));
    } else if (content == 2) {
        // The string mixes XML special characters, Cyrillic, Latin-1, a character outside the
        // 16-bit range (a surrogate pair in QString), a tab and '|'.
        const QString odd = QStringLiteral("<&>\"' Ж ü 𝄞\t|");
        document->SetUniqueFileID(odd);
        document->SetDrawingNumber(odd);
        document->SetDrawingNote(QStringLiteral("строка 1\nстрока 2"));
        auto p = MakeUsual(odd, 1, 1, 1000, 0, odd);
        p->Note = QStringLiteral("примечание|<b>&amp;</b>");
        p->Profile.Usual.Steel = {odd, odd};
        p->Profile.Curved.Note = odd;
        AddCalculated(*document, std::move(p));
        PMark mark = NewMark(*document, odd, 1, {{odd, 1, 0, 0, false}});
        mark->Note = odd;
        mark->Description = QStringLiteral("описание\r\nв две строки");
        mark->SetPseudoMarkCountList(odd);
    } else if (content == 3) {
        // Tiny negative weld ratio, zero heavier ratio, sheets with dimensions near and far past
        // the usual sizes, and a 15-digit length.
        document->SetCommonWeldRatio(-0.0000005);
        document->SetHeavierRatio(0);
        AddCalculated(*document, MakeSheet(QStringLiteral("1"), 0.0000015, 0.00002, 0.0001));
        AddCalculated(*document, MakeSheet(QStringLiteral("2"), 123456789.012345, 1e20, 5e-6));
        AddCalculated(*document, MakeUsual(QStringLiteral("3"), 1, 7.85, 999999999999999));
        // Counts at the 32-bit signed minimum and maximum.
        NewMark(*document, QStringLiteral("М"), 1,
                {{QStringLiteral("1"), -2147483647 - 1, 2147483647, 0, false}, {QStringLiteral("2"), 0, 0, 0, false}});
    }
    document->Calculate(TCalculationOptions());  // what the calculation itself clears is not the file's doing
    // The stored fields are compared as text before and after, so any field the file loses or
    // changes shows up by name.
    const QStringList before = StoredFields(*document);
    auto loaded = reloaded(*document);
    QVERIFY(loaded);
    QCOMPARE(StoredFields(*loaded), before);
}

void DocumentFileTest::loadedDocumentIsCalculatedWithTheDocumentRatio()
{
    auto document = NewDocument();
    FillDocument(*document);
    document->Marks_GetMarkByIndex(1)->SetWeldRatio(0.5);  // a mark's own ratio is not stored
    document->Marks_GetMarkByIndex(1)->SetIsHidden(true);
    document->Calculate(TCalculationOptions());
    const double total = document->CommonWeight();
    auto loaded = reloaded(*document);
    QVERIFY(loaded);
    for (int i = 1; i <= loaded->Marks_GetCount(); ++i) {
        // Every mark reads back with the document's common ratio, 0.025, and none comes back
        // hidden.
        QCOMPARE(loaded->Marks_GetMarkByIndex(i)->WeldRatio(), 0.025);
        QVERIFY(!loaded->Marks_GetMarkByIndex(i)->IsHidden());
    }
    QVERIFY(loaded->CommonWeight() > total);  // the hidden mark counts again
    QCOMPARE(loaded->GetGlobalPosition(1)->Weight, 5.0);  // 3.77 kg/m × 1.25 m × 1.15, rounded
    // A successful load records its folder and makes it the current directory. currentPath
    // resolves links, hence the canonicalPath comparison.
    QCOMPARE(RecentWorkDirectory, folder->path());
    QCOMPARE(QDir::currentPath(), QDir(folder->path()).canonicalPath());
    // The calculation that ends a load takes the options given.
    QVERIFY(loaded->LoadFromFile(path(QStringLiteral("doc.tvk")), {.RoundingType = TRoundingType(1)}));
    // The same position reads 4.7 instead of 5.0 once the load is given rounding type 1.
    QCOMPARE(loaded->GetGlobalPosition(1)->Weight, 4.7);
    // Type 1 is TRoundingType::None, and the document keeps the options it was loaded with.
    QCOMPARE(loaded->CalculationOptions().RoundingType, TRoundingType::None);
}

void DocumentFileTest::writerText()
{
    auto document = NewDocument();
    document->SetUniqueFileID(QStringLiteral("ID"));
    // The arguments are length 500, width 200 and a real area of 5e-7, which is written as "0"
    // below.
    AddCalculated(*document, MakeSheet(QStringLiteral("1"), 500, 200, 0.0000005));
    document->GetGlobalPosition(1)->Note = QStringLiteral(" лист ");
    NewMark(*document, QStringLiteral("М1"), 1, {{QStringLiteral("1"), 2, 0, 0, false}});
    const QString fileName = path(QStringLiteral("text.tvk"));
    QVERIFY(document->SaveToFile(fileName));
    // The writer's exact form: tab indentation, a space before "/>", True/False booleans, the note
    // trimmed to "лист", and the mark's defaults, with weld presence and inverse enumeration true
    // and one empty row.
    const QByteArray expected =
        "<Specification>\n"
        "\t<Info>\n"
        "\t\t<FileID value=\"ID\" />\n"
        "\t\t<TVKFileVersion value=\"1.4\" />\n"
        "\t</Info>\n"
        "\t<Parameters>\n"
        "\t\t<Weld ratio=\"0.01\" />\n"
        "\t\t<Heavier ratio=\"1\" />\n"
        "\t</Parameters>\n"
        "\t<Sheets>\n"
        "\t\t<Drawing number=\"\" note=\"\" />\n"
        "\t</Sheets>\n"
        "\t<Positions>\n"
        "\t\t<Position name=\"1\" width=\"200\" length=\"500\" area_real=\"0\">\n"
        "\t\t\t<Note>лист</Note>\n"
        "\t\t\t<Profile is_curved=\"False\">\n"
        "\t\t\t\t<Usual name=\"-10\" gost=\"ГОСТ 8509-93\" kind=\"6\" weight=\"78.5\" steel_name=\"C245\" "
        "steel_info=\"ГОСТ 27772-88\" />\n"
        "\t\t\t\t<Curved public_name=\"\" private_name=\"\" gost=\"\" kind=\"0\" is_equal_regiments=\"True\" "
        "thickness=\"0\" width1=\"0\" width2=\"0\" height=\"0\" note=\"\" radius=\"0\" weight=\"0\" steel_name=\"\" "
        "steel_info=\"\" weight_list_metal=\"7.85\" />\n"
        "\t\t\t</Profile>\n"
        "\t\t</Position>\n"
        "\t</Positions>\n"
        "\t<Marks>\n"
        "\t\t<Mark name=\"М1\" count=\"1\" weld_presence=\"True\" enumeration_mark_name=\"\" "
        "enumeration_is_inverse=\"True\" empty_mark_positions_count=\"1\" pseudo_mark_count_list=\"\" note=\"\" "
        "description=\"\" forced_unrounded=\"False\">\n"
        "\t\t\t<Position name=\"1\" count_t=\"2\" count_n=\"0\" is_enumerated=\"False\" />\n"
        "\t\t</Mark>\n"
        "\t</Marks>\n"
        "</Specification>\n";
    QCOMPARE(QString::fromUtf8(InflatedFile(fileName)), QString::fromUtf8(expected));
}

void DocumentFileTest::blanksAtTheEnds()
{
    auto document = NewDocument();
    // Blanks, tab included, are trimmed at both ends of position names, notes, mark names and mark
    // position names.
    PPosition p = AddCalculated(*document, MakeUsual(QStringLiteral(" 1 "), 1, 1, 1000));
    p->Note = QStringLiteral("  примечание\t ");
    NewMark(*document, QStringLiteral(" М1 "), 1, {{QStringLiteral(" 1 "), 1, 0, 0, false}});
    auto loaded = reloaded(*document);
    QVERIFY(loaded);
    QCOMPARE(loaded->GetGlobalPosition(1)->Name, QStringLiteral("1"));
    QCOMPARE(loaded->GetGlobalPosition(1)->Note, QStringLiteral("примечание"));
    QCOMPARE(loaded->Marks_GetMarkByIndex(1)->Name, QStringLiteral("М1"));
    QCOMPARE(loaded->Marks_GetMarkByIndex(1)->GetPositionNameByIndex(1), QStringLiteral("1"));
}

void DocumentFileTest::amountsReadAsTheyAreSaved_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("instead");
    QTest::addColumn<double>("read");
    const QByteArray length = "length=\"1000\"";
    const QByteArray weight = "weight=\"3.77\"";
    const QByteArray weld = "<Weld ratio=\"0.01\"/>";
    const QByteArray heavier = "<Heavier ratio=\"1\"/>";
    // stored is a fragment of the XML built in the test, replaced by instead; read is the value
    // the loaded amount must equal exactly.
    QTest::newRow("a length as written") << length << QByteArray("length=\"2400.5\"") << 2400.5;
    // A negative length reads as 0.
    QTest::newRow("a negative length") << length << QByteArray("length=\"-500\"") << 0.0;
    // Lengths at or below 1e-6 read as 0, the limit itself included.
    QTest::newRow("a length below the lower limit") << length << QByteArray("length=\"5E-7\"") << 0.0;
    QTest::newRow("the lower limit itself") << length << QByteArray("length=\"0.000001\"") << 0.0;
    // Written as the limit, which reads back below it.
    QTest::newRow("just above the lower limit") << length << QByteArray("length=\"1.0000000000000002E-6\"") << 0.0;
    // 18 digits read back as 15 significant digits: 1234.56789012345678 becomes 1234.56789012346.
    QTest::newRow("a length with 18 digits") << length << QByteArray("length=\"1234.56789012345678\"")
                                             << 1234.56789012346;
    // Its 15 digits round up past the largest double.
    QTest::newRow("the largest length") << length << QByteArray("length=\"1.7976931348623157E308\"")
                                        << 1.79769313486231e308;
    QTest::newRow("a weight with 17 digits") << weight << QByteArray("weight=\"3.7712345678901234\"")
                                             << 3.77123456789012;
    // The weld ratio is kept negative and below 1e-6, so the amounts' lower limit does not apply
    // to it.
    QTest::newRow("a negative weld ratio") << weld << QByteArray("<Weld ratio=\"-0.5\"/>") << -0.5;
    QTest::newRow("a weld ratio below the amounts' limit") << weld << QByteArray("<Weld ratio=\"5E-7\"/>") << 5e-7;
    // The heavier ratio is also cut to 15 digits, which leaves exactly 1.
    QTest::newRow("a heavier ratio with 17 digits") << heavier << QByteArray("<Heavier ratio=\"1.0000000000000002\"/>")
                                                    << 1.0;
}

// A document of another program or edited by hand may hold amounts the
// writer does not write: each is read as its saved text reads back, so the
// numbers shown stay what they are through a save and reopen.
void DocumentFileTest::amountsReadAsTheyAreSaved()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, instead);
    QFETCH(double, read);
    QByteArray xml = Header + "<Positions>" + RolledPosition("1") + "</Positions><Marks><Mark name=\"М1\" count=\"2\" "
                     "weld_presence=\"True\" enumeration_mark_name=\"\" enumeration_is_inverse=\"False\" "
                     "empty_mark_positions_count=\"1\" pseudo_mark_count_list=\"\">"
                     "<Position name=\"1\" count_t=\"3\" count_n=\"0\" is_enumerated=\"False\"/></Mark></Marks>"
                     "</Specification>";
    QVERIFY(xml.contains(stored));
    // replace changes xml in place; the containment check above makes sure the row really changes
    // it.
    auto document = loadedFrom(xml.replace(stored, instead));
    QVERIFY(document);
    // Every shown value must survive a save and reopen unchanged, so what was read is already in
    // the writer's form.
    const QStringList shown = EveryValue(*document);
    auto reopened = reloaded(*document);
    QVERIFY(reopened);
    QCOMPARE(EveryValue(*reopened), shown);

    const TPosition *p = document->GetGlobalPosition(1);
    // The amount to check is chosen by which attribute the row replaced.
    const double value = stored.startsWith("length")   ? p->Length
                         : stored.startsWith("weight") ? p->Profile.Usual.Weight
                         : stored.contains("Weld")     ? document->CommonWeldRatio()
                                                       : document->GetHeavierRatio();
    QCOMPARE(Exact(value), Exact(read));
}

// Rounded to 15 digits, the largest double would be written as a number
// past it, which no longer reads: the file would not open again.
void DocumentFileTest::largestAmountIsSavedSoThatItOpens()
{
    auto document = NewDocument();
    // The largest double as a length, and its negative as the heavier ratio.
    AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 1, std::numeric_limits<double>::max()));
    document->SetHeavierRatio(-std::numeric_limits<double>::max());
    auto loaded = reloaded(*document);
    QVERIFY(loaded);
    // It reads back as 1.79769313486231e308, just below the largest double, so at the fifteenth
    // digit it is cut toward zero rather than rounded up.
    QCOMPARE(Exact(loaded->GetGlobalPosition(1)->Length), Exact(1.79769313486231e308));
    QCOMPARE(Exact(loaded->GetHeavierRatio()), Exact(-1.79769313486231e308));
}

// A sheet's real area held at its nominal area as the window holds it
// reads back as it was, at most the nominal area worked out again from the
// width and length read back: the output check passes after a reopen too.
void DocumentFileTest::realAreaHeldAtTheNominalReadsBackWithinIt()
{
    auto document = NewDocument();
    int writtenAbove = 0;
    for (int width = 1; width <= 40; ++width) {
        for (int length = 1; length <= 40; ++length) {
            // Names are width × 100 + length, unique because length stays below 100; width 3 and
            // length 17 give "317". The fractional sizes give nominal areas with many digits.
            PPosition p = AddCalculated(*document, MakeSheet(QString::number(width * 100 + length),
                                                             1000 + length * 0.3, 100 + width * 0.1, 0));
            // Counts the areas whose written text would read back above the nominal area.
            writtenAbove += AmountAsWritten(p->AreaNominal) > p->AreaNominal;
            p->AreaReal = AmountAsWrittenAtMost(p->AreaNominal, p->AreaNominal);
        }
    }
    // Without at least one such case the test would not reach the situation it is about.
    QVERIFY(writtenAbove > 0);
    document->Calculate(TCalculationOptions());
    const QStringList held = EveryValue(*document);
    // The check passes on the held values before the save, and must still pass after the reload.
    QVERIFY(document->Check_Positions());
    auto loaded = reloaded(*document);
    QVERIFY(loaded);
    QCOMPARE(EveryValue(*loaded), held);
    QVERIFY(loaded->Check_Positions());
}

void DocumentFileTest::absentOptionalAttributes()
{
    // Omitted here: Sheets, area_real, Note, both gost attributes, the mark's note, description
    // and forced_unrounded, and the mark's own positions.
    const QByteArray xml = Header + "<Positions>"
                           "<Position name=\"1\" width=\"0\" length=\"1000\"><Profile is_curved=\"False\">"
                           "<Usual name=\"L50x5\" kind=\"1\" weight=\"3.77\" steel_name=\"C245\" steel_info=\"\"/>"
                           "<Curved public_name=\"\" private_name=\"\" kind=\"0\" is_equal_regiments=\"False\" "
                           "thickness=\"0\" width1=\"0\" width2=\"0\" height=\"0\" note=\"\" radius=\"0\" weight=\"0\" "
                           "steel_name=\"\" steel_info=\"\" weight_list_metal=\"0\"/></Profile></Position>"
                           "</Positions><Marks>"
                           "<Mark name=\"М1\" count=\"2\" weld_presence=\"True\" enumeration_mark_name=\"\" "
                           "enumeration_is_inverse=\"True\" empty_mark_positions_count=\"1\" "
                           "pseudo_mark_count_list=\"\"/></Marks></Specification>";
    auto document = loadedFrom(xml);
    QVERIFY(document);
    QVERIFY(document->DrawingNumber().isEmpty() && document->DrawingNote().isEmpty());
    const TPosition *p = document->GetGlobalPosition(1);
    QCOMPARE(p->AreaReal, 0.0);
    QVERIFY(p->Note.isEmpty() && p->Profile.Usual.GOST.isEmpty() && p->Profile.Curved.GOST.isEmpty());
    const TMark *mark = document->Marks_GetMarkByIndex(1);
    QVERIFY(mark->Note.isEmpty() && mark->Description.isEmpty());
    QVERIFY(!mark->ForcedUnrounded());
    // The stored count 2 is kept, not replaced by a default.
    QCOMPARE(mark->Count(), 2u);
}

void DocumentFileTest::kindsAndWidths_data()
{
    QTest::addColumn<QByteArray>("usualKind");
    QTest::addColumn<QByteArray>("curvedKind");
    QTest::addColumn<QByteArray>("isCurved");
    QTest::addColumn<int>("expectedCurvedKind");
    QTest::addColumn<double>("expectedWidth");
    // Bent kinds 1 and 2 read as 11 and 12; other bent kinds are kept as stored.
    QTest::newRow("bent kind 1 reads as 11") << QByteArray("1") << QByteArray("1") << QByteArray("True") << 11 << 0.0;
    QTest::newRow("bent kind 2 reads as 12") << QByteArray("1") << QByteArray("2") << QByteArray("True") << 12 << 0.0;
    QTest::newRow("other bent kinds as read") << QByteArray("1") << QByteArray("7") << QByteArray("True") << 7 << 0.0;
    // Width survives only for a rolled position of kind 6; a bent position over that record, or
    // any other rolled kind, reads width 0.
    QTest::newRow("sheet keeps its width") << QByteArray("6") << QByteArray("0") << QByteArray("False") << 0 << 150.0;
    QTest::newRow("bent over a sheet record loses it") << QByteArray("6") << QByteArray("12") << QByteArray("True")
                                                        << 12 << 0.0;
    QTest::newRow("rolled non-sheet drops it") << QByteArray("1") << QByteArray("0") << QByteArray("False") << 0 << 0.0;
}

void DocumentFileTest::kindsAndWidths()
{
    QFETCH(QByteArray, usualKind);
    QFETCH(QByteArray, curvedKind);
    QFETCH(QByteArray, isCurved);
    QFETCH(int, expectedCurvedKind);
    QFETCH(double, expectedWidth);
    const QByteArray xml = Header + "<Positions><Position name=\"1\" width=\"150\" length=\"1000\"><Profile is_curved=\""
                           + isCurved + "\"><Usual name=\"x\" kind=\"" + usualKind
                           + "\" weight=\"1\" steel_name=\"\" steel_info=\"\"/>"
                             "<Curved public_name=\"гн.\" private_name=\"-4\" kind=\"" + curvedKind
                           + "\" is_equal_regiments=\"1\" thickness=\"4\" width1=\"50\" width2=\"50\" height=\"0\" "
                             "note=\"\" radius=\"0\" weight=\"3\" steel_name=\"\" steel_info=\"\" "
                             "weight_list_metal=\"7.85\"/></Profile></Position></Positions></Specification>";
    auto document = loadedFrom(xml);
    QVERIFY(document);
    QCOMPARE(int(document->GetGlobalPosition(1)->Profile.Curved.Kind), expectedCurvedKind);
    QCOMPARE(document->GetGlobalPosition(1)->Width, expectedWidth);
    // "1" reads as true for is_equal_regiments.
    QVERIFY(document->GetGlobalPosition(1)->Profile.Curved.IsEqualRegiments);
}

void DocumentFileTest::declarationCommentsAndTagNames()
{
    // Starts with a UTF-8 byte order mark and a declaration. It also holds comments, a processing
    // instruction, text between elements and tag names other than the writer's. It uses "0",
    // "TRUE", "false" and "1" as booleans and has no TVKFileVersion, and it still loads.
    const QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                           "<!-- written by hand -->\n<Документ>\n"
                           "<Info><FileID value=\"ID\"/></Info>\n"
                           "<Parameters><Weld ratio=\"0.02\"/><Heavier ratio=\"1\"/></Parameters>\n"
                           "<Positions>text between<!-- c -->"
                           + RolledPosition("2") + "<Item name=\"1\" width=\"0\" length=\"1000\"><Profile is_curved=\"0\">"
                           + UsualL50 + CurvedUnused + "</Profile></Item>"
                           "</Positions>\n<Marks><?pi x?><Any name=\"М1\" count=\"1\" weld_presence=\"TRUE\" "
                           "enumeration_mark_name=\"\" enumeration_is_inverse=\"false\" "
                           "empty_mark_positions_count=\"1\" pseudo_mark_count_list=\"\">"
                           "<!-- c --><X name=\"1\" count_t=\"1\" count_n=\"0\" is_enumerated=\"1\"/></Any>"
                           "</Marks></Документ>";
    auto document = loadedFrom(xml);
    QVERIFY(document);
    QCOMPARE(document->GlobalPositionsCount(), 2);
    QCOMPARE(document->GetGlobalPosition(1)->Name, QStringLiteral("1"));  // in name order whatever the file's order
    QCOMPARE(document->CommonWeldRatio(), 0.02);
    const TMark *mark = document->Marks_GetMarkByIndex(1);
    // weld_presence "TRUE" reads true and enumeration_is_inverse "false" reads false.
    QVERIFY(mark->WeldPresence() && !mark->EnumerationIsInverse());
    QCOMPARE(mark->GetMarkPosition(1)->Count_T, 1);
    // The writer goes back to its own form.
    const QString fileName = path(QStringLiteral("rewritten.tvk"));
    QVERIFY(document->SaveToFile(fileName));
    // The document reloaded from hand-made XML is saved again and starts with the writer's own
    // root tag.
    QVERIFY(InflatedFile(fileName).startsWith("<Specification>\n"));
}

void DocumentFileTest::emptyRowCountIsKeptInItsRange_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("loaded");
    QTest::newRow("none") << QByteArray("0") << 0;
    QTest::newRow("the largest") << QByteArray("50") << 50;
    // Only a damaged or hand-made file holds these; two billion empty rows
    // would stop every table output.
    QTest::newRow("two billion") << QByteArray("2000000000") << 50;
    // Counts are clamped to 0 to 50: two billion reads as 50, and -7 as 0.
    QTest::newRow("negative") << QByteArray("-7") << 0;
}

void DocumentFileTest::emptyRowCountIsKeptInItsRange()
{
    QFETCH(QByteArray, stored);
    const QByteArray xml = "<Specification><Info><FileID value=\"ID\"/></Info>"
                           "<Parameters><Weld ratio=\"0.01\"/><Heavier ratio=\"1\"/></Parameters>"
                           "<Positions/><Marks><Mark name=\"М1\" count=\"1\" weld_presence=\"True\" "
                           "enumeration_mark_name=\"\" enumeration_is_inverse=\"True\" "
                           "empty_mark_positions_count=\""
                           + stored + "\" pseudo_mark_count_list=\"\"/></Marks></Specification>";
    auto document = loadedFrom(xml);
    QVERIFY(document);
    QTEST(int(document->Marks_GetMarkByIndex(1)->EmptyMarkPositionsCount()), "loaded");
}

void DocumentFileTest::damagedFileLeavesAnEmptyDocument_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("compressed");
    // Each row changes a valid file's XML text (or, uncompressed, its bytes).
    QTest::newRow("Weld without ratio") << QByteArray("<Weld ratio=\"0.025\" />") << QByteArray("<Weld />") << true;
    QTest::newRow("no Info") << QByteArray("<Info>") << QByteArray("<Inf>") << true;
    QTest::newRow("bent section without note") << QByteArray(" note=\"разв. 210\"") << QByteArray() << true;
    QTest::newRow("no Profile") << QByteArray("<Profile ") << QByteArray("<Profil ") << true;
    // kind 268 does not fit in a byte.
    QTest::newRow("kind above 255") << QByteArray("kind=\"12\"") << QByteArray("kind=\"268\"") << true;
    QTest::newRow("negative count") << QByteArray("count=\"3\"") << QByteArray("count=\"-3\"") << true;
    // 4294967295 is the largest unsigned 32-bit count and is accepted in the good file; one more
    // fails.
    QTest::newRow("count beyond 32 bits") << QByteArray("count=\"4294967295\"") << QByteArray("count=\"4294967296\"")
                                          << true;
    QTest::newRow("count_t beyond 32 bits") << QByteArray("count_t=\"2\"") << QByteArray("count_t=\"9999999999\"")
                                            << true;
    // nan, inf and 1e400 are all rejected, although each could parse as a double.
    QTest::newRow("length nan") << QByteArray("length=\"1250\"") << QByteArray("length=\"nan\"") << true;
    QTest::newRow("weight inf") << QByteArray("weight=\"3.77\"") << QByteArray("weight=\"inf\"") << true;
    QTest::newRow("huge amount") << QByteArray("length=\"1250\"") << QByteArray("length=\"1e400\"") << true;
    // A comma decimal is rejected rather than read as part of the number.
    QTest::newRow("comma decimal") << QByteArray("weight=\"3.77\"") << QByteArray("weight=\"3,77\"") << true;
    // "yes" is rejected, though True, TRUE, false and 1 are read elsewhere.
    QTest::newRow("text boolean") << QByteArray("is_equal_regiments=\"True\"")
                                  << QByteArray("is_equal_regiments=\"yes\"") << true;
    QTest::newRow("unclosed element") << QByteArray("</Marks>") << QByteArray() << true;
    QTest::newRow("not XML") << QByteArray("<Specification>") << QByteArray("\x01\x02") << true;
    // Writes the inflated XML without compressing it, so the file is not zlib data at all.
    QTest::newRow("not zlib") << QByteArray() << QByteArray() << false;
}

void DocumentFileTest::damagedFileLeavesAnEmptyDocument()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, compressed);
    const QString good = path(QStringLiteral("good.tvk"));
    const QString damaged = path(QStringLiteral("damaged.tvk"));
    auto document = NewDocument();
    FillDocument(*document);
    QVERIFY(document->SaveToFile(good));
    QByteArray xml = InflatedFile(good);
    if (compressed) {
        QVERIFY2(xml.contains(from), from.constData());
        QVERIFY(WriteCompressed(damaged, xml.replace(from, to)));
    } else {
        QVERIFY(WriteFile(damaged, xml));
    }

    document->SetUniqueFileID(QStringLiteral("BEFORE"));
    // A different remembered folder beforehand shows that the failed load leaves it alone.
    const QString folderBefore = RecentWorkDirectory = QStringLiteral("/elsewhere");
    MessageRecorder recorder;
    QVERIFY(!document->LoadFromFile(damaged, TCalculationOptions()));
    verifyEmptyAfterFailure(*document, recorder, LoadFailed);
    QCOMPARE(RecentWorkDirectory, folderBefore);
    // The file ID set before the load survives, though everything checked in
    // verifyEmptyAfterFailure is cleared.
    QCOMPARE(document->GetUniqueFileID(), QStringLiteral("BEFORE"));
}

void DocumentFileTest::saveRemembersTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("document") << "doc.tvk" << true;
    // A name ending in .autosave, or .autosave with a numeric suffix, is saved but changes neither
    // the remembered folder nor the current directory.
    QTest::newRow("autosave copy") << "doc.tvk.autosave" << false;
    QTest::newRow("autosave copy with a suffix") << "doc.tvk.autosave.1" << false;
}

void DocumentFileTest::saveRemembersTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, remembered);
    const QString before = QDir::currentPath();
    RecentWorkDirectory = QStringLiteral("/elsewhere");
    auto document = NewDocument();
    QVERIFY(QDir().mkpath(path(QStringLiteral("sub"))));
    QVERIFY(document->SaveToFile(path(QStringLiteral("sub/")) + name));
    QVERIFY(!InflatedFile(path(QStringLiteral("sub/")) + name).isEmpty());
    QCOMPARE(RecentWorkDirectory, remembered ? path(QStringLiteral("sub")) : QStringLiteral("/elsewhere"));
    QCOMPARE(QDir::currentPath(), remembered ? QDir(path(QStringLiteral("sub"))).canonicalPath() : before);
    // A remembered save changes the current directory, so it is restored for the tests that
    // follow.
    QDir::setCurrent(before);
}

void DocumentFileTest::saveReplacesTheOldFile()
{
    const QString fileName = path(QStringLiteral("doc.tvk"));
    // A 100000-byte junk file, larger than the new document, must be fully replaced.
    QVERIFY(WriteFile(fileName, QByteArray(100000, 'x')));
    auto document = NewDocument();
    document->SetDrawingNumber(QStringLiteral("новый"));
    QVERIFY(document->SaveToFile(fileName));
    QVERIFY(InflatedFile(fileName).contains("новый"));
    // No temporary or backup file may remain next to the saved one.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("doc.tvk")});
}

void DocumentFileTest::saveIntoAnUnwritableFolder()
{
    const QString fileName = path(QStringLiteral("doc.tvk"));
    const QByteArray oldBytes = "old document";
    QVERIFY(WriteFile(fileName, oldBytes));
    auto document = NewDocument();
    FillDocument(*document);
    // The folder is made unwritable only after the old file is written into it.
    UnwritableFolder unwritable(folder->path());
    if (!unwritable.made)
        QSKIP("this file system cannot make a folder unwritable for this user");
    verifySaveFailed(*document, fileName, oldBytes);
}

void DocumentFileTest::saveOntoAFullDisk()
{
    FullDisk disk;
    if (!disk.mounted)
        QSKIP("no right to mount a small memory file system here");
    const QString fileName = disk.folder.filePath(QStringLiteral("doc.tvk"));
    const QByteArray oldBytes = "old document";
    // The old file is written before the fill, so it exists and the filler takes every byte left.
    QVERIFY(WriteFile(fileName, oldBytes));
    disk.fill();
    auto document = NewDocument();
    FillDocument(*document);
    verifySaveFailed(*document, fileName, oldBytes);
}

void DocumentFileTest::saveFailingPartWay()
{
    const QString fileName = path(QStringLiteral("doc.tvk"));
    const QByteArray oldBytes = "old document";
    QVERIFY(WriteFile(fileName, oldBytes));
    auto document = NewDocument();
    FillDocument(*document);
    // 64 bytes holds the 12-byte old file but not the new document, so the save fails part way
    // through writing.
    verifySaveFailed(*document, fileName, oldBytes, 64);
}

void DocumentFileTest::failureReasonsAreLogged()
{
    StatusReceiver receiver;
    // The log goes to the receiver while RequestRunning is set; both are reset afterwards.
    SetLogWindow(&receiver);
    RequestRunning = true;
    auto document = NewDocument();
    {
        // The recorder's scope covers three failing calls: a missing file, a kind of 300, and a
        // folder that does not exist.
        MessageRecorder recorder;
        document->LoadFromFile(path(QStringLiteral("missing.tvk")), TCalculationOptions());
        const QString badKind = path(QStringLiteral("kind.tvk"));
        WriteCompressed(badKind, Header + "<Positions>" + RolledPosition("1").replace("kind=\"1\"", "kind=\"300\"")
                                     + "</Positions></Specification>");
        document->LoadFromFile(badKind, TCalculationOptions());
        document->SaveToFile(path(QStringLiteral("no/such/folder/doc.tvk")));
    }
    // The log texts reach the receiver as posted events, which are delivered here before they are
    // read.
    QCoreApplication::sendPostedEvents(&receiver);
    RequestRunning = false;
    SetLogWindow(nullptr);
    const QString log = receiver.texts.join(QLatin1Char('\n'));
    QVERIFY2(log.contains(QStringLiteral("missing.tvk не загружен: ")), qPrintable(log));
    // The log names both the rejected value "300" and the attribute kind.
    QVERIFY2(log.contains(QLatin1String("\"300\"")) && log.contains(QLatin1String("kind")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("doc.tvk не сохранен: ")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("ОШИБКА! ") + SaveFailed), qPrintable(log));
}

QTEST_GUILESS_MAIN(DocumentFileTest)
#include "tst_documentfile.moc"
