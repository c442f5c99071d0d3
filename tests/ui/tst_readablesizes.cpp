/*
 * Opens each of the program's dialogs and the main window's pages under an 11-point application
 * font and asserts, through QVERIFY_READABLE or CutTexts, that no text is cut. Windows without a
 * modal entry point go through checkShown, which shows, checks and hides them; modal ones are
 * checked from inside WhenDialogShown steps and closed with Escape or their cancel action, so the
 * call that opened them returns. The font is set once in initTestCase, before any dialog exists,
 * and every window is built under it.
 */
#include "model/Settings.h"
#include "support/DocumentFixture.h"
#include "support/MainFormFixture.h"
#include "support/MessageRecorder.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "support/ReferenceFiles.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/dialogs/CreateNewMarksForm.h"
#include "ui/dialogs/EnumPositionsEditor.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/dialogs/PseudoMarksForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/dialogs/TextEditorForm.h"
#include "ui/main/MainForm.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/sheets/SheetsOutputForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QtTest>

// The windows at their default sizes with a desktop font larger than the
// platform's own (as the common desktops set it): every text stays whole,
// the windows grow where their designed sizes are too small for it.
class ReadableSizesTest : public QObject {
    Q_OBJECT

private:
    QWidget mainWindow;
    MessageRecorder recorder;

    // Waits until the window is exposed so the check sees it laid out; hiding afterwards lets the
    // same window be shown again in another state.
    static void checkShown(QWidget *window)
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY_READABLE(window);
        window->hide();
    }

private slots:
    void initTestCase()
    {
        // Set before any dialog is constructed, so each one is built with the larger font.
        QFont font = QApplication::font();
        font.setPointSize(11);
        QApplication::setFont(font);
        mainWindow.setGeometry(0, 0, 1000, 800);
        mainWindow.show();
    }

    void query()
    {
        TfrmQuery form(&mainWindow);
        WhenDialogShown(&form, [&] {
            QVERIFY_READABLE(&form);
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        // The longest caption used with the query dialog, together with a label.
        form.Query(QStringLiteral("Задайте количество создаваемых позиций"), QString(), QStringLiteral("Количество:"));
    }

    void listEditor()
    {
        TfrmTextEditor form(&mainWindow);
        QStringList lines{QStringLiteral("скос")};
        WhenDialogShown(&form, [&] {
            QVERIFY_READABLE(&form);
            QTest::keyClick(&form, Qt::Key_Escape);
        });
        // The hint passed to EditList is the long text that must fit.
        form.EditList(lines, QStringLiteral("Каждое новое примечание размещайте на отдельной строке"));
    }

    void positionProperties()
    {
        ReferenceFolders folders;
        // A packed sample catalogue is written as Sortament.dat before the profile dialog is
        // built.
        ReferenceFolders::writeShipped("Sortament.dat", ReferenceFolders::packed(ReferenceFolders::sampleCatalogue()));
        TfrmProfile form(&mainWindow);
        auto *pages = form.findChild<QTabWidget *>(QStringLiteral("pcProperties"));
        auto *sections = form.findChild<QTabWidget *>(QStringLiteral("pcSections"));
        // Both section pages are checked in turn.
        for (int section : {0, 1}) {
            sections->setCurrentIndex(section);
            checkShown(&form);
        }
        // The curved check box and the third profile kind change which controls show; activated is
        // emitted by hand because setCurrentIndex alone does not emit it.
        form.findChild<QCheckBox *>(QStringLiteral("chbCurved"))->click();
        auto *kinds = form.findChild<QComboBox *>(QStringLiteral("cbProfiles"));
        kinds->setCurrentIndex(2);
        Q_EMIT kinds->activated(2);
        checkShown(&form);
        // Pages 1 and 2 of the properties tabs are checked in that curved state.
        for (int page : {1, 2}) {
            pages->setCurrentIndex(page);
            checkShown(&form);
        }
    }

    void markDialogs()
    {
        auto document = fixtures::NewDocument();
        fixtures::FillFixture(*document);
        TfrmMarksPoperties properties(&mainWindow, document.get());
        checkShown(&properties);
        TfrmPseudoMarks pseudoMarks(&mainWindow);
        WhenDialogShown(&pseudoMarks, [&] {
            QVERIFY_READABLE(&pseudoMarks);
            QTest::keyClick(&pseudoMarks, Qt::Key_Escape);
        });
        pseudoMarks.EditPseudoMarks(QStringLiteral("М1"), QStringLiteral("2|1|3"));
        TfrmCreateFewMarks newMarks(&mainWindow);
        checkShown(&newMarks);
        TfrmEnumPositionsEditor enumeration(&mainWindow, document.get());
        checkShown(&enumeration);
    }

    void positionPicker()
    {
        auto document = fixtures::NewDocument();
        TfrmPositions form(&mainWindow, document.get());
        checkShown(&form);
    }

    void aboutBox()
    {
        TfrmAbout form(&mainWindow);
        checkShown(&form);
    }

    void sheetLists()
    {
        // The global flag is set before either sheet form is constructed.
        WANMode = true;
        TfrmSheetsOutput source(&mainWindow);
        WhenDialogShown(&source, [&] {
            QVERIFY_READABLE(&source);
            // Cancelling through the action ends exec so the test can go on.
            source.actCancel->trigger();
        });
        source.exec();
        TfrmListMaker lists(&mainWindow);
        // Every tab of the list maker is checked.
        for (int page = 0; page < lists.pcMain->count(); ++page) {
            lists.pcMain->setCurrentIndex(page);
            checkShown(&lists);
        }
    }

    // Every page of the main window at its designed size, as a new user
    // without a settings file first sees it: captions, headers, buttons.
    void mainWindowPages()
    {
        MainFormFixture f(true, nullptr);
        f.form.NewFile();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QStringList cut;
        // Cut texts from every tab are collected with the tab caption in front, so one failure
        // message lists them all rather than stopping at the first.
        for (int page = 0; page < f.ui.pcMain->count(); ++page) {
            f.ui.pcMain->setCurrentIndex(page);
            for (const QString &text : CutTexts(&f.form))
                cut << f.ui.pcMain->tabText(page) + QStringLiteral(": ") + text;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(ReadableSizesTest)
#include "tst_readablesizes.moc"
