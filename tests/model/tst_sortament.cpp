#include "model/Sortament.h"
#include "platform/Registry.h"
#include "support/FileSizeLimit.h"
#include "support/MessageRecorder.h"
#include "support/ReferenceFiles.h"

#include <QtTest>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Names the program folder of a start of the program that the test runs in a
// process of its own.
const char StartVariable[] = "TERVALIN_TEST_CATALOGUE_START";

// Where such a start is killed while it reads the catalogue: at the first
// write that takes a file past so many bytes ("write:N"), or as it renames a
// file ("rename"). Unset: it is not.
const char DeathVariable[] = "TERVALIN_TEST_CATALOGUE_DEATH";
// The exit status of a start that cannot be killed where it was asked.
constexpr int CannotDie = 3;

// The process ends at its first rename, as a kill at that moment would end it.
bool dieAtRename()
{
    std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : {
#ifdef SYS_rename
             long(SYS_rename),
#endif
             long(SYS_renameat), long(SYS_renameat2)}) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

bool prepareDeath(const QString &death)
{
    if (death.startsWith(QLatin1String("write:"))) {
        FileSizeLimit::killAt(death.mid(6).toULongLong());
        return true;
    }
    return death.isEmpty() || (death == QLatin1String("rename") && dieAtRename());
}

// A start of the program as far as its catalogue, in the program folder that
// StartVariable names. It says it is ready, then waits for the file "go", so
// that all starts read the catalogue at once. Succeeds when it read the whole
// catalogue and showed no box.
int startOnce(const QString &programFolder)
{
    InitFolders(programFolder);
    QStringList boxes;
    SetMessageSink([&boxes](MessageKind, const QString &text) { boxes.append(text); });
    fixtures::WriteFile(programFolder + "/ready-" + QString::number(QCoreApplication::applicationPid()), {});
    while (!QFileInfo::exists(programFolder + "/go"))
        QThread::usleep(100);
    if (!prepareDeath(qEnvironmentVariable(DeathVariable)))
        return CannotDie;
    const qsizetype groups = LoadSortamentFile().size();
    for (const QString &box : std::as_const(boxes))
        std::fprintf(stderr, "box: %s\n", qPrintable(box));
    return groups == 2 && boxes.isEmpty() ? 0 : 1;
}

// A user's damaged catalogue and a good shipped one, for the swaps cut
// short: sizes apart, so that a file size can let the one through and not
// the other.
struct SwapFolders : ReferenceFolders {
    static constexpr qsizetype DamagedSize = 2000;
    const QByteArray damaged = QByteArray(DamagedSize, 'x');
    const QByteArray shipped = shippedCatalogue();

    static QByteArray shippedCatalogue()
    {
        QByteArray noise(3 * DamagedSize, Qt::Uninitialized);
        for (char &byte : noise)
            byte = char(QRandomGenerator::global()->bounded(256));
        QByteArray xml = sampleCatalogue();
        xml.replace("<!-- comments", "<!-- " + noise.toHex() + " comments");
        return packed(xml);
    }

    bool written() const
    {
        return shipped.size() > damaged.size() && writeShipped("Sortament.dat", shipped)
            && writeUser("Sortament.dat", damaged)
            && platform::writeRegistryInteger("SortamentVersion", CurrentSortamentVersion);
    }
};

}  // namespace

class SortamentTest : public QObject {
    Q_OBJECT

    static QString missingText()
    {
        return QStringLiteral("Файл каталога сортамента \"Sortament.dat\" не найден в \"%1\"!\r\n\r\n"
                              "Каталог сортамента будет недоступен.")
            .arg(UserDataFolder);
    }
    static QString damagedText(const QString &path)
    {
        return QStringLiteral("Файл каталога сортамента \"%1\" поврежден!\r\n\r\n"
                              "Каталог сортамента будет недоступен.")
            .arg(path);
    }

    static QString logText()
    {
        return QString::fromUtf8(fixtures::ReadFile(LogFileName));
    }

