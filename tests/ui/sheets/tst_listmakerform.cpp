/*
 * Drives the sheet-list window TfrmListMaker through ShowSheets with compressed replies built by
 * the fixtures. It checks the five pages, the column captions and widths, row texts, weight
 * panels, reported messages and text export. One form made in initTestCase serves the tests, and
 * init only hides it, so each test loads its own reply first. MessageRecorder collects the kind
 * and text of what the form reports. The column-width test builds a form of its own under a chosen
 * font size.
 */
#include "ui/main/MessageBoxSink.h"
#include "ui/sheets/ListMakerForm.h"
#include "support/MessageRecorder.h"
#include "support/ReadableTexts.h"
#include "support/SheetsReply.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QtTest>

using namespace fixtures;

namespace {

QStringList Row(const QTableWidget *list, int row)
{
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column)
        texts << (list->item(row, column) ? list->item(row, column)->text() : QStringLiteral("<none>"));
    return texts;
}

QStringList Headers(const QTableWidget *list)
{
    QStringList captions;
    for (int column = 0; column < list->columnCount(); ++column)
        captions << list->horizontalHeaderItem(column)->text() + " " + QString::number(list->columnWidth(column));
    return captions;
}

// The captions with their designed widths, wider where a caption needs more.
QStringList Designed(const QTableWidget *list, const QList<QPair<QString, int>> &columns)
{
    QStringList captions;
    for (int column = 0; column < columns.size(); ++column)
        captions << columns.at(column).first + " "
                        + QString::number(qMax(columns.at(column).second,
                                               list->horizontalHeader()->sectionSizeHint(column)));
    return captions;
}

// Two drawings, two indexes, metal of two kinds and one fastener.
QByteArray FullReply()
{
    // Drawing 1 holds К1 (2) and Б2 (0.5), 2.5 in all, and drawing 2 holds Б1 (1.5), so the total
    // is 4. Index Б sums 1.5 + 0.5 = 2 and index К is 2. Metal sums 3 + 2.5 = 5.5, and the
    // fastener gives 4 × 0.25 = 1. The tests below expect these figures.
    return CompressedReply(SheetsText(
        {MarkLine("Б1", "2", "1.5", "Балка"), MarkLine("К1", "1", "2", "Колонна"), MarkLine("Б2", "1", "0.5", "Балка")},
        {MetalLine("6", "10", "3"), MetalLine("1", "50x5", "2.5")}, {MetizLine("Болт М16", "4", "0.25")}));
}

// Drawings, marks, metal and fasteners with the long names of real drawings.
QByteArray LongNamesReply()
{
    // The weights are fixed long numbers, and the eighth field, the drawing note, is the same for
    // every mark. The name, count, description, mark note and drawing vary.
    const auto mark = [](const char *name, const char *count, const char *description, const char *note,
                         const char *drawing) {
        return SheetsLine({QString::fromUtf8(name), QString::fromUtf8(count), QString::fromUtf8(description),
                           QStringLiteral("1234.567"), QStringLiteral("24691.34"), QString::fromUtf8(note),
                           QString::fromUtf8(drawing), QStringLiteral("Каркас склада")});
    };
    const auto metal = [](const char *kind, const char *profile, const char *gost, const char *steel) {
        return SheetsLine({QString::fromUtf8(kind), QString::fromUtf8(profile), QString::fromUtf8(gost),
                           QStringLiteral("123456.789"), QString::fromUtf8(steel), QStringLiteral("ГОСТ 27772-2015")});
    };
    const auto metiz = [](const char *name, const char *gost, const char *steel, const char *steelGost) {
        return SheetsLine({QString::fromUtf8(name), QString::fromUtf8(gost), QStringLiteral("1248"),
                           QStringLiteral("0.1234"), QString::fromUtf8(steel), QString::fromUtf8(steelGost)});
    };
    // Long profiles, standards and steel grades must widen the columns past their designed widths.
    // Two marks share drawing 1024, so the drawing list has two rows.
    return CompressedReply(SheetsText(
        {mark("ФП10", "12", "Ферма подстропильная", "с накладками", "1024"),
         mark("БП12", "148", "Балка перекрытия", "оцинкованная", "1024"),
         mark("СГ11", "36", "Связь горизонтальная", "по оси А", "1025")},
        {metal("4", "1020x12", "ГОСТ 10704-91", "С345-4"), metal("5", "140x140x5", "ГОСТ 30245-2003", "С255")},
        {metiz("Болт М16x50", "ГОСТ 7798-70", "8.8", "ГОСТ ISO 898-1-2014"),
         metiz("Болт М16x60", "ГОСТ 7798-70", "8.8", "ГОСТ ISO 898-1-2014"),
         metiz("Гайка М16", "ГОСТ 5915-70", "8", "ГОСТ ISO 898-2-2015")}));
}

}  // namespace

