#include "model/Common.h"
#include "model/DocumentSnapshot.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "support/DocumentFiles.h"
#include "support/MainFormFixture.h"
#include "ui/main/MainForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using fixtures::InflatedFile;
using fixtures::ReadFile;
using fixtures::WriteFile;

namespace {

void ticks(TfrmMain &form, int count)
{
    for (int i = 0; i < count; ++i)
        form.AutoSaveTick();
}

// The copies, which are written on a thread of their own: a copy being
// written is a temporary file of another name until it is complete.
QStringList autosaveFiles()
{
    return QDir(AutosaveFolder).entryList({QStringLiteral("*.autosave")}, QDir::Files);
}

// The copy's name for a document at the clock's time.
QString copyName(const MainFormFixture &f, const QString &fileName)
{
    return f.clock.now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss_")) + fileName + QStringLiteral(".autosave");
}

bool writeAgedFile(const QString &path, const QDateTime &written)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
        return false;
    file.close();
    return file.open(QIODevice::Append) && file.setFileTime(written, QFileDevice::FileModificationTime);
}

}  // namespace

class MainFormAutosaveTest : public QObject {
    Q_OBJECT

private slots:
    void copyIsWrittenEvery600Ticks()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        const QString folder = QDir::currentPath();
        const QString recent = RecentWorkDirectory;

        ticks(f.form, 599);
        QVERIFY(autosaveFiles().isEmpty());
        ticks(f.form, 1);
        // The copy holds the document as it was at the tick, whatever the
        // user does while it is written.
        const QByteArray atTheTick = f.form.Specification()->Snapshot().Text();
        const QString name = copyName(f, QStringLiteral("Новый.tvk"));
        f.addMark("М2");
        QTRY_COMPARE(autosaveFiles(), QStringList({name}));
        QCOMPARE(InflatedFile(AutosaveFolder + "/" + name), atTheTick);
        QVERIFY(f.state().Modified());
        QCOMPARE(f.state().CurrentFileName(), QStringLiteral("Новый.tvk"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Новый.tvk - Тервалин 2.17"));
        QVERIFY(f.ui.actUndo->isEnabled());
        QCOMPARE(QDir::currentPath(), folder);
        QCOMPARE(RecentWorkDirectory, recent);

        // The next one comes 600 ticks later, with the same bytes as a save.
        f.clock.advance(60000);
        ticks(f.form, 599);
        QCOMPARE(autosaveFiles().size(), 1);
        ticks(f.form, 1);
        const QString next = copyName(f, QStringLiteral("Новый.tvk"));
        QTRY_COMPARE(autosaveFiles().size(), 2);
        const QString saved = f.documentPath("saved.tvk");
        QVERIFY(f.form.Specification()->SaveToFile(saved));
        QCOMPARE(ReadFile(AutosaveFolder + "/" + next), ReadFile(saved));

        // The copy is a document of its own.
        f.recorder.answers.append(QuestionAnswer::No);
        f.form.CloseFile();
        QVERIFY(f.form.OpenDocument(AutosaveFolder + "/" + name));
        QCOMPARE(f.markNames(), QStringList({"М1"}));
    }

    // A copy that cannot be written is reported as a save that fails, on
    // the window's thread; the document stays as it was, and the next copy
    // is tried 600 ticks later.
    void copyThatCannotBeWrittenIsReported()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        QVERIFY(QDir(AutosaveFolder).removeRecursively());
        QVERIFY(WriteFile(AutosaveFolder, "a file where the folder was"));
        ticks(f.form, 600);
        QTRY_COMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages.first().kind, MessageKind::Error);
        QCOMPARE(f.recorder.messages.first().text, QStringLiteral("Возникла ошибка при сохранении файла! Файл не сохранен."));
        QVERIFY(f.state().Modified());
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Новый.tvk - Тервалин 2.17"));
        QVERIFY(f.ui.actUndo->isEnabled());