    static QStringList userFiles()
    {
        return QDir(UserDataFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void extractGost_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gost");
        QTest::newRow("none") << "Уголок" << "";
        QTest::newRow("one mark") << "Уголок |ГОСТ 8509-93" << "";
        QTest::newRow("two marks") << "Швеллер |ГОСТ 8240-97| горячекатаный" << "ГОСТ 8240-97";
        QTest::newRow("three marks") << "|А|Б|В" << "А";
        QTest::newRow("empty between") << "Лист || тонкий" << "";
    }

    void extractGost()
    {
        QFETCH(QString, name);
        QFETCH(QString, gost);
        QCOMPARE(ExtractGOST(name), gost);
    }

    void catalogueIsReadInDocumentOrder()
    {
        TSortamentCatalogue catalogue;
        QVERIFY(ParseSortament(ReferenceFolders::sampleCatalogue(), catalogue));
        QCOMPARE(catalogue.size(), 2);
        const TSortamentGroup &angles = catalogue.at(0);
        QCOMPARE(angles.Name, QStringLiteral("Уголки"));
        QCOMPARE(angles.Items.size(), 3);
        QCOMPARE(angles.Items.at(0).Name, QStringLiteral("Уголок равнополочный ГОСТ 8509-93"));
        QCOMPARE(angles.Items.at(0).Kind, quint8(1));
        QCOMPARE(angles.Items.at(0).Sortament.GOST, QStringLiteral("ГОСТ 8509-93"));
        QCOMPARE(angles.Items.at(0).Sortament.List.size(), 2);
        QCOMPARE(angles.Items.at(0).Sortament.List.at(1).Name, QStringLiteral("63x5"));
        QCOMPARE(angles.Items.at(0).Sortament.List.at(1).Weight, 4.81);
        QCOMPARE(angles.Items.at(1).Name, QStringLiteral("Швеллер ГОСТ 8240-97 горячекатаный"));
        // A kind that is no number reads as 0; an item without sizes stays.
        QCOMPARE(angles.Items.at(2).Kind, quint8(0));
        QVERIFY(angles.Items.at(2).Sortament.List.isEmpty());
        QCOMPARE(catalogue.at(1).Items.at(0).Sortament.List.at(0).Weight, 0.00627);
    }

    void missingNamesAndEmptyLevelsStay()
    {
        TSortamentCatalogue catalogue;
        QVERIFY(ParseSortament("<a><g/><g><i><s weight=\"1.5\"/></i></g></a>", catalogue));
        QCOMPARE(catalogue.size(), 2);
        QVERIFY(catalogue.at(0).Items.isEmpty());
        QCOMPARE(catalogue.at(1).Name, QString());
        QCOMPARE(catalogue.at(1).Items.at(0).Sortament.List.at(0).Name, QString());
        QCOMPARE(catalogue.at(1).Items.at(0).Sortament.List.at(0).Weight, 1.5);

        QVERIFY(ParseSortament("<Sortament/>", catalogue));
        QVERIFY(catalogue.isEmpty());
    }

    void damagedCatalogueGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("not well-formed") << QByteArray("<a><g name=\"x\"><i></g></a>");
        QTest::newRow("no weight") << QByteArray("<a><g><i><s name=\"1\"/></i></g></a>");
        QTest::newRow("comma weight") << QByteArray("<a><g><i><s weight=\"12,5\"/></i></g></a>");
        QTest::newRow("text weight") << QByteArray("<a><g><i><s weight=\"abc\"/></i></g></a>");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedCatalogueGivesNothing()
    {
        QFETCH(QByteArray, xml);
        TSortamentCatalogue catalogue{{QStringLiteral("old"), {}}};
        QVERIFY(!ParseSortament(xml, catalogue));
        QVERIFY(catalogue.isEmpty());
    }

    void loadingReportsMissingAndDamagedFiles()
    {
        ReferenceFolders folders;
        MessageRecorder recorder;
        QVERIFY(LoadSortamentFile().isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Error);
        QCOMPARE(recorder.messages.at(0).text, missingText());

        for (const QByteArray &bad : {QByteArray("not a zlib stream"), ReferenceFolders::packed("<a><g><i><s/></i></g></a>")}) {
            recorder.messages.clear();
            QVERIFY(folders.writeUser("Sortament.dat", bad));
            QVERIFY(LoadSortamentFile().isEmpty());
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(recorder.messages.at(0).text, damagedText(UserDataFolder + "/Sortament.dat"));
        }

        recorder.messages.clear();
        QVERIFY(folders.writeUser("Sortament.dat", ReferenceFolders::packed(ReferenceFolders::sampleCatalogue())));
        QCOMPARE(LoadSortamentFile().size(), 2);
        QVERIFY(recorder.messages.isEmpty());
    }

    void shippedCatalogueIsTakenOnFirstUse()
    {
        ReferenceFolders folders;
        MessageRecorder recorder;
        QVERIFY(folders.writeShipped("Sortament.dat", ReferenceFolders::packed(ReferenceFolders::sampleCatalogue())));
        QCOMPARE(LoadSortamentFile().size(), 2);
        QVERIFY(QFileInfo::exists(UserDataFolder + "/Sortament.dat"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void damagedUserCopyGivesWayToTheShippedOne_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<QString>("storedVersion");
        QTest::newRow("not a zlib stream") << QByteArray("not a zlib stream") << "2";
        QTest::newRow("size without weight") << ReferenceFolders::packed("<a><g><i><s/></i></g></a>") << "2";
        // A damaged copy from a newer program's catalogue is no better: the
        // version falls back to this catalogue's, so the newer program
        // replaces the copy again.
        QTest::newRow("newer catalogue") << QByteArray("not a zlib stream") << "3";
    }

    void damagedUserCopyGivesWayToTheShippedOne()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(QString, storedVersion);
        ReferenceFolders folders;
        MessageRecorder recorder;
        QVERIFY(StartLogger());
        const auto stopLogger = qScopeGuard([] { StopLogger(); });
        const QByteArray shipped = ReferenceFolders::packed(ReferenceFolders::sampleCatalogue());
        QVERIFY(folders.writeShipped("Sortament.dat", shipped));
        QVERIFY(platform::writeRegistryString("SortamentVersion", storedVersion));
        const QString userPath = UserDataFolder + "/Sortament.dat";

        // Each start that meets a damaged copy keeps it under a name of its own.
        const QStringList keptNames{"Sortament.dat.damaged", "Sortament.dat.damaged-2"};
        for (const QString &keptName : keptNames) {
            QVERIFY(folders.writeUser("Sortament.dat", damaged));
            QCOMPARE(LoadSortamentFile().size(), 2);
            QVERIFY(recorder.messages.isEmpty());
            QCOMPARE(folders.readUser("Sortament.dat"), shipped);
            QCOMPARE(folders.readUser(keptName), damaged);
            QVERIFY(QFileInfo(userPath).isWritable());
            QCOMPARE(platform::readRegistryInteger("SortamentVersion", -1), CurrentSortamentVersion);
        }
        StopLogger();
        for (const QString &keptName : keptNames)
            QVERIFY2(logText().contains(QStringLiteral("Файл каталога сортамента %1 поврежден и заменен файлом %2, "
                                                       "поврежденный файл сохранен как %3")
                                            .arg(userPath, DataFolder + "/Sortament.dat", UserDataFolder + "/" + keptName)),
                     qPrintable(logText()));

        // The replaced copy reads well from then on.
        QCOMPARE(LoadSortamentFile().size(), 2);
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(UserDataFolder + "/Sortament.dat.damaged-3"));
    }

    // Starts at once meet the same damaged copy: one sets it aside and puts
    // the shipped one in its place, the others read that good copy; however
    // their steps interleave, a good copy is never set aside and the damaged
    // one is kept once.
    void concurrentStartsSetOnlyTheDamagedCopyAside()
    {
        constexpr int starts = 4;
        const QByteArray damaged("not a zlib stream");
        for (int round = 0; round < 25; ++round) {
            ReferenceFolders folders;
            const QByteArray shipped = ReferenceFolders::packed(ReferenceFolders::sampleCatalogue());
            QVERIFY(folders.writeShipped("Sortament.dat", shipped));
            QVERIFY(folders.writeUser("Sortament.dat", damaged));
            QVERIFY(platform::writeRegistryInteger("SortamentVersion", CurrentSortamentVersion));

            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(StartVariable, ProgramFolder);
            std::vector<std::unique_ptr<QProcess>> processes;
            for (int start = 0; start < starts; ++start) {
                processes.push_back(std::make_unique<QProcess>());
                processes.back()->setProcessEnvironment(environment);
                processes.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                processes.back()->start(QCoreApplication::applicationFilePath(), {});
            }
            QTRY_COMPARE_WITH_TIMEOUT(QDir(ProgramFolder).entryList({"ready-*"}).size(), starts, 60000);
            QVERIFY(fixtures::WriteFile(ProgramFolder + "/go", {}));
            for (const auto &process : processes) {
                QVERIFY(process->waitForFinished(60000));
                QCOMPARE(process->exitStatus(), QProcess::NormalExit);
                QCOMPARE(process->exitCode(), 0);
            }

            QCOMPARE(folders.readUser("Sortament.dat"), shipped);
            QCOMPARE(QDir(UserDataFolder).entryList(QDir::Files | QDir::Hidden),
                     QStringList({"Sortament.dat", "Sortament.dat.damaged"}));
            QCOMPARE(folders.readUser("Sortament.dat.damaged"), damaged);
        }
    }

    // A start killed in the middle of the swap leaves nothing in the way: no
    // file half-written, no copy on its way to its name, no lock that holds
    // the next start back. The next start puts the shipped catalogue in place
    // at once, and every file kept beside it holds the damaged bytes.
    void startKilledInTheSwapLeavesNothingInTheWay_data()
    {
        QTest::addColumn<QString>("death");
        QTest::newRow("at its first write") << "write:0";
        QTest::newRow("as the damaged bytes are kept") << "write:512";
        QTest::newRow("as the new copy is written") << "write:" + QString::number(SwapFolders::DamagedSize);
        QTest::newRow("as the new copy takes the name") << "rename";
    }
    void startKilledInTheSwapLeavesNothingInTheWay()
    {
        QFETCH(QString, death);
        SwapFolders folders;
        MessageRecorder recorder;
        QVERIFY(folders.written());
        QVERIFY(fixtures::WriteFile(ProgramFolder + "/go", {}));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(StartVariable, ProgramFolder);
        environment.insert(DeathVariable, death);
        QProcess start;
        start.setProcessEnvironment(environment);
        start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(start.waitForFinished(60000));
        if (start.exitStatus() == QProcess::NormalExit && start.exitCode() == CannotDie)
            QSKIP("this system cannot end a process at a system call");
        QCOMPARE(start.exitStatus(), QProcess::CrashExit);

        QElapsedTimer took;
        took.start();
        QCOMPARE(LoadSortamentFile().size(), 2);
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed()) + " ms"));
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(folders.readUser("Sortament.dat"), folders.shipped);
        const QStringList left = userFiles();
        QVERIFY2(left.contains("Sortament.dat.damaged"), qPrintable(left.join(' ')));
        const QRegularExpression kept("^Sortament\\.dat\\.damaged(-[0-9]+)?$");
        for (const QString &name : left) {
            if (name == "Sortament.dat")
                continue;
            QVERIFY2(kept.match(name).hasMatch(), qPrintable(left.join(' ')));
            QCOMPARE(folders.readUser(name), folders.damaged);
        }
    }

    // A disk that fills up during the swap: the damaged copy stays as it is
    // with nothing beside it, and the next start with room replaces it.
    void fullDiskLeavesTheDamagedCopyAlone_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("room for a small file") << qint64(512);
        QTest::newRow("room for the kept bytes") << qint64(SwapFolders::DamagedSize);
    }
    void fullDiskLeavesTheDamagedCopyAlone()
    {
        QFETCH(qint64, room);
        SwapFolders folders;
        MessageRecorder recorder;
        QVERIFY(folders.written());
        {
            const FileSizeLimit full{rlim_t(room)};
            QCOMPARE(LoadSortamentFile().size(), 2);
        }
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(userFiles(), QStringList{"Sortament.dat"});
        QCOMPARE(folders.readUser("Sortament.dat"), folders.damaged);

        QCOMPARE(LoadSortamentFile().size(), 2);
        QCOMPARE(userFiles(), QStringList({"Sortament.dat", "Sortament.dat.damaged"}));
        QCOMPARE(folders.readUser("Sortament.dat"), folders.shipped);
        QCOMPARE(folders.readUser("Sortament.dat.damaged"), folders.damaged);
    }

    // Where the shipped catalogue cannot stand in, the damaged copy stays as
    // it is and the box names the file the user has to mend.
    void damagedCatalogueWithoutAGoodShippedOne_data()
    {
        QTest::addColumn<QByteArray>("shipped");
        QTest::addColumn<bool>("ownUserFolder");
        QTest::newRow("shipped damaged too") << QByteArray("also not a zlib stream") << true;
        QTest::newRow("shipped missing") << QByteArray() << true;
        QTest::newRow("no user folder of its own") << QByteArray("not a zlib stream") << false;
    }

    void damagedCatalogueWithoutAGoodShippedOne()
    {
        QFETCH(QByteArray, shipped);
        QFETCH(bool, ownUserFolder);
        ReferenceFolders folders;
        MessageRecorder recorder;
        if (!ownUserFolder)
            UserDataFolder = DataFolder;
        if (!shipped.isEmpty())
            QVERIFY(folders.writeShipped("Sortament.dat", shipped));
        const QByteArray damaged("not a zlib stream");
        QVERIFY(folders.writeUser("Sortament.dat", damaged));
        QVERIFY(platform::writeRegistryInteger("SortamentVersion", CurrentSortamentVersion));
        const QStringList before = QDir(UserDataFolder).entryList(QDir::Files);

        QVERIFY(LoadSortamentFile().isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Error);
        QCOMPARE(recorder.messages.at(0).text, damagedText(UserDataFolder + "/Sortament.dat"));
        QCOMPARE(folders.readUser("Sortament.dat"), damaged);
        QCOMPARE(QDir(UserDataFolder).entryList(QDir::Files), before);
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("userCopyStays");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("first") << "0" << false;
        // The catalogue of version 1 had 328 sizes and kind 0 I-beams.
        QTest::newRow("older") << "1" << false;
        QTest::newRow("current") << "2" << true;
        QTest::newRow("newer") << "3" << true;
    }

    void versionCheck()
    {
        QFETCH(QString, stored);
        QFETCH(bool, userCopyStays);
        ReferenceFolders folders;
        if (!stored.isEmpty())
            QVERIFY(platform::writeRegistryString("SortamentVersion", stored));
        QVERIFY(folders.writeUser("Sortament.dat", "user copy"));
        CheckSortamentVersion();
        QCOMPARE(QFileInfo::exists(UserDataFolder + "/Sortament.dat"), userCopyStays);
        QCOMPARE(platform::readRegistryInteger("SortamentVersion", -1), qMax(CurrentSortamentVersion, stored.toInt()));
    }

    // Without a user folder the Data folder stands in: its catalogue is the
    // only copy there is.
    void versionCheckKeepsTheShippedCatalogue()
    {
        ReferenceFolders folders;
        UserDataFolder = DataFolder;
        QVERIFY(folders.writeShipped("Sortament.dat", "shipped"));
        CheckSortamentVersion();
        QVERIFY(QFileInfo::exists(DataFolder + "/Sortament.dat"));
        QCOMPARE(platform::readRegistryInteger("SortamentVersion", -1), CurrentSortamentVersion);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(StartVariable))
        return startOnce(qEnvironmentVariable(StartVariable));
    SortamentTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sortament.moc"