// The shared form is built over a shown 1000 × 800 main window. Since init only hides it, a test
// that skips ShowSheets would see the previous test's rows.
class ListMakerFormTest : public QObject {
    Q_OBJECT

private:
    QWidget mainWindow;
    TfrmListMaker *form = nullptr;

    // Splitting on '\n' leaves a final empty entry when the text ends with a line break, which is
    // why many expected lists end with "".
    QStringList MemoLines() const { return form->Memo->toPlainText().split('\n'); }

    // Selecting a row is what makes the form fill the lower list for that drawing or index.
    void Select(QTableWidget *list, int row) const { list->selectRow(row); }

private slots:
    void initTestCase()
    {
        // A fixed frame gives a known rectangle to check the form's centring against.
        mainWindow.setGeometry(50, 40, 1000, 800);
        mainWindow.show();
        // The form does not keep the main window as its parent (pagesAndColumns checks this), so
        // cleanupTestCase deletes it itself.
        form = new TfrmListMaker(&mainWindow);
    }

    void cleanupTestCase() { delete form; }

    // Hiding it lets each test tell whether ShowSheets showed the form.
    void init() { form->hide(); }

    void pagesAndColumns()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Ведомости"));
        QVERIFY(!form->parentWidget());  // its own task bar button
        QStringList pages;
        for (int i = 0; i < form->pcMain->count(); ++i)
            pages << form->pcMain->tabText(i);
        // The page order matters: the width test takes page 0 as drawings and page 1 as indexes.
        QCOMPARE(pages, QStringList({"Чертежи", "Марки", "Металл", "Метизы", "Текст"}));
        // The captions must match in order, each with the width that Designed works out.
        QCOMPARE(Headers(form->lvDrawings), Designed(form->lvDrawings, {{"Чертеж", 70}, {"Наименование", 350},
                                                                       {"Вес", 100}, {"Примечание", 120}}));
        const QList<QPair<QString, int>> marks{{"Марка", 75},     {"Кол-во", 50}, {"Наименование", 150},
                                               {"Вес, шт.", 70},  {"Общий вес", 80}, {"Чертеж", 70},
                                               {"Примечание", 150}};
        QCOMPARE(Headers(form->lvDrawing), Designed(form->lvDrawing, marks));
        QCOMPARE(Headers(form->lvSheet), Designed(form->lvSheet, marks));
        QCOMPARE(Headers(form->lvSheets), Designed(form->lvSheets, {{"Индекс", 100}, {"Вес", 100}, {"Примечание", 250}}));
        QCOMPARE(Headers(form->lvMetals), Designed(form->lvMetals, {{"Профиль", 130}, {"ГОСТ", 150}, {"Вес, кг", 85},
                                                                   {"Марка стали", 130}, {"ГОСТ стали", 150}}));
        QCOMPARE(Headers(form->lvMetizes),
                 Designed(form->lvMetizes, {{"Наименование", 100}, {"ГОСТ", 150}, {"Вес 1 шт., кг", 80}, {"Кол-во", 60},
                                            {"Вес, кг", 75}, {"Марка стали", 80}, {"ГОСТ стали", 130}}));
        QCOMPARE(form->lvDrawings->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Before any reply every export action is disabled. A failure names the action.
        for (QAction *action : {form->actGetDrawingsToText, form->actGetDrawingToText, form->actGetSheetsToText,
                                form->actGetSheetToText, form->actGetMetalsToText, form->actGetMetizesToText})
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    }