        QVERIFY(QFile::remove(AutosaveFolder));
        QVERIFY(QDir().mkpath(AutosaveFolder));
        ticks(f.form, 599);
        QTest::qWait(50);
        QVERIFY(autosaveFiles().isEmpty());
        ticks(f.form, 1);
        QTRY_COMPARE(autosaveFiles().size(), 1);
        QCOMPARE(f.recorder.messages.size(), 1);
    }

    void counterRestartsWithoutADocument()
    {
        MainFormFixture f;
        f.form.NewFile();
        ticks(f.form, 599);
        f.form.CloseFile();
        f.form.AutoSaveTick();
        f.form.NewFile();
        ticks(f.form, 599);
        QVERIFY(autosaveFiles().isEmpty());
        ticks(f.form, 1);
        QTRY_COMPARE(autosaveFiles().size(), 1);
    }

    void copyOfADocumentWithAnotherExtensionKeepsTheFolder()
    {
        MainFormFixture f;
        const QString path = f.makeDocument("plan.tvk", "М1");
        const QString renamed = f.documentPath("plan.dat");
        QVERIFY(QFile::rename(path, renamed));
        QVERIFY(f.form.OpenDocument(renamed));
        ticks(f.form, 600);
        QTRY_COMPARE(autosaveFiles(), QStringList({copyName(f, "plan.dat")}));
        QCOMPARE(QDir::currentPath(), f.documents.path());
        QCOMPARE(RecentWorkDirectory, f.documents.path());
        QVERIFY(QFileInfo::exists(renamed));
    }

    // Two programs autosave documents of one name from two folders in the
    // same second, where a copy of that name and time is already there: no
    // copy replaces another, each takes the next free number.
    void copiesOfDocumentsOfOneNameKeepEachOther()
    {
        MainFormFixture f;
        const QString first = f.makeDocument("plan.tvk", "М1");
        QTemporaryDir otherFolder;
        const QString second = otherFolder.path() + "/plan.tvk";
        f.form.NewFile();
        f.addMark("М2");
        f.dialogAnswers.append(second);
        f.form.SaveFile();
        f.form.CloseFile();

        TfrmMain other;
        QVERIFY(f.form.OpenDocument(first));
        QVERIFY(other.OpenDocument(second));
        const QString taken = AutosaveFolder + "/" + copyName(f, "plan.tvk");
        QVERIFY(WriteFile(taken, "an earlier copy"));
        ticks(f.form, 600);
        ticks(other, 600);

        const QStringList expected{copyName(f, "plan (2).tvk"), copyName(f, "plan (3).tvk"), copyName(f, "plan.tvk")};
        QTRY_COMPARE(autosaveFiles(), expected);
        QCOMPARE(ReadFile(taken), QByteArray("an earlier copy"));
        const QSet<QByteArray> copies{InflatedFile(AutosaveFolder + "/" + expected[0]),
                                      InflatedFile(AutosaveFolder + "/" + expected[1])};
        QCOMPARE(copies, (QSet<QByteArray>{f.form.Specification()->Snapshot().Text(),
                                           other.Specification()->Snapshot().Text()}));
        QVERIFY(f.recorder.messages.isEmpty());
    }

    // Copies older than 15 whole days go when the window is shown and after
    // each copy. Only the program's own copies: the folder may be shared, or
    // a link to a folder of the user's, and nothing else in or outside it is
    // touched, however old.
    void oldCopiesAreDeleted()
    {
        MainFormFixture f(false);
        const QDateTime now = f.clock.now;
        const QString folder = AutosaveFolder + "/";
        const QString sixteenDays = "2026-01-01_10-00-00_Рама.tvk.autosave";
        const QString fifteenDaysAndHours = "2026-01-02_10-00-00_Рама.tvk.autosave";
        const QString future = "2026-02-01_10-00-00_Новый.tvk.autosave";
        const QString young = "2026-01-20_10-00-00_Рама.tvk.autosave";
        QVERIFY(writeAgedFile(folder + sixteenDays, now.addDays(-16)));
        QVERIFY(writeAgedFile(folder + fifteenDaysAndHours, now.addDays(-15).addSecs(-23 * 3600)));
        QVERIFY(writeAgedFile(folder + future, now.addDays(17)));
        QVERIFY(writeAgedFile(folder + young, now.addDays(-1)));
        // Not copies of the program's, although old.
        QVERIFY(writeAgedFile(folder + "sixteen-days", now.addDays(-16)));
        QVERIFY(writeAgedFile(folder + ".hidden-old", now.addDays(-40)));
        QVERIFY(writeAgedFile(folder + "Рама.tvk.autosave", now.addDays(-40)));
        QVERIFY(writeAgedFile(folder + "2026-01-01_10-00-00_Рама.tvk", now.addDays(-40)));
        QVERIFY(QDir().mkpath(folder + "old-folder"));
        QVERIFY(writeAgedFile(folder + "old-folder/inside", now.addDays(-30)));
        const QString outside = f.documentPath("outside-old.tvk");
        QVERIFY(writeAgedFile(outside, now.addDays(-30)));
        QVERIFY(QFile::link(outside, folder + "link-to-outside"));

        f.form.show();
        QStringList left = QDir(AutosaveFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.sort();
        QStringList expected = {fifteenDaysAndHours, young, "sixteen-days", ".hidden-old", "Рама.tvk.autosave",
                                "2026-01-01_10-00-00_Рама.tvk", "link-to-outside"};
        expected.sort();
        QCOMPARE(left, expected);
        QVERIFY(QFileInfo::exists(folder + "old-folder/inside"));
        QVERIFY(QFileInfo::exists(outside));

        // A day later the 15-day copy goes with the next copy.
        f.form.NewFile();
        f.clock.advance(24 * 3600 * 1000);
        ticks(f.form, 600);
        QTRY_VERIFY(!QFileInfo::exists(folder + fifteenDaysAndHours));
        QVERIFY(QFileInfo::exists(folder + young));
        QVERIFY(QFileInfo::exists(folder + "sixteen-days"));
        QVERIFY(QFileInfo::exists(folder + copyName(f, "Новый.tvk")));
    }

    // The autosave folder is a link to a folder of the user's: one start
    // must not delete the user's own old files there.
    void userFilesBehindALinkedFolderStay()
    {
        MainFormFixture f(false);
        QTemporaryDir userFolder;
        const QString userFile = userFolder.path() + "/old report.txt";
        QVERIFY(writeAgedFile(userFile, f.clock.now.addDays(-100)));
        QVERIFY(QDir(AutosaveFolder).removeRecursively());
        QVERIFY(QFile::link(userFolder.path(), AutosaveFolder));
        f.form.show();
        QVERIFY(QFileInfo::exists(userFile));
    }
};

QTEST_MAIN(MainFormAutosaveTest)
#include "tst_mainformautosave.moc"
