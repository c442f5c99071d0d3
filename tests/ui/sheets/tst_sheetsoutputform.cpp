/*
 * Tests the dialog that lists specification documents of a folder for sheet requests. One dialog
 * is built in initTestCase on a shown main window and reused by every test. Before each test, init
 * resets settings, fixes the two service hosts and points RecentWorkDirectoryForSheets at a new
 * folder of mixed files. Each test arms WhenDialogShown with a lambda that inspects the open
 * dialog and must then close it, because the exec call that follows stays modal until something
 * ends it. Items turns the list into "name +" or "name -" strings, so one comparison checks names,
 * order and ticks.
 */
#include "model/Settings.h"
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "ui/sheets/SheetsOutputForm.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

class SheetsOutputFormTest : public QObject {
    Q_OBJECT

private:
    // A member rather than a local, so the one dialog keeps a live parent through every test.
    QWidget mainWindow;
    TfrmSheetsOutput *form = nullptr;
    // Optional so init can emplace a new temporary folder per test; emplacing destroys the
    // previous QTemporaryDir, which removes it with its files.
    std::optional<QTemporaryDir> folder;
    // Never reset, so each MakeFolder call gets a new subfolder name: the first call makes
    // "<temp>/1", the next "<temp>/2".
    int folderCount = 0;

    // Walks the top-level items in display order, so a comparison also checks how the dialog
    // sorted them.
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < form->lvTVKFiles->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = form->lvTVKFiles->topLevelItem(i);
            items << item->text(0) + (item->checkState(0) == Qt::Checked ? " +" : " -");
        }
        return items;
    }

    void SetChecked(int index, bool checked) const
    {
        form->lvTVKFiles->topLevelItem(index)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }

    // Creates the numbered subfolder, with any missing parents, and writes each named file with
    // the content "x".
    QString MakeFolder(const QStringList &names)
    {
        const QString path = folder->path() + QStringLiteral("/") + QString::number(++folderCount);
        QDir().mkpath(path);
        for (const QString &name : names)
            fixtures::WriteFile(path + QStringLiteral("/") + name, "x");
        return path;
    }