    void showsTheListsOfAReply()
    {
        MessageRecorder recorder;
        form->ShowSheets(FullReply());
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(form->isVisible());
        QCOMPARE(form->pcMain->currentWidget(), form->tsDrawings);
        // The form is centred on the main window's frame with integer halves. A frame 1000 wide at
        // x 50 and a form 601 wide give 50 + 500 - 300 = 250.
        const QRect o = mainWindow.frameGeometry();
        const QRect f = form->frameGeometry();
        QCOMPARE(f.left(), o.left() + o.width() / 2 - f.width() / 2);
        QCOMPARE(f.top(), o.top() + o.height() / 2 - f.height() / 2);

        QCOMPARE(form->lvDrawings->rowCount(), 2);
        // Drawing 1 lists its marks as description and name joined by ". ". Weights show with a
        // decimal comma: 2 + 0.5 = "2,5".
        QCOMPARE(Row(form->lvDrawings, 0), QStringList({"1", "Балка Б2. Колонна К1", "2,5", "Примечание 1"}));
        QCOMPARE(Row(form->lvDrawings, 1), QStringList({"2", "Балка Б1", "1,5", "Примечание 2"}));
        // 2.5 + 1.5 = 4, and a whole sum shows without a fraction.
        QCOMPARE(form->panAllDrawingsWeight->text(), QStringLiteral("Общий вес по чертежам: 4"));
        QCOMPARE(form->lvDrawings->item(0, 2)->textAlignment(), int(Qt::AlignCenter));

        QCOMPARE(form->lvSheets->rowCount(), 2);
        // Index Б covers Б1 and Б2, 1.5 + 0.5 = 2. The note column stays empty.
        QCOMPARE(Row(form->lvSheets, 0), QStringList({"Б", "2", ""}));
        QCOMPARE(Row(form->lvSheets, 1), QStringList({"К", "2", ""}));

        QCOMPARE(form->lvMetals->rowCount(), 2);
        // The second metal line of the reply is the first row. The kind is not a column of its own
        // but is shown by the icon.
        QCOMPARE(Row(form->lvMetals, 0), QStringList({"50x5", "ГОСТ 8509-93", "2,5", "C245", "ГОСТ 27772-88"}));
        QVERIFY(!form->lvMetals->item(0, 0)->icon().isNull());
        // 2.5 + 3 = 5.5.
        QCOMPARE(form->panAllMetalsWeight->text(), QStringLiteral("Общий вес: 5,5"));
        QCOMPARE(form->lvMetizes->rowCount(), 1);
        // 4 × 0.25 = 1 in the weight column. The steel grade "5.8" is shown as sent, keeping its
        // dot, and the steel standard is empty.
        QCOMPARE(Row(form->lvMetizes, 0), QStringList({"Болт М16", "ГОСТ 7798-70", "0,25", "4", "1", "5.8", ""}));
        QVERIFY(!form->lvMetizes->item(0, 0)->icon().isNull());
        QCOMPARE(form->panAllMetizesWeight->text(), QStringLiteral("Общий вес: 1"));

        // Nothing selected yet: the lower lists are empty and their panels reset.
        QCOMPARE(form->lvDrawing->rowCount(), 0);
        QCOMPARE(form->panDrawingWeight->text(), QStringLiteral("Чертеж"));
        QCOMPARE(form->panIndex->text(), QStringLiteral("Список по индексу"));
        // The drawings export is enabled as soon as the list has rows. Exporting one drawing's
        // marks waits for a selection.
        QVERIFY(form->actGetDrawingsToText->isEnabled());
        QVERIFY(!form->actGetDrawingToText->isEnabled());
    }

    void readableAtTheDefaultSize()
    {
        MessageRecorder recorder;
        form->ShowSheets(FullReply());
        for (int page = 0; page < form->pcMain->count(); ++page) {
            form->pcMain->setCurrentIndex(page);
            QVERIFY_READABLE(form);
        }
    }

    // Every column shows its texts whole on every page, the lower lists for
    // each drawing and index chosen, with the platform's font and with the
    // larger one that desktops set; shorter texts leave the designed widths.
    // The window, made as narrow as it may be, grows to show the columns; as
    // wide as its screen (this platform's is 800 pixels), it lets them scroll
    // sideways.
    void everyColumnShowsItsTextsWhole_data()
    {
        AddFontRows();
    }

