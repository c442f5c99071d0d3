#include "model/Common.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "support/MainFormFixture.h"
#include "ui/main/MainForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

void ticks(TfrmMain &form, int count)
{
    for (int i = 0; i < count; ++i)
        form.AutoSaveTick();
}

QStringList autosaveFiles()
{
    return QDir(AutosaveFolder).entryList(QDir::Files);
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
        const QString name = copyName(f, QStringLiteral("Новый.tvk"));
        QCOMPARE(autosaveFiles(), QStringList({name}));
        QVERIFY(Modified);
        QCOMPARE(CurrentFileName, QStringLiteral("Новый.tvk"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Новый.tvk - Тервалин 2.17"));
        QVERIFY(f.form.actUndo->isEnabled());
        QCOMPARE(QDir::currentPath(), folder);
        QCOMPARE(RecentWorkDirectory, recent);

        // The copy is a document of its own.
        f.form.CloseFile();
        QVERIFY(f.form.OpenDocument(AutosaveFolder + "/" + name));
        QCOMPARE(f.markNames(), QStringList({"М1"}));

        // The next one comes 600 ticks later.
        f.clock.advance(60000);
        ticks(f.form, 599);
        QCOMPARE(autosaveFiles().size(), 1);
        ticks(f.form, 1);
        QCOMPARE(autosaveFiles().size(), 2);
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
        QCOMPARE(autosaveFiles().size(), 1);
    }

    void copyOfADocumentWithAnotherExtensionKeepsTheFolder()
    {
        MainFormFixture f;
        const QString path = f.makeDocument("plan.tvk", "М1");
        const QString renamed = f.documentPath("plan.dat");
        QVERIFY(QFile::rename(path, renamed));
        QVERIFY(f.form.OpenDocument(renamed));
        ticks(f.form, 600);
        QCOMPARE(autosaveFiles(), QStringList({copyName(f, "plan.dat")}));
        QCOMPARE(QDir::currentPath(), f.documents.path());
        QCOMPARE(RecentWorkDirectory, f.documents.path());
        QVERIFY(QFileInfo::exists(renamed));
    }

    // Files older than 15 whole days go when the window is shown and after
    // each copy; nothing else in or outside the folder is touched.
    void oldCopiesAreDeleted()
    {
        MainFormFixture f(false);
        const QDateTime now = f.clock.now;
        const QString folder = AutosaveFolder + "/";
        QVERIFY(writeAgedFile(folder + "sixteen-days", now.addDays(-16)));
        QVERIFY(writeAgedFile(folder + "fifteen-days-and-hours.autosave", now.addDays(-15).addSecs(-23 * 3600)));
        QVERIFY(writeAgedFile(folder + ".hidden-old", now.addDays(-40)));
        QVERIFY(writeAgedFile(folder + "future", now.addDays(17)));
        QVERIFY(writeAgedFile(folder + "young.tvk.autosave", now.addDays(-1)));
        QVERIFY(QDir().mkpath(folder + "old-folder"));
        QVERIFY(writeAgedFile(folder + "old-folder/inside", now.addDays(-30)));
        const QString outside = f.documentPath("outside-old.tvk");
        QVERIFY(writeAgedFile(outside, now.addDays(-30)));
        QVERIFY(QFile::link(outside, folder + "link-to-outside"));

        f.form.show();
        QStringList left = QDir(AutosaveFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.sort();
        QCOMPARE(left, QStringList({"fifteen-days-and-hours.autosave", "link-to-outside", "young.tvk.autosave"}));
        QVERIFY(QFileInfo::exists(folder + "old-folder/inside"));
        QVERIFY(QFileInfo::exists(outside));

        // A day later the 15-day file goes with the next copy.
        f.form.NewFile();
        f.clock.advance(24 * 3600 * 1000);
        ticks(f.form, 600);
        QVERIFY(!QFileInfo::exists(folder + "fifteen-days-and-hours.autosave"));
        QVERIFY(QFileInfo::exists(folder + "young.tvk.autosave"));
        QCOMPARE(autosaveFiles().size(), 3);  // the young one, the link and the new copy
    }
};

QTEST_MAIN(MainFormAutosaveTest)
#include "tst_mainformautosave.moc"