private slots:
    void initTestCase()
    {
        mainWindow.setGeometry(50, 40, 1000, 800);
        mainWindow.show();
        // Parented to mainWindow, so Qt deletes it along with mainWindow.
        form = new TfrmSheetsOutput(&mainWindow);
    }

    void init()
    {
        ResetSettings();
        // These hosts are the values captionsAndServerNote expects in the note.
        InternetServiceHost = QStringLiteral("service.example");
        LocalServiceHost = QStringLiteral("10.0.0.5");
        folder.emplace();
        // Names differ in case and alphabet; the expected lists show a case-blind sort and
        // extension match, with notes.txt and x.tvk.bak left out.
        RecentWorkDirectoryForSheets = MakeFolder({"Б.tvk", "а.tvk", "В.TVK", "notes.txt", "x.tvk.bak"});
    }

    void readableAtTheDefaultSize()
    {
        WANMode = true;
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            form->actCancel->trigger();
        });
        form->exec();
    }

    void captionsAndServerNote_data()
    {
        QTest::addColumn<bool>("wanMode");
        QTest::addColumn<QString>("note");
        // Each mode names its own host from init: the local network uses LocalServiceHost, the
        // Internet uses InternetServiceHost.
        QTest::newRow("local network") << false
                                       << "Для создания ведомостей потребуется подключение к 10.0.0.5";
        QTest::newRow("Internet") << true << "Для создания ведомостей потребуется подключение к service.example";
    }

    void captionsAndServerNote()
    {
        QFETCH(bool, wanMode);
        WANMode = wanMode;
        WhenDialogShown(form, [&] {
            QCOMPARE(form->windowTitle(), QStringLiteral("Выбор спецификаций для получения ведомостей"));
            QTEST(form->Label1->text(), "note");
            QCOMPARE(form->lvTVKFiles->headerItem()->text(0), QStringLiteral("Файлы спецификаций"));
            QCOMPARE(form->lvTVKFiles->columnWidth(0), 400);
            QCOMPARE(form->actGetDataForSheets->text(), QStringLiteral("Получить ведомости..."));
            QCOMPARE(form->actSelectSourceDirForSheets->text(), QStringLiteral(". . ."));
            form->actCancel->trigger();
        });
        form->exec();
    }

    // Every document file of the folder, checked; unchecking all of them
    // leaves nothing to request.
    void listsTheFolderDocumentsChecked()
    {
        // A folder is no document, whatever its name.
        QVERIFY(QDir(RecentWorkDirectoryForSheets).mkdir(QStringLiteral("Папка.tvk")));
        // The lambda runs while exec below holds the dialog open.
        WhenDialogShown(form, [&] {
            QCOMPARE(form->edDirWithTVKFiles->text(), RecentWorkDirectoryForSheets);
            QVERIFY(form->edDirWithTVKFiles->isReadOnly());
            QCOMPARE(Items(), QStringList({"а.tvk +", "Б.tvk +", "В.TVK +"}));
            QVERIFY(form->actGetDataForSheets->isEnabled());
            for (int i = 0; i < 3; ++i)
                SetChecked(i, false);
            // The confirm action follows the ticks directly, with no other event needed: none
            // ticked disables it, one ticked enables it.
            QVERIFY(!form->IsAnySheetFileChecked());
            QVERIFY(!form->actGetDataForSheets->isEnabled());
            SetChecked(1, true);
            QVERIFY(form->actGetDataForSheets->isEnabled());
            // Escape ends the dialog with Rejected, which the exec result checks.
            QTest::keyClick(form->lvTVKFiles, Qt::Key_Escape);
        });
        QCOMPARE(form->exec(), int(QDialog::Rejected));
    }

    // Back from another window the folder is listed anew: a document still
    // there keeps the tick the user gave it, a new one comes ticked.
    void activationKeepsTheTicks()
    {
        // A second window to take activation from the dialog, so activating the dialog again
        // triggers the relisting.
        QWidget other;
        WhenDialogShown(form, [&] {
            SetChecked(0, false);
            // Ticking "В.TVK" off and back on checks that its final state, ticked, is what
            // survives the relisting.
            SetChecked(2, false);
            SetChecked(2, true);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            // While the dialog is inactive the folder loses "Б.tvk" and gains "Г.tvk".
            QVERIFY(QFile::remove(RecentWorkDirectoryForSheets + "/Б.tvk"));
            fixtures::WriteFile(RecentWorkDirectoryForSheets + "/Г.tvk", "x");
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            // QTRY_COMPARE retries while events are processed, since the relisting need not have
            // happened when activation is first reported.
            QTRY_COMPARE(Items(), QStringList({"а.tvk -", "В.TVK +", "Г.tvk +"}));
            form->actCancel->trigger();
        });
        form->exec();
    }

    // Each showing of the dialog starts with every document ticked.
    void showingAgainTicksEveryDocument()
    {
        WhenDialogShown(form, [&] {
            SetChecked(1, false);
            form->actCancel->trigger();
        });
        form->exec();
        WhenDialogShown(form, [&] {
            // The untick from the first showing is gone on the second.
            QCOMPARE(Items(), QStringList({"а.tvk +", "Б.tvk +", "В.TVK +"}));
            form->actCancel->trigger();
        });
        form->exec();
    }

    void confirmingAcceptsTheDialog()
    {
        WhenDialogShown(form, [&] {
            SetChecked(2, false);
            form->actGetDataForSheets->trigger();
        });
        // The list is not cleared on closing, so the ticks set before confirming can still be read
        // after exec returns.
        QCOMPARE(form->exec(), int(QDialog::Accepted));
        // The checked items stay for the request to read.
        QCOMPARE(Items(), QStringList({"а.tvk +", "Б.tvk +", "В.TVK -"}));
    }

    void choosingAFolderListsItsFiles()
    {
        const QString start = RecentWorkDirectoryForSheets;
        const QString chosen = MakeFolder({"К1.tvk"});
        QStringList answers{QString(), chosen};
        QStringList calls;
        // Records whether the owner was the form, plus the caption and start folder, and answers
        // from the list in order: an empty string first, standing for a cancelled choice, then the
        // chosen folder.
        form->BrowseForFolder = [&](QWidget *owner, const QString &caption, const QString &startFolder) {
            calls << QString::number(owner == form) + " " + caption + " " + startFolder;
            return answers.takeFirst();
        };
        WhenDialogShown(form, [&] {
            form->actSelectSourceDirForSheets->trigger();  // cancelled
            // A cancelled choice leaves the setting and the three listed documents as they were.
            QCOMPARE(RecentWorkDirectoryForSheets, start);
            QCOMPARE(Items().size(), 3);
            form->actSelectSourceDirForSheets->trigger();
            QCOMPARE(RecentWorkDirectoryForSheets, chosen);
            QCOMPARE(form->edDirWithTVKFiles->text(), chosen);
            QCOMPARE(Items(), QStringList({"К1.tvk +"}));
            form->actCancel->trigger();
        });
        QCOMPARE(form->exec(), int(QDialog::Rejected));
        // Puts back the real browser, since the form is shared with later tests.
        form->BrowseForFolder = RunFolderBrowser;
        // Both calls start from the first folder, because the cancelled call changed nothing; the
        // leading "1" means the form was the owner.
        QCOMPARE(calls, QStringList({"1 Укажите каталог... " + start, "1 Укажите каталог... " + start}));
    }

    void folderWithoutDocumentsCannotBeRequested()
    {
        // Only a non-document file, so the list is empty.
        RecentWorkDirectoryForSheets = MakeFolder({"notes.txt"});
        WhenDialogShown(form, [&] {
            QCOMPARE(Items(), QStringList());
            QVERIFY(!form->actGetDataForSheets->isEnabled());
            // Triggering a disabled QAction does nothing, so the dialog stays open.
            form->actGetDataForSheets->trigger();
            QVERIFY(form->isVisible());
            form->actCancel->trigger();
        });
        QCOMPARE(form->exec(), int(QDialog::Rejected));
    }

    void deletedFolderIsRefused()
    {
        // Captures messages shown to the user while it exists.
        MessageRecorder recorder;
        WhenDialogShown(form, [&] {
            // The folder is removed while the dialog is open, after it was listed, so only the
            // check made on confirming can catch it.
            QVERIFY(QDir(RecentWorkDirectoryForSheets).removeRecursively());
            form->actGetDataForSheets->trigger();
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(recorder.messages.first().kind, MessageKind::Warning);
            QCOMPARE(recorder.messages.first().text, QStringLiteral("Указанный каталог с TVK-файлами не существует!"));
            QVERIFY(form->isVisible());
            // Confirming shows exactly one warning and leaves the dialog open, with no Accepted
            // result set.
            QCOMPARE(form->result(), int(QDialog::Rejected));
            form->actCancel->trigger();
        });
        QCOMPARE(form->exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(SheetsOutputFormTest)
#include "tst_sheetsoutputform.moc"
