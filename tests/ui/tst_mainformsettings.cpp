/*
 * Checks how the main window reads, shows, stores and writes back its program settings, using the
 * Qt Test framework. Each slot builds a MainFormFixture, either with no settings file (nullptr) or
 * with the text of one. It then drives the controls much as a user would and checks the global
 * setting variables, the open document, the fixture's message recorder and the Params.ini the
 * window writes. The helpers in the anonymous namespace read that file back, look up its keys,
 * reproduce a user's pick or typing, and fill documents with or without calculated takeoffs. Tests
 * that span two windows capture the settings text from the first fixture and hand it to a later
 * one, so the order of their steps matters.
 */
#include "model/Common.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "platform/Registry.h"
#include "support/DocumentFixture.h"
#include "support/HeldThroughTheFile.h"
#include "support/MainFormFixture.h"
#include "support/ReadableTexts.h"
#include "support/TypeText.h"
#include "support/UnreadableFile.h"
#include "ui/dialogs/AboutForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/main/MainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

namespace {

// Reads the settings file under UserDataFolder as UTF-8. A file that is absent or cannot be opened
// gives an empty string, so every key looked up in it then comes back as "<missing>".
QString paramsText()
{
    QFile file(UserDataFolder + "/Params.ini");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the rest of the first line that begins with the key and '='. Because '=' must follow the
// key at once, "Pass" does not match a line such as "PassX=1". Sections are ignored, so a key that
// appears in two sections yields its first value.
QString valueOf(const QString &text, const QString &key)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    // A sentinel distinct from an empty value, so a test can tell a key written empty (Pass) from
    // a key not written at all (MarksColWidth4).
    return QStringLiteral("<missing>");
}

// What the user's choice of an item does.
void pick(QComboBox *combo, int index)
{
    // setCurrentIndex emits currentIndexChanged but never activated. Emitting activated as well
    // runs the handlers that react only to the user's choice.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Works through real key events, so the edit's validator filters each key and textEdited fires as
// it would for a user. A plain setText would bypass both.
void retype(QLineEdit *edit, const QString &keys)
{
    edit->selectAll();
    // Backspace over the full selection empties the edit. On an edit that is already empty it
    // changes nothing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
}

// A document whose takeoffs exist only once it is calculated.
void fillUncalculated(MainFormFixture &f)
{
    // FillFixture adds content without calculating it, so the metal takeoff count starts at 0.
    // Later tests take a nonzero count as proof that a recalculation ran.
    f.form.NewFile();
    fixtures::FillFixture(*f.form.Specification());
    QCOMPARE(f.form.Specification()->Metal_GetCount(), 0);
}

// Weights rounded to tenths, where a weld allowance a hair off shows.
const char TenthsRounding[] = "[Parameters]\nRoundingType=1\n";

// A new document with a mark of 50 kg and one of angles of two weights.
void fillMarks(MainFormFixture &f)
{
    // Recalculate runs only after both marks are added, so the weights read afterwards already
    // reflect the weld ratio in force at that point.
    f.form.NewFile();
    TSpecification &document = *f.form.Specification();
    fixtures::AddCalculated(document, fixtures::MakeUsual("1", 1, 50, 1000));
    fixtures::AddCalculated(document, fixtures::MakeUsual("2", 1, 3.77, 1000));
    fixtures::NewMark(document, "М1", 1, {{"1", 1, 0}});
    fixtures::NewMark(document, "М2", 3, {{"1", 1, 0}, {"2", 3, 0}});
    f.form.Recalculate();
}

// As the user types the ratio; the hidden heavier ratio only as though typed.
void typeRatio(QLineEdit *edit, const QString &text)
{
    // edHeavierRatio is hidden (see ratioEditsStoreRoundedValues), so key events cannot reach it.
    // Text set by the program alone stores nothing, which is why textEdited is emitted by hand
    // after setText.
    if (edit->isVisibleTo(edit->window())) {
        retype(edit, text);
        return;
    }
    edit->setText(text);
    emit edit->textEdited(text);
}

}  // namespace

// Each private slot runs as one test, and a slot ending in _data supplies its rows. The fixture's
// second constructor argument is the settings file text, or nullptr for no file.
class MainFormSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // With no settings file there is exactly one warning and the defaults apply. Closing then
    // writes a full file whose section order and size keys are checked here.
    void firstStartWithoutSettingsFile()
    {
        MainFormFixture f(false, nullptr);
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages.at(0).kind, MessageKind::Warning);
        QCOMPARE(f.recorder.messages.at(0).text,
                 QStringLiteral("Не найден файл с настройками программы!\r\n\r\nБудут принят настройки по умолчанию."));
        // The client size here is 824x640, while the file below stores the size of the outer
        // frame.
        QCOMPARE(f.form.size(), QSize(824, 640));
        QCOMPARE(f.ui.edDrawingScale->text(), QStringLiteral("10"));
        QCOMPARE(f.ui.edProxyPort->text(), QStringLiteral("8080"));
        // By default the recent work directory is the program's own folder.
        QCOMPARE(RecentWorkDirectory, ProgramFolder);