    void everyColumnShowsItsTextsWhole()
    {
        QFETCH(int, pointSize);
        // The form is built after the font size is set, so its columns are laid out under that
        // size.
        const ScopedFontSize font(pointSize);
        TfrmListMaker lists(&mainWindow);
        // Taken before the long texts widen the columns, so the end of the test can check that a
        // normal reply brings the designed widths back.
        const QStringList metizesDesigned = Headers(lists.lvMetizes);
        // Starting at the smallest size lets the check see whether the window grows to show the
        // columns.
        lists.resize(lists.minimumSizeHint());
        MessageRecorder recorder;
        lists.ShowSheets(LongNamesReply());
        QVERIFY(QTest::qWaitForWindowExposed(&lists));
        QCOMPARE(lists.lvMetizes->item(0, 0)->text(), QStringLiteral("Болт М16x50"));

        QStringList cut;
        const auto checkPage = [&](const QString &where) {
            QStringList here = CutTexts(&lists);
            // Once the window is as wide as its screen, the entries of CutTexts that start with
            // "column " are dropped, because the columns may then scroll sideways.
            if (lists.frameGeometry().width() >= lists.screen()->availableGeometry().width())
                here.removeIf([](const QString &text) { return text.startsWith(QStringLiteral("column ")); });
            for (QTableWidget *list : lists.pcMain->currentWidget()->findChildren<QTableWidget *>())
                for (int column = 0; column < list->columnCount(); ++column)
                    here << CutCells(list, column);
            for (const QString &text : std::as_const(here))
                cut << where + QStringLiteral(": ") + text;
        };
        for (int page = 0; page < lists.pcMain->count(); ++page) {
            lists.pcMain->setCurrentIndex(page);
            // On the drawings and indexes pages every row of the upper list is selected in turn,
            // so the lower list is checked for each one. Every other page is checked once.
            QTableWidget *upper = page == 0 ? lists.lvDrawings : page == 1 ? lists.lvSheets : nullptr;
            for (int row = 0; row < (upper ? upper->rowCount() : 1); ++row) {
                if (upper)
                    Select(upper, row);
                // Each cut is labelled with the page and row, such as "Чертежи 2".
                checkPage(lists.pcMain->tabText(page) + QStringLiteral(" ") + QString::number(row + 1));
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY(recorder.messages.isEmpty());

        lists.ShowSheets(FullReply());
        // Reloading short texts must bring the fastener columns back to exactly the widths they
        // had at first.
        QCOMPARE(Headers(lists.lvMetizes), metizesDesigned);
    }

    void replyWithoutFastenersLeavesTheirListEmpty()
    {
        form->ShowSheets(FullReply());
        // This reply has no fastener lines, but SheetsText still closes the empty third section.
        // The fastener rows of the previous reply must disappear.
        form->ShowSheets(CompressedReply(SheetsText({MarkLine("Б1", "1")}, {MetalLine("6", "10", "3")})));
        QCOMPARE(form->lvMetizes->rowCount(), 0);
        QVERIFY(!form->actGetMetizesToText->isEnabled());
        QCOMPARE(form->lvMetals->rowCount(), 1);
        // Only the one metal line of 3 is left.
        QCOMPARE(form->panAllMetalsWeight->text(), QStringLiteral("Общий вес: 3"));
    }

    void selectingADrawingOrIndexFillsTheLowerList()
    {
        MessageRecorder recorder;
        form->ShowSheets(FullReply());
        Select(form->lvDrawings, 0);
        // Drawing 1 lists К1 and Б2. The sixth column shows drawing 1 and the note column stays
        // empty.
        QCOMPARE(form->lvDrawing->rowCount(), 2);
        QCOMPARE(Row(form->lvDrawing, 0), QStringList({"К1", "1", "Колонна", "2", "2", "1", ""}));
        QCOMPARE(Row(form->lvDrawing, 1), QStringList({"Б2", "1", "Балка", "0,5", "0,5", "1", ""}));
        QCOMPARE(form->panDrawingWeight->text(), QStringLiteral("Чертеж 1. Вес: 2,5"));
        QVERIFY(form->actGetDrawingToText->isEnabled());

        // Index Б lists its two marks, Б1 first.
        Select(form->lvSheets, 0);
        QCOMPARE(form->lvSheet->rowCount(), 2);
        QCOMPARE(Row(form->lvSheet, 0).first(), QStringLiteral("Б1"));
        QCOMPARE(form->panIndex->text(), QStringLiteral("Общий вес по индексу \"Б\": 2"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void damagedDataKeepTheOldRows_data()
    {
        QTest::addColumn<QByteArray>("data");
        // "garbage" cannot be inflated, while empty text compresses fine but has no line to parse.
        QTest::newRow("not inflatable") << QByteArray("garbage");
        QTest::newRow("no line") << CompressedReply(QString());
    }

    void damagedDataKeepTheOldRows()
    {
        QFETCH(QByteArray, data);
        // Loading and hiding first lets the test see that a bad reply neither shows the form nor
        // clears the rows.
        form->ShowSheets(FullReply());
        form->hide();
        MessageRecorder recorder;
        form->ShowSheets(data);
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().kind, MessageKind::Error);
        QCOMPARE(recorder.messages.first().text, QStringLiteral("Данные с ведомостями некорректны или повреждены!"));
        QVERIFY(!form->isVisible());
        QCOMPARE(form->lvDrawings->rowCount(), 2);

        // The data behind the old rows are gone.
        Select(form->lvDrawings, 1);
        Select(form->lvSheets, 1);
        // Each selection reports one error and leaves its lower list empty, since the rows outlive
        // the data behind them.
        QCOMPARE(recorder.messages.size(), 3);
        QCOMPARE(recorder.messages.at(1).text, QStringLiteral("Не могу получить чертеж по Номеру!"));
        QCOMPARE(recorder.messages.at(2).text, QStringLiteral("Не могу получить ведомость элементов по индексу!"));
        QCOMPARE(form->lvDrawing->rowCount(), 0);
        QCOMPARE(form->lvSheet->rowCount(), 0);
    }

    void duplicateNamesShowTheReport()
    {
        MessageRecorder recorder;
        // Mark Б1 appears in drawings 1 and 3, which gives exactly one warning.
        form->ShowSheets(CompressedReply(SheetsText({MarkLine("Б1", "1"), MarkLine("Б1", "3")})));
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages.first().kind, MessageKind::Warning);
        QCOMPARE(recorder.messages.first().text, QStringLiteral("В наименованиях марок обнаружены дубликаты!"));
        // The report is written to the text page, which is brought forward.
        QCOMPARE(form->pcMain->currentWidget(), form->tsText);
        QCOMPARE(MemoLines(), QStringList({"В наименованиях марок обнаружены дубликаты!",
                                           "Марка Б1 встречается в чертежах 1 и 3!"}));
        // The rows are still built, for drawings 1 and 3.
        QCOMPARE(form->lvDrawings->rowCount(), 2);

        // A clean reply goes back to the drawings page and empties the text.
        form->ShowSheets(FullReply());
        QCOMPARE(form->pcMain->currentWidget(), form->tsDrawings);
        QCOMPARE(form->Memo->toPlainText(), QString());
    }

    // The duplicates box, asked for while the main window is active, belongs
    // to the list window, which is active by then: the window manager gives
    // the focus, and with it the topmost place, back to the box's owner once
    // the box is closed (the desktop test sees that part).
    void duplicatesBoxBelongsToTheListWindow()
    {
        // Declared first, so it is destroyed after everything else in the test.
        const MessageRecorder restoresTheSinks;
        InstallMessageBoxSink(&mainWindow);
        mainWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        QPointer<QWidget> owner;
        // The box is modal, so ShowSheets does not return while it is open. The timer keeps firing
        // inside the box's event loop, finds the box, notes its parent and clicks OK.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            owner = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        form->ShowSheets(CompressedReply(SheetsText({MarkLine("Б1", "1"), MarkLine("Б1", "3")})));
        // Only the handler stops the timer, so an inactive timer proves the box appeared during
        // ShowSheets.
        QVERIFY(!poll.isActive());
        // The box's parent is the list form, not the main window that was active when it was asked
        // for.
        QCOMPARE(owner.data(), form);
        QCOMPARE(form->pcMain->currentWidget(), form->tsText);
    }

    void exportsListsAsText()
    {
        form->ShowSheets(FullReply());
        form->actGetDrawingsToText->trigger();
        QCOMPARE(form->pcMain->currentWidget(), form->tsText);
        // Rows come out as TAB-joined cells, then a blank line, then the total.
        QCOMPARE(MemoLines(), QStringList({"1\tБалка Б2. Колонна К1\t2,5\tПримечание 1", "2\tБалка Б1\t1,5\tПримечание 2",
                                           "", "Общий вес по чертежам: 4"}));

        form->actGetSheetsToText->trigger();  // the empty note column leaves no TAB
        QCOMPARE(MemoLines(), QStringList({"Б\t2", "К\t2", ""}));

        Select(form->lvDrawings, 1);
        form->actGetDrawingToText->trigger();
        // The second row is drawing 2, which holds only Б1.
        QCOMPARE(MemoLines(), QStringList({"Б1\t1\tБалка\t1,5\t1,5\t2", ""}));

        Select(form->lvSheets, 1);
        form->actGetSheetToText->trigger();
        // The second index is К, which holds only К1.
        QCOMPARE(MemoLines(), QStringList({"К1\t1\tКолонна\t2\t2\t1", "", "Общий вес по индексу \"К\": 2"}));

        form->actGetMetalsToText->trigger();
        // The export puts the kind before the profile, "L50x5" and "-10", which the table shows
        // only as an icon.
        QCOMPARE(MemoLines(), QStringList({"L50x5\tГОСТ 8509-93\t2,5\tC245\tГОСТ 27772-88",
                                           "-10\tГОСТ 8509-93\t3\tC245\tГОСТ 27772-88", "", "Общий вес: 5,5"}));

        form->actGetMetizesToText->trigger();
        // The empty steel-standard column is dropped from the line here as well.
        QCOMPARE(MemoLines(), QStringList({"Болт М16\tГОСТ 7798-70\t0,25\t4\t1\t5.8", "", "Общий вес: 1"}));
    }

    void contextMenuOffersTheListExport_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("caption");
        QTest::newRow("drawings") << "lvDrawings" << "Вывод списка чертежей";
        QTest::newRow("drawing") << "lvDrawing" << "Вывод марок";
        QTest::newRow("indexes") << "lvSheets" << "Вывод списка индексов";
        QTest::newRow("index") << "lvSheet" << "Вывод марок индекса";
        QTest::newRow("metal") << "lvMetals" << "Вывод металла";
        QTest::newRow("fasteners") << "lvMetizes" << "Вывод метизов";
    }

    void contextMenuOffersTheListExport()
    {
        QFETCH(QString, list);
        form->ShowSheets(FullReply());
        const QHash<QString, QTableWidget *> lists{{"lvDrawings", form->lvDrawings}, {"lvDrawing", form->lvDrawing},
                                                   {"lvSheets", form->lvSheets},     {"lvSheet", form->lvSheet},
                                                   {"lvMetals", form->lvMetals},     {"lvMetizes", form->lvMetizes}};
        QTableWidget *shown = lists.value(list);
        // Emitting the signal directly lets the form's slot fill pmLists without a real
        // right-click. Each list must offer exactly one action, its own export.
        emit shown->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(form->pmLists->actions().size(), 1);
        QTEST(form->pmLists->actions().first()->text(), "caption");
        // The action stays usable after the menu closes. For the drawings list, triggering it
        // exports that list, ending with the total 4.
        form->pmLists->close();
        if (list == QLatin1String("lvDrawings")) {
            form->pmLists->actions().first()->trigger();
            QCOMPARE(MemoLines().last(), QStringLiteral("Общий вес по чертежам: 4"));
        }
    }

    void ctrlASelectsTheWholeText_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void ctrlASelectsTheWholeText()
    {
        QFETCH(int, modifiers);
        form->ShowSheets(FullReply());
        form->actGetDrawingsToText->trigger();
        // The cursor is at the start with nothing selected, so any selection after the key comes
        // from Ctrl+A.
        form->Memo->moveCursor(QTextCursor::Start);
        QTest::keyClick(form->Memo, Qt::Key_A, Qt::KeyboardModifiers(modifiers));
        // With or without Shift, the selection must cover the whole text.
        QCOMPARE(form->Memo->textCursor().selectedText().size(), form->Memo->toPlainText().size());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(ListMakerFormTest)
#include "tst_listmakerform.moc"