        // FormCloseQuery allows the close and writes Params.ini as it does, which is the file read
        // on the next line.
        QVERIFY(f.form.FormCloseQuery());
        const QString text = paramsText();
        QStringList sections;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1Char('[')))
                sections.append(line);
        QCOMPARE(sections, QStringList({"[Application]", "[Parameters]", "[Drawing]", "[MainForm]", "[System]",
                                        "[Proxy]", "[GUI]"}));
        // Compared with frameGeometry rather than size, so the stored height and width include the
        // window frame. controlsShowTheSettingsRead shows the same frame size restored on reading.
        QCOMPARE(valueOf(text, "MainWindowHeight").toInt(), f.form.frameGeometry().height());
        QCOMPARE(valueOf(text, "MainWindowWidth").toInt(), f.form.frameGeometry().width());
        QCOMPARE(valueOf(text, "Scale"), QStringLiteral("10"));
        QCOMPARE(valueOf(text, "TopOfAllWindows"), QStringLiteral("1"));
    }

    // Every control must show the value read from a full settings file, including values out of
    // range. The test also covers a check box that reads inverted, a combo box left unselected,
    // and zeros shown as blank.
    void controlsShowTheSettingsRead()
    {
        MainFormFixture f(false,
                          "[Parameters]\nMetalSampleByProfile=0\nRoundingType=2\nConsiderMetizInMark=1\n"
                          "[Drawing]\nScale=1.23456789\nHeightMainStamp=0.0000005\nLanguage=1\nSheetFormat=5\n"
                          "EnableEmptyRows=0\nEnableItalicFont=0\n"
                          "[MainForm]\nTopOfAllWindows=0\nTransparensy=1\n"
                          "[System]\nLogin=user@example.org\nPass=plain\nRememberPass=1\n"
                          "[Proxy]\nUseProxy=1\nType=7\nHost=proxy\nPort=0\nUseAuth=1\nUser=Иванов\n"
                          "[GUI]\nMainWindowHeight=500\nMainWindowWidth=700\n");
        // The file exists and is readable, so no message of any kind is raised.
        QVERIFY(f.recorder.messages.isEmpty());
        QCOMPARE(f.ui.cbMetalSampleType->currentIndex(), 0);
        QCOMPARE(f.ui.cbRoundingType->currentIndex(), 2);
        QVERIFY(f.ui.chbConsiderMetizInMark->isChecked());
        // Shown with at most six decimals and stored back as shown.
        QCOMPARE(f.ui.edDrawingScale->text(), QStringLiteral("1.234568"));
        // QCOMPARE on doubles compares fuzzily, so this holds for the six-decimal value that was
        // shown.
        QCOMPARE(Scale, 1.234568);
        // Rounded to six decimals, 0.0000005 becomes 0, and a zero value is shown as empty text.
        QCOMPARE(f.ui.edDrawingMainStampHeight->text(), QString());
        QCOMPARE(HeightMainStamp, 0.0);
        QCOMPARE(f.ui.cbLanguage->currentIndex(), 1);
        // SheetFormat=5 matches no item, so nothing is selected. The global keeps 5 all the same.
        QCOMPARE(f.ui.cbSheetFormat->currentIndex(), -1);
        QCOMPARE(SheetFormat, TSheetFormat(5));
        // The file says EnableEmptyRows=0, yet the box is checked, so this box is checked exactly
        // when the setting is off. drawingOptionsNeitherModifyNorRecalculate clicks it and finds
        // the setting false.
        QVERIFY(f.ui.chbEnableEmptyRows->isChecked());
        QVERIFY(!f.ui.chbItalicFont->isChecked());
        QVERIFY(!f.ui.actTopOfAllWindows->isChecked());
        QVERIFY(f.ui.actIsTransparent->isChecked());
        // Transparensy=1 keeps its action checked, but TopOfAllWindows=0 disables it.
        QVERIFY(!f.ui.actIsTransparent->isEnabled());
        QVERIFY(f.ui.chbProxyUse->isChecked());
        QCOMPARE(f.ui.cbProxyType->currentIndex(), 1);
        QCOMPARE(f.ui.edProxyHost->text(), QStringLiteral("proxy"));
        // Port=0 is shown blank, the same as the zero stamp height.
        QCOMPARE(f.ui.edProxyPort->text(), QString());
        QCOMPARE(ProxyPort, 0);
        QVERIFY(f.ui.chbProxyAuth->isChecked());
        QCOMPARE(f.ui.edProxyUser->text(), QStringLiteral("Иванов"));
        // No proxy password key is read from the file, so this edit stays empty.
        QCOMPARE(f.ui.edProxyPass->text(), QString());
        QCOMPARE(f.ui.edUserLogin->text(), QStringLiteral("user@example.org"));
        QCOMPARE(f.ui.edUserPass->text(), QStringLiteral("plain"));
        QVERIFY(f.ui.chbRememberPass->isChecked());
        QCOMPARE(f.form.frameGeometry().size(), QSize(700, 500));
    }

    // The settings and output pages at the window's default size, in both
    // service modes: every text whole, and the edits of one number as wide
    // as a number, not as the window.
    void pagesReadableAtTheDefaultSize_data()
    {
        // Each row sets WANMode in the settings text, so the pages are laid out for that service
        // mode.
        QTest::addColumn<bool>("wanMode");
        QTest::newRow("local network") << false;
        QTest::newRow("Internet") << true;
    }

    void pagesReadableAtTheDefaultSize()
    {
        QFETCH(bool, wanMode);
        MainFormFixture f(true, wanMode ? "[System]\nWANMode=1\n" : "[System]\nWANMode=0\n");
        f.form.NewFile();
        // Checking both proxy boxes enables their dependent edits, so those edits take part in the
        // readability check as well.
        f.ui.chbProxyUse->setChecked(true);
        f.ui.chbProxyAuth->setChecked(true);
        // Waiting until the window is exposed means its layouts have run, so the widths read below
        // are real ones.
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        for (QWidget *page : {static_cast<QWidget *>(f.ui.tsParameters), static_cast<QWidget *>(f.ui.tsSpecification)}) {
            f.ui.pcMain->setCurrentWidget(page);
            QVERIFY_READABLE(&f.form);
        }
        // The widest text each edit must hold. For example, 65535 is the largest port number, and
        // 1.234568 is a scale with six decimals.
        const QList<QPair<QLineEdit *, QString>> numbers{{f.ui.edCommonlWeldRatio, "100.25"},
                                                         {f.ui.edCommonExpenseRatio, "100.25"},
                                                         {f.ui.edDrawingScale, "1.234568"},
                                                         {f.ui.edDrawingMainStampHeight, "125.5"},
                                                         {f.ui.edProxyPort, "65535"}};
        for (const auto &[edit, widest] : numbers) {
            const QFontMetrics metrics = edit->fontMetrics();
            // The lower bound fits the widest value. The upper bound of 16 digit advances fails an
            // edit that has been stretched to the window's width.
            QVERIFY2(edit->width() >= metrics.horizontalAdvance(widest), qPrintable(edit->text()));
            QVERIFY2(edit->width() <= metrics.horizontalAdvance(QStringLiteral("0")) * 16, qPrintable(edit->text()));
            // Beside its caption, not apart from it.
            const QList<QLabel *> labels = edit->parentWidget()->findChildren<QLabel *>();
            // The caption is the label in the same parent whose buddy is this edit. Without one,
            // the placement check below has nothing to measure against.
            const auto caption = std::find_if(labels.begin(), labels.end(), [edit](QLabel *l) { return l->buddy() == edit; });
            QVERIFY(caption != labels.end());
            // The edit's left edge must start within 30 pixels of the caption's right edge.
            QVERIFY(edit->x() <= (*caption)->x() + (*caption)->width() + 30);
        }
    }

    void weldRatioTypedWithCommaChangesTheDocument()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        // Saving first makes the unmodified state the baseline, so the Modified check further down
        // can only come from the typing.
        f.form.SaveDocument(f.documentPath("a.tvk"));
        QCOMPARE(f.ui.edCommonlWeldRatio->text(), QStringLiteral("1"));
        QVERIFY(!f.state().Modified());

        // The edit holds a percentage: "12,5" becomes "12.5", which is stored as 12.5 / 100 =
        // 0.125. The mark's own weld ratio takes the common value as well.
        retype(f.ui.edCommonlWeldRatio, "12,5");
        QCOMPARE(f.ui.edCommonlWeldRatio->text(), QStringLiteral("12.5"));
        QCOMPARE(f.form.Specification()->CommonWeldRatio(), 0.125);
        QCOMPARE(f.form.Specification()->Marks_GetMarkByIndex(1)->WeldRatio(), 0.125);
        QVERIFY(f.state().Modified());

        // Letters, space and minus are all refused, so the text does not change.
        QTest::keyClicks(f.ui.edCommonlWeldRatio, "a -");
        QCOMPARE(f.ui.edCommonlWeldRatio->text(), QStringLiteral("12.5"));
        // Control keys pass.
        QTest::keyClick(f.ui.edCommonlWeldRatio, Qt::Key_Backspace);
        // A trailing point is accepted as text that is still being typed.
        QCOMPARE(f.ui.edCommonlWeldRatio->text(), QStringLiteral("12."));
    }

    // A pasted comma is the point, as a typed one is.
    void pastedDecimalCommaIsThePoint_data()
    {
        // Each row names an edit by its object name, which the test looks up with findChild.
        QTest::addColumn<QString>("edit");
        QTest::newRow("weld ratio") << "edCommonlWeldRatio";
        QTest::newRow("expense ratio") << "edCommonExpenseRatio";
        QTest::newRow("scale") << "edDrawingScale";
        QTest::newRow("stamp height") << "edDrawingMainStampHeight";
    }

    void pastedDecimalCommaIsThePoint()
    {
        QFETCH(QString, edit);
        MainFormFixture f;
        f.form.NewFile();
        auto *numberEdit = f.form.findChild<QLineEdit *>(edit);
        QVERIFY(numberEdit);
        // The clipboard is shared by the whole process, so each row sets its own text before
        // pasting.
        QGuiApplication::clipboard()->setText(QStringLiteral("12,5"));
        numberEdit->selectAll();
        PasteKeys(numberEdit);
        QCOMPARE(numberEdit->text(), QStringLiteral("12.5"));
        // Each stored value is brought back to the units its edit shows. Ratios are held as
        // fractions and multiplied by 100, so a weld ratio of 0.125 gives 12.5. Only the entry for
        // this row's edit is compared.
        const QMap<QString, double> stored = {{"edCommonlWeldRatio", f.form.Specification()->CommonWeldRatio() * 100},
                                              {"edCommonExpenseRatio", ExpenseRatio * 100},
                                              {"edDrawingScale", Scale},
                                              {"edDrawingMainStampHeight", HeightMainStamp}};
        QCOMPARE(stored.value(edit), 12.5);
    }

    // Typed ratios are stored rounded to four decimals of the fraction. Text set by the program
    // stores nothing and leaves the document unmodified.
    void ratioEditsStoreRoundedValues()
    {
        MainFormFixture f;
        f.form.NewFile();
        QCOMPARE(f.ui.edCommonExpenseRatio->text(), QStringLiteral("0"));
        QCOMPARE(f.ui.edHeavierRatio->text(), QStringLiteral("1"));
        QVERIFY(!f.ui.edHeavierRatio->isVisibleTo(&f.form));
        QVERIFY(!f.ui.edHeavierRatio->isEnabled());
        // Text the program shows is no edit and stores nothing.
        for (QLineEdit *edit : {f.ui.edCommonExpenseRatio, f.ui.edHeavierRatio, f.ui.edCommonlWeldRatio})
            edit->setText("3");
        // The globals and the document keep their earlier values: expense 0, heavier 1, and weld
        // 0.01 (the "1" percent shown).
        QCOMPARE(ExpenseRatio, 0.0);
        QCOMPARE(f.form.Specification()->GetHeavierRatio(), 1.0);
        QCOMPARE(f.form.Specification()->CommonWeldRatio(), 0.01);
        QVERIFY(!f.state().Modified());

        retype(f.ui.edCommonExpenseRatio, "2.344");
        // 2.344 % is 0.02344, which rounds to 0.0234 at four decimals.
        QCOMPARE(ExpenseRatio, 0.0234);
        // Hidden and disabled: only as though it had been typed.
        f.ui.edHeavierRatio->setText("1.23456");
        emit f.ui.edHeavierRatio->textEdited(f.ui.edHeavierRatio->text());
        // 1.23456 rounds to 1.2346 at four decimals.
        QCOMPARE(f.form.Specification()->GetHeavierRatio(), 1.2346);
        retype(f.ui.edCommonlWeldRatio, "0.004");
        // 0.004 % is 0.00004, which rounds to 0.0000 at four decimals.
        QCOMPARE(f.form.Specification()->CommonWeldRatio(), 0.0);
        QVERIFY(f.state().Modified());
        // A new document shows the values again and is not modified.
        f.form.CloseDocument();
        f.form.NewDocument();
        // ExpenseRatio is a global rather than a document value, so the new document shows it
        // again as 0.0234 × 100 = 2.34.
        QCOMPARE(f.ui.edCommonExpenseRatio->text(), QStringLiteral("2.34"));
        QVERIFY(!f.state().Modified());
    }

    // A typed ratio is stored as its file reads it back (the document file,
    // the settings file for the expense ratio): the figures shown after
    // typing stay through a save and reopen in this window, whose edit shows
    // the ratio already, and in a fresh one, which stores it from the text.
    void typedRatiosHoldThroughTheFiles_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        // A 50 kg mark weighs 50.5 once reopened: not 50.6 as typed.
        QTest::newRow("weld 1.1 %") << "edCommonlWeldRatio" << "1.1";
        QTest::newRow("weld 1.3 %") << "edCommonlWeldRatio" << "1.3";
        QTest::newRow("weld 1.4 %") << "edCommonlWeldRatio" << "1.4";
        QTest::newRow("weld 1.8 %") << "edCommonlWeldRatio" << "1.8";
        QTest::newRow("weld of 17 digits") << "edCommonlWeldRatio" << "123456789012345.67";
        QTest::newRow("expense 1.1 %") << "edCommonExpenseRatio" << "1.1";
        QTest::newRow("expense 0.7 %") << "edCommonExpenseRatio" << "0.7";
        QTest::newRow("heavier of 17 digits") << "edHeavierRatio" << "12345678901234567";
    }

    void typedRatiosHoldThroughTheFiles()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        // The temporary directory outlives both fixtures, so the saved document is still there for
        // the fresh window to open.
        QTemporaryDir kept;
        const QString path = kept.filePath("ratios.tvk");
        QStringList typed;
        double typedExpense = 0;
        QByteArray params;
        {
            MainFormFixture f(true, TenthsRounding);
            fillMarks(f);
            // Moving the clock a second ahead keeps the typed change from joining the snapshot
            // taken while the marks were filled in.
            f.clock.advance(1000);
            typeRatio(f.form.findChild<QLineEdit *>(edit), text);
            QVERIFY(f.state().Modified());
            typed = ShownAndHeld(f);
            typedExpense = ExpenseRatio;
            QCOMPARE(ShownAndHeldAfterReopening(f, path), typed);
            f.form.WriteParams();
            // Captured as bytes because the next fixture takes the settings text as a C string.
            params = paramsText().toUtf8();
        }
        MainFormFixture fresh(true, params.constData());
        // Both sides go through fixtures::Exact, since QCOMPARE would compare plain doubles
        // fuzzily.
        QCOMPARE(fixtures::Exact(ExpenseRatio), fixtures::Exact(typedExpense));
        QVERIFY(fresh.form.OpenDocument(path));
        QCOMPARE(ShownAndHeld(fresh), typed);
    }

    // Every weld percentage from 0.01 to 5.00: for about a quarter of them
    // the percentage times 0.01 is a hair off the ratio the file holds.
    void everyWeldPercentageHoldsThroughTheFile()
    {
        // Every step types one percentage, saves to the same path, reopens, and records the
        // percentage if the figures shown or held change.
        MainFormFixture f(true, TenthsRounding);
        fillMarks(f);
        const QString path = f.documentPath("weld.tvk");
        QStringList changed;
        for (int hundredths = 1; hundredths <= 500; ++hundredths) {
            // QString::number uses up to six significant digits, so 1 gives "0.01", 100 gives "1",
            // and 250 gives "2.5".
            const QString percent = QString::number(hundredths / 100.0);
            f.clock.advance(1000);
            retype(f.ui.edCommonlWeldRatio, percent);
            const QStringList typed = ShownAndHeld(f);
            if (ShownAndHeldAfterReopening(f, path) != typed)
                changed << percent;
        }
        // Comparing against an empty list makes a failure print every percentage that changed.
        QCOMPARE(changed, QStringList());
    }

    // Making or opening a document shows its ratios and stores them back
    // rounded, but as no edit: after it the history holds the one snapshot,
    // Undo is disabled, and the figures are those of the stored ratios.
    void openingStoresTheRatiosWithoutAnEditStep()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        // Six decimals of the ratio, so the opening step must round it (0.123456 becomes 0.1235).
        f.form.Specification()->SetCommonWeldRatio(0.123456);
        ExpenseRatio = 0.05;
        f.form.Specification()->SetHeavierRatio(1.5);
        const QString path = f.documentPath("ratios.tvk");
        QVERIFY(f.form.SaveDocument(path));
        f.form.CloseDocument();
        // The globals are reset so that only opening the document can put the file's expense and
        // heavier ratios back.
        ExpenseRatio = 0;
        f.form.Specification()->SetHeavierRatio(1);
        f.ui.tsParameters->RefreshRatioEdits();  // the edits show other values than the file's

        // Every step seems to take a second, so no two snapshots would merge.
        f.clock.stepPerReading = 1000;
        QVERIFY(f.form.OpenDocument(path));
        QCOMPARE(f.form.Specification()->RedoUndo_Count(), 1);
        QVERIFY(!f.ui.actUndo->isEnabled());
        QVERIFY(!f.state().Modified());
        // The stored common ratio is rounded to four decimals, and the mark's ratio follows it.
        QCOMPARE(f.form.Specification()->CommonWeldRatio(), 0.1235);
        QCOMPARE(f.form.Specification()->Marks_GetMarkByIndex(1)->WeldRatio(), 0.1235);
        QCOMPARE(f.ui.edCommonlWeldRatio->text(), FloatToStrBlank(12.3456));
        QCOMPARE(f.ui.edHeavierRatio->text(), QStringLiteral("1.5"));
        QCOMPARE(f.form.Specification()->GetHeavierRatio(), 1.5);

        // The same for a new document.
        f.form.CloseDocument();
        f.form.NewDocument();
        QCOMPARE(f.form.Specification()->RedoUndo_Count(), 1);
        QVERIFY(!f.ui.actUndo->isEnabled());
        QVERIFY(!f.state().Modified());

        // Typing into an edit is an edit.
        retype(f.ui.edCommonExpenseRatio, "7");
        QVERIFY(f.state().Modified());
        QVERIFY(f.ui.actUndo->isEnabled());
    }

    // Drawing options change their globals at once, but they neither mark the document modified
    // nor recalculate it. The metal takeoff count stays at 0.
    void drawingOptionsNeitherModifyNorRecalculate()
    {
        MainFormFixture f;
        fillUncalculated(f);
        pick(f.ui.cbLanguage, 2);
        pick(f.ui.cbSheetFormat, 1);
        // A comma typed here is taken as the point, so the scale becomes 2.5.
        retype(f.ui.edDrawingScale, "2,5");
        retype(f.ui.edDrawingMainStampHeight, "60");
        f.ui.chbEnableEmptyRows->click();
        f.ui.chbItalicFont->click();
        QCOMPARE(Language, TLanguage(2));
        QCOMPARE(SheetFormat, TSheetFormat(1));
        QCOMPARE(Scale, 2.5);
        QCOMPARE(HeightMainStamp, 60.0);
        QVERIFY(!EnableEmptyRows);
        QVERIFY(!EnableItalicFont);
        QVERIFY(!f.state().Modified());
        QCOMPARE(f.form.Specification()->Metal_GetCount(), 0);
    }

    void calculationChoicesRecalculateWithoutModifying_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("rounding") << 0;
        QTest::newRow("metal grouping") << 1;
        QTest::newRow("fasteners in marks") << 2;
    }

    // Each row changes one calculation choice. The takeoff count becoming nonzero shows that a
    // recalculation ran, while the document still stays unmodified.
    void calculationChoicesRecalculateWithoutModifying()
    {
        QFETCH(int, choice);
        MainFormFixture f;
        fillUncalculated(f);
        if (choice == 0) {
            pick(f.ui.cbRoundingType, 3);
            QCOMPARE(RoundingType, TRoundingType(3));
        } else if (choice == 1) {
            pick(f.ui.cbMetalSampleType, 0);
            QVERIFY(!MetalSampleByProfile);
        } else {
            f.ui.chbConsiderMetizInMark->click();
            QVERIFY(ConsiderMetizInMark);
        }
        QVERIFY(f.form.Specification()->Metal_GetCount() > 0);
        QVERIFY(!f.state().Modified());
    }

    // With no document open, picking a rounding type leaves the global at 0 and the calculation
    // actions disabled. NewFile enables them.
    void calculationChoicesNeedADocument()
    {
        MainFormFixture f;
        pick(f.ui.cbRoundingType, 1);
        QCOMPARE(RoundingType, TRoundingType(0));
        QVERIFY(!f.ui.actMetalSampleTypeChange->isEnabled());
        f.form.NewFile();
        QVERIFY(f.ui.actRounding->isEnabled());
    }

    // Each proxy control is enabled only while the boxes it depends on are checked. Host, type and
    // port update their globals on every keystroke.
    void proxyControlsFollowTheirCheckBoxes()
    {
        MainFormFixture f;
        f.form.NewFile();
        QVERIFY(!f.ui.chbProxyUse->isChecked());
        QVERIFY(!f.ui.edProxyHost->isEnabled());
        // Authentication cannot be changed until the proxy is in use.
        QVERIFY(!f.ui.chbProxyAuth->isEnabled());
        f.ui.chbProxyUse->click();
        QVERIFY(UseProxy);
        QVERIFY(f.ui.actProxy->isChecked());
        QVERIFY(f.ui.edProxyHost->isEnabled());
        QVERIFY(f.ui.cbProxyType->isEnabled());
        QVERIFY(!f.ui.edProxyUser->isEnabled());
        f.ui.chbProxyAuth->click();
        QVERIFY(ProxyUseAuth);
        QVERIFY(f.ui.edProxyUser->isEnabled());
        QVERIFY(f.ui.edProxyPass->isEnabled());

        pick(f.ui.cbProxyType, 1);
        QCOMPARE(ProxyType, TProxyType(1));
        QTest::keyClicks(f.ui.edProxyHost, "10.0.0.1");
        QCOMPARE(ProxyHost, QStringLiteral("10.0.0.1"));
        retype(f.ui.edProxyPort, "3128x9");
        // The 'x' is refused, so the remaining digits form 31289.
        QCOMPARE(f.ui.edProxyPort->text(), QStringLiteral("31289"));
        // Another digit would make 312891, which is above 65535, so the key is refused and the
        // port stays 31289.
        QTest::keyClicks(f.ui.edProxyPort, "1");
        QCOMPARE(ProxyPort, 31289);
        f.ui.edProxyPort->clear();
        QCOMPARE(ProxyPort, 0);
        f.ui.chbProxyUse->click();
        QVERIFY(!UseProxy);
        // Unchecking the proxy disables the user edit again, even though authentication is still
        // checked.
        QVERIFY(!f.ui.edProxyUser->isEnabled());
    }

    void proxyPasswordLivesInMemoryOnly()
    {
        {
            MainFormFixture f;
            // Unlike the ratio edits, this edit stores text set by the program, so it reacts to
            // any text change, not only to typing.
            f.ui.edProxyPass->setText("proxy-secret");
            QCOMPARE(ProxyPassword, QStringLiteral("proxy-secret"));
            QCOMPARE(f.ui.edProxyPass->echoMode(), QLineEdit::Password);
            f.form.WriteParams();
            // Writing the settings leaves the password out of the file.
            QVERIFY(!paramsText().contains("proxy-secret"));
        }
        // The first fixture has already been destroyed, so this one starts from the written file
        // alone, and the password has gone from memory as well.
        MainFormFixture f;
        QVERIFY(ProxyPassword.isEmpty());
        QVERIFY(f.ui.edProxyPass->text().isEmpty());
    }

    void passwordNotRememberedIsWrittenEmpty()
    {
        MainFormFixture f(false, "[System]\nRememberPass=0\nPass=abc\n");
        QCOMPARE(f.ui.edUserPass->text(), QStringLiteral("abc"));
        f.form.WriteParams();
        // An empty string rather than "<missing>": the Pass key is written, but with no value.
        QCOMPARE(valueOf(paramsText(), "Pass"), QString());
    }

    // In the Internet mode the user types the account on the output page;
    // the requests send it, and the file keeps the password only when asked.
    void accountIsTypedOnTheOutputPage()
    {
        MainFormFixture f(true, "[System]\nWANMode=1\nRememberPass=0\n");
        // The settings file puts the window in Internet mode, and UpdateNetModeUI applies that
        // mode to the controls before they are checked.
        f.form.UpdateNetModeUI();
        f.form.NewFile();
        f.ui.pcMain->setCurrentWidget(f.ui.tsSpecification);
        QVERIFY(f.ui.edUserLogin->isEnabled() && f.ui.edUserPass->isEnabled());
        QVERIFY(f.ui.chbRememberPass->isEnabled());
        QTest::keyClicks(f.ui.edUserLogin, "ivanov");
        QTest::keyClicks(f.ui.edUserPass, "secret");
        // Each keystroke updates the globals, so the requests use the account as it was typed.
        QCOMPARE(Login, QStringLiteral("ivanov"));
        QCOMPARE(Pass, QStringLiteral("secret"));
        f.form.WriteParams();
        QCOMPARE(valueOf(paramsText(), "Login"), QStringLiteral("ivanov"));
        QCOMPARE(valueOf(paramsText(), "Pass"), QString());

        QTest::mouseClick(f.ui.chbRememberPass, Qt::LeftButton);
        QVERIFY(RememberPass);
        f.form.WriteParams();
        QVERIFY(!valueOf(paramsText(), "Pass").isEmpty());
        // Once the password is to be remembered, the file holds a non-empty value, but not the
        // typed text.
        QVERIFY(!paramsText().contains("secret"));
    }

    void transparencyOfTheInactiveWindow_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("inactiveOpacity");
        // Only the window kept on top and set transparent fades when inactive, to an opacity of
        // 64/255. The other rows stay fully opaque.
        QTest::newRow("both on") << QByteArray("[MainForm]\nTopOfAllWindows=1\nTransparensy=1\n") << 64 / 255.0;
        QTest::newRow("not on top") << QByteArray("[MainForm]\nTopOfAllWindows=0\nTransparensy=1\n") << 1.0;
        QTest::newRow("not transparent") << QByteArray("[MainForm]\nTopOfAllWindows=1\nTransparensy=0\n") << 1.0;
    }

    void transparencyOfTheInactiveWindow()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, inactiveOpacity);
        MainFormFixture f(true, text.constData());
        // The transparency action is enabled exactly when the window is kept on top.
        QCOMPARE(f.ui.actIsTransparent->isEnabled(), TopOfAllWindows);
        f.form.AppDeactivate();
        QCOMPARE(f.form.windowOpacity(), inactiveOpacity);
        f.form.AppActivate();
        QCOMPARE(f.form.windowOpacity(), 1.0);
    }

    // Triggering a checkable action flips both its check state and its global. Turning the window
    // back on top re-enables transparency, which can then be switched off.
    void viewMenuActionsChangeTheSettings()
    {
        MainFormFixture f;
        QVERIFY(f.ui.actTopOfAllWindows->isChecked());
        f.ui.actTopOfAllWindows->trigger();
        QVERIFY(!TopOfAllWindows);
        QVERIFY(!f.ui.actIsTransparent->isEnabled());
        f.ui.actTopOfAllWindows->trigger();
        f.ui.actIsTransparent->trigger();
        QVERIFY(!Transparensy);
        QStringList menu;
        // Looks up the view menu by its title text, then lists its items with separators shown as
        // "-".
        for (QAction *menuAction : f.form.menuBar()->actions())
            if (menuAction->text() == QStringLiteral("Вид"))
                for (QAction *item : menuAction->menu()->actions())
                    menu.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        QCOMPARE(menu, QStringList({"Прозрачность неактивного окна", "-", "Поверх всех окон"}));
    }

    void switchingTheServiceMode()
    {
        MainFormFixture f;
        // The hosts and contact addresses are set before the switch, so the texts it rewrites can
        // be checked against known values.
        LocalServiceHost = "drawings.local";
        InternetContactAddress = "help@example.org";
        LocalContactAddress = "office@example.local";
        QAction *manual = f.ui.actManual;
        QAction *draw = f.ui.actDrawSpecification;
        auto *about = new TfrmAbout(&f.form);
        auto *memo = about->findChild<QPlainTextEdit *>("Memo1");
        // The address in the memo is written in other letter case, so the replacement below must
        // match it regardless of case.
        memo->setPlainText("Пишите: HELP@example.org");
        f.form.NewFile();
        f.form.UpdateNetModeUI();
        QVERIFY(!f.ui.panNetwork->isHidden());
        QVERIFY(!f.ui.lblInternetAccess->isHidden());

        // The fixture starts in Internet mode, so this first trigger turns it off and reports that
        // in a message.
        f.ui.actWANModeSwitcher->trigger();
        QVERIFY(!WANMode);
        QCOMPARE(f.ui.pcMain->currentWidget(), f.ui.tsSpecification);
        QCOMPARE(f.recorder.messages.last().text, QStringLiteral("Деактивирован режим работы программы через Интернет"));
        QVERIFY(!f.ui.panNetwork->isHidden());  // until the next tick
        // QTimer::timeout takes a private tag argument, which {} supplies, so the tick's handler
        // runs at once and hides the network panel.
        f.ui.Timer1->timeout({});
        QVERIFY(f.ui.panNetwork->isHidden());
        QVERIFY(f.ui.pcNetParams->isHidden());
        QVERIFY(f.ui.lblInternetAccess->isHidden());
        QVERIFY(!f.ui.actRememberPass->isEnabled());
        QVERIFY(!manual->isEnabled());
        QVERIFY(!manual->isVisible());
        QCOMPARE(draw->toolTip(), QStringLiteral("Для вычерчивания потребуется подключение к drawings.local"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Пишите: office@example.local"));

        f.ui.actWANModeSwitcher->trigger();
        QCOMPARE(f.recorder.messages.last().text, QStringLiteral("Активирован режим работы программы через Интернет"));
        f.form.UpdateNetModeUI();
        QVERIFY(!f.ui.panNetwork->isHidden());
        QVERIFY(!f.ui.pcNetParams->isHidden());
        QVERIFY(f.ui.edUserLogin->isEnabledTo(&f.form));
        QVERIFY(f.ui.edUserPass->isEnabledTo(&f.form));
        QVERIFY(f.ui.actRememberPass->isEnabled());
        QVERIFY(manual->isVisible());
        // Back in Internet mode, the tooltip names the Internet host, and the memo's contact
        // address changes back as well.
        QCOMPARE(draw->toolTip(), QStringLiteral("Для вычерчивания потребуется подключение к ") + InternetServiceHost);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Пишите: help@example.org"));
    }

    void shortcutOfTheServiceMode()
    {
        MainFormFixture f;
        QCOMPARE(f.ui.actWANModeSwitcher->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
        // Adding the action to the window itself keeps its shortcut working even when no menu
        // holding it is shown.
        QVERIFY(f.form.actions().contains(f.ui.actWANModeSwitcher));
    }

    void listAndPanelSizesComeFromTheFile()
    {
        // Column widths and panel sizes come from the GUI section of the file. A width with no
        // key, such as MarksColWidth2, keeps its designed value of 60.
        MainFormFixture f(true, "[GUI]\nMarksColWidth0=85\nMarksColWidth1=86\nMarksColWidth3=82\n"
                                "PositionColWidth2=140\nPositionColWidth4=30\nMarkPositionsColWidth11=170\n"
                                "MetalColWidth0=111\n"
                                "MetizesColWidth5=222\nPanelResultsHeight=10\nPanelRequiredWidth=300\n");
        // The lower area gets its height once its page is first shown.
        QCOMPARE(f.ui.panResultsBase->isVisible(), false);
        f.form.NewFile();
        f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
        QList<int> widths;
        for (int column = 0; column < 4; ++column)
            widths.append(f.ui.dgMarks->columnWidth(column));
        QCOMPARE(widths, QList<int>({85, 86, 60, 82}));
        QCOMPARE(f.ui.dgPositions->columnWidth(2), 140);
        // The user's own width, even one narrower than its caption.
        QCOMPARE(f.ui.dgPositions->columnWidth(4), 30);
        QCOMPARE(f.ui.dgMarkPositions->columnWidth(11), 170);
        QCOMPARE(f.ui.dgMetal->columnWidth(0), 111);
        QCOMPARE(f.ui.lvMetizes->columnWidth(5), 222);
        // The file asks for a results height of 10, but the panel settles at 165. QTRY_COMPARE
        // waits because the height is only applied after the page is shown.
        QTRY_COMPARE(f.ui.panResultsBase->height(), 165);
        QCOMPARE(f.ui.panRequired->width(), 300);

        f.ui.dgMarks->setColumnWidth(2, 99);
        f.ui.dgPositions->setColumnWidth(9, 41);
        f.ui.dgMarkPositions->setColumnWidth(1, 42);
        f.ui.dgMetal->setColumnWidth(2, 43);
        f.ui.lvMetizes->setColumnWidth(0, 44);
        f.form.WriteParams();
        const QString text = paramsText();
        QCOMPARE(valueOf(text, "MarksColWidth2"), QStringLiteral("99"));
        // No key is written for a fifth column of the marks list.
        QCOMPARE(valueOf(text, "MarksColWidth4"), QStringLiteral("<missing>"));
        QCOMPARE(valueOf(text, "PositionColWidth9"), QStringLiteral("41"));
        QCOMPARE(valueOf(text, "MarkPositionsColWidth1"), QStringLiteral("42"));
        QCOMPARE(valueOf(text, "MetalColWidth2"), QStringLiteral("43"));
        QCOMPARE(valueOf(text, "MetizesColWidth0"), QStringLiteral("44"));
        QCOMPARE(valueOf(text, "PanelResultsHeight"), QStringLiteral("165"));
        QCOMPARE(valueOf(text, "PanelRequiredWidth"), QStringLiteral("300"));
    }

    // With no file, the designed sizes apply: WriteParams before the page is ever shown already
    // reports the results height of 181 that the page later takes.
    void withoutSettingsFileTheDesignedSizesStay()
    {
        MainFormFixture f(true, nullptr);
        // A page never shown keeps the sizes it is to get.
        f.form.WriteParams();
        QCOMPARE(valueOf(paramsText(), "PanelResultsHeight"), QStringLiteral("181"));
        f.form.NewFile();
        f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
        QTRY_COMPARE(f.ui.panResultsBase->height(), 181);
        QCOMPARE(f.ui.dgMarks->columnWidth(0), 85);
        QCOMPARE(f.ui.dgMetal->columnWidth(1), 133);
        QCOMPARE(f.ui.lvMetizes->columnWidth(5), 200);
        QCOMPARE(f.ui.panRequired->width(), 377);
    }

    void writeFailuresAreReported()
    {
        MainFormFixture f;
        // A folder where the file should be.
        QVERIFY(QFile::remove(UserDataFolder + "/Params.ini"));
        QVERIFY(QDir().mkpath(UserDataFolder + "/Params.ini"));
        f.form.WriteParams();
        QCOMPARE(f.recorder.messages.last().kind, MessageKind::Error);
        QCOMPARE(f.recorder.messages.last().text,
                 QStringLiteral("При сохранении настроек программы в файл произошла ошибка!\r\n\r\nНастройки не сохранены."));

        const QString folder = UserDataFolder;
        // With the whole folder gone, the message names the folder instead.
        QVERIFY(QDir(folder).removeRecursively());
        f.form.WriteParams();
        QCOMPARE(f.recorder.messages.last().text, QStringLiteral("Невозможно сохранить настройки программы в \"")
                                                      + folder + QStringLiteral("\"!\r\n\r\nКаталог не существует."));
        // WriteParams does not recreate the missing folder.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A settings file that is there but cannot be read is never written
    // over, whether it could not be read at the close or already at the
    // start (the settings are then the defaults, also once it can be read
    // again); the user is told where it lies.
    void unreadableSettingsAreLeftAsTheyAre()
    {
        // An unknown section is included so that the final comparison shows the file left byte for
        // byte as it was.
        const QByteArray text = "[Drawing]\nScale=3\n[Mine]\nKept=1\n";
        MainFormFixture f(false, text.constData());
        const QString path = UserDataFolder + "/Params.ini";
        const QString notSaved = QStringLiteral("Невозможно сохранить настройки программы в \"") + path
                                 + QStringLiteral("\"!\r\n\r\nФайл не удалось прочитать, он оставлен без изменений.");
        {
            const UnreadableFile unreadable(path);
            QVERIFY(unreadable.Unreadable());
            f.form.WriteParams();
            // The only message is this error: opening with a readable file raised nothing.
            QCOMPARE(f.recorder.messages.size(), 1);
            QCOMPARE(f.recorder.messages.last().kind, MessageKind::Error);
            QCOMPARE(f.recorder.messages.last().text, notSaved);
        }
        QCOMPARE(paramsText(), QString::fromUtf8(text));

        // An optional holds the unreadable state so it can end with reset() while startedWithout,
        // built during that state, stays alive.
        std::optional<UnreadableFile> unreadable(std::in_place, path);
        // A second window started while the file is unreadable raises its warning through the same
        // recorder and runs on the defaults.
        TfrmMain startedWithout;
        QCOMPARE(f.recorder.messages.last().kind, MessageKind::Warning);
        QCOMPARE(f.recorder.messages.last().text,
                 QStringLiteral("Не удалось прочитать файл с настройками программы \"") + path
                     + QStringLiteral("\"!\r\n\r\nБудут приняты настройки по умолчанию, файл останется без изменений."));
        unreadable.reset();
        // Even once the file can be read again, the window that started without it still refuses
        // to write over it.
        startedWithout.WriteParams();
        QCOMPARE(f.recorder.messages.last().text, notSaved);
        QCOMPARE(paramsText(), QString::fromUtf8(text));
    }

    void userBucket_data()
    {
        // Each row gives the bucket written to the file, the GA value written to the registry
        // beforehand (none if empty), the range the resulting bucket must fall in, and whether GA
        // is then set equal to that bucket.
        QTest::addColumn<int>("bucket");
        QTest::addColumn<QString>("storedGA");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<bool>("gaFollows");
        QTest::newRow("first start") << 0 << QString() << 1 << 399 << true;
        QTest::newRow("kept high bucket") << 100 << "512" << 512 << 512 << false;
        QTest::newRow("high bucket drawn again") << 650 << "100" << 400 << 799 << true;
        QTest::newRow("low stays low") << 5 << "17" << 1 << 399 << true;
    }

    void userBucket()
    {
        QFETCH(int, bucket);
        QFETCH(QString, storedGA);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(bool, gaFollows);
        // The bucket reaches the window as MainWindowInfo in the file's GUI section.
        MainFormFixture f(false, QStringLiteral("[GUI]\nMainWindowInfo=%1\n").arg(bucket).toUtf8().constData());
        if (!storedGA.isEmpty())
            QVERIFY(platform::writeRegistryString("GA", storedGA));
        f.form.UpdateUserBucket();
        QVERIFY(MainWindowInfo >= lowest && MainWindowInfo <= highest);
        // Either the registry holds the new bucket, or it keeps the value that was written
        // beforehand.
        QCOMPARE(platform::readRegistryInteger("GA"), gaFollows ? MainWindowInfo : storedGA.toInt());
        f.form.WriteParams();
        // The resulting bucket is written back under the same key.
        QCOMPARE(valueOf(paramsText(), "MainWindowInfo"), QString::number(MainWindowInfo));
    }

    void hostIdIsMadeOnceAndKept()
    {
        MainFormFixture f;
        const QString first = GetHostId();
        // Exactly 32 digits, all upper-case hexadecimal.
        QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(first).hasMatch());
        // A second call returns the same id rather than making a new one.
        QCOMPARE(GetHostId(), first);
        // Kept in the registry, where the next start finds it.
        QCOMPARE(platform::readRegistryString("HostID"), first);
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every slot. The moc include is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MainFormSettingsTest)
#include "tst_mainformsettings.moc"
