// The output commands of the main window end to end: the document or the
// chosen documents go to a drawing service on loopback (the stand-in, or a
// listener that keeps the request) and the reply is saved, opened or shown.

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "platform/AnsiCodePage.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/sheets/SheetsOutputForm.h"
#include "support/DocumentFiles.h"
#include "support/ExchangeFakes.h"
#include "support/MainFormFixture.h"
#include "support/ModalDialog.h"
#include "support/StandInService.h"

#include "RequestDecoder.h"
#include "ServiceKeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

using namespace fixtures;

namespace {

// The text shown when the proxy port is outside 1 to 65535. In the log the same warning appears
// with "ПРЕДУПРЕЖДЕНИЕ! " in front and its blank line (CR LF CR LF) replaced by one space.
const QString PortWarning = QStringLiteral(
    "Номер порта прокси-сервера должен быть числом от 1 до 65535.\r\n\r\nПожалуйста, введите корректное значение.");

// A drawing service that keeps the request it got and answers with one line.
class CapturingService {
public:
    // Loads or makes a key pair in its own temporary folder and points both the local and the
    // Internet service settings at this loopback listener, so requests reach it whichever network
    // mode is on. These are program-wide settings, so each new instance takes them over for the
    // tests that follow.
    CapturingService()
    {
        // The error text is not looked at; keysReady records whether the keys loaded, and each
        // test checks it before using the service.
        QString error;
        keysReady = keys.LoadOrCreate(folder.path() + QStringLiteral("/key.pem"), error);
        // The client encrypts for this public key, which is why DecodeRequest can later read the
        // request with the same keys.
        ServicePublicKey = keys.PublicKeyBlobBase64();
        // Host and port are set for both networks, so WANMode true or false ends at the same
        // listener.
        LocalServiceHost = InternetServiceHost = QStringLiteral("127.0.0.1");
        LocalServicePort = InternetServicePort = server.port();
    }

    // Accepts one connection, keeps the whole HTTP request in raw, answers with the reply line
    // plus CR LF and closes. It must be called before the command that sends the request is
    // triggered.
    void Serve(const QByteArray &replyLine = ReplyLine("100", "", "-"))
    {
        // The callback captures this, so the service must live until Request() has joined the
        // serving.
        server.serve([this, replyLine](LoopbackServer &peer) {
            raw = ReadHttpRequest(peer);
            peer.send(HttpReply(replyLine + "\r\n"));
            peer.closePeer();
        });
    }

    // Call after the command has run: it waits for the serving to end, then decodes raw with the
    // service keys. decoded says whether that worked, and tests check it before trusting the
    // fields.
    DecodedRequest Request()
    {
        // raw is written by the serving callback, so the serving must be finished before it is
        // read.
        server.finish();
        DecodedRequest request;
        decoded = DecodeRequest(raw, keys, request);
        return request;
    }

    // Holds key.pem; the folder and its file go when the service does.
    QTemporaryDir folder;
    ServiceKeys keys;
    bool keysReady = false;
    LoopbackServer server;
    // The request bytes exactly as received, filled by the serving callback.
    QByteArray raw;
    // Set only by Request(); false until then.
    bool decoded = false;
};

// Answers the next message box that the program shows itself (not through
// the message functions) with the given button and keeps its text. The box
// comes up inside the exchange, so it is looked for until it is there.
void AnswerNextBox(QObject *context, QMessageBox::StandardButton button, QString &text)
{
    // The timer is parented to context so it goes with the form even if no box ever comes. Polling
    // every 10 ms is needed because the box is modal and opens inside the exchange, while the
    // test's own code is blocked in the trigger.
    auto *poll = new QTimer(context);
    poll->setInterval(10);
    // text is captured by reference, so the caller's string must outlive the timer.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, &text] {
        // activeModalWidget may be another modal widget or none; then the cast gives null and the
        // tick just waits for the next one.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        text = box->text();
        box->button(button)->click();
        // deleteLater rather than delete, because this runs inside the timer's own timeout; only
        // the first box found is answered.
        poll->deleteLater();
    });
    poll->start();
}

// When the watched object got events of one type, in milliseconds of the clock.
class EventTimes : public QObject {
public:
    // Observes the watched object through an event filter and records FClock.elapsed() for each
    // event of the given type. The clock is held by reference, so it must outlive this object, and
    // times are only meaningful once it has been started.
    EventTimes(QObject *watched, QEvent::Type type, const QElapsedTimer &clock)
        : FType(type), FClock(clock)
    {
        watched->installEventFilter(this);
    }

    // In arrival order, so never decreasing, since all come from one clock.
    QList<qint64> times;

    // The longest time without an event between the two moments.
    qint64 LongestGap(qint64 from, qint64 to) const
    {
        qint64 last = from;
        qint64 longest = 0;
        for (const qint64 time : times) {
            if (time <= from || time >= to)
                continue;
            longest = qMax(longest, time - last);
            last = time;
        }
        // The gap from the last counted event to the end; without it, a window that went silent
        // after its last event would look fine.
        return qMax(longest, to - last);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == FType)
            times.append(FClock.elapsed());
        // Returning false lets the event go on to the widget: the filter only observes.
        return false;
    }

private:
    QEvent::Type FType;
    const QElapsedTimer &FClock;
};

}  // namespace

// Each test function gets a fresh window, opener recorder and sheets folder from init, released in
// cleanup. They sit in std::optional so they can be rebuilt per function rather than living as
// long as the test object.
class MainFormOutputTest : public QObject {
    Q_OBJECT

private:
    std::optional<MainFormFixture> f;
    std::optional<OpenerRecorder> opener;
    std::optional<QTemporaryDir> sheetsFolder;

    // Each log line is "hh:mm:ss" and three blanks (11 characters, hence mid(11)) before the text.
    // A line without that prefix is kept, marked "<bad line>", so a comparison fails on it instead
    // of silently losing it.
    QStringList LogTexts() const
    {
        QStringList texts;
        for (int i = 0; i < f->ui.lbLog->count(); ++i) {
            const QString line = f->ui.lbLog->item(i)->text();
            // The time of day, three blanks, the text.
            if (QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d   ")).match(line).hasMatch())
                texts << line.mid(11);
            else
                texts << QStringLiteral("<bad line> ") + line;
        }
        return texts;
    }

    // Only messages that went through the message functions; boxes the program opens itself (see
    // AnswerNextBox) are not here.
    QStringList Shown() const
    {
        QStringList shown;
        for (const auto &message : f->recorder.messages)
            shown << message.text;
        return shown;
    }

    // Files only, not folders, in the folder where output replies are saved; tests count them to
    // see whether a reply was saved.
    QStringList SavedFiles(const QString &pattern) const
    {
        return QDir(DXFFolder).entryList({pattern}, QDir::Files);
    }

    // The one autosave copy, read without moving the folders a load moves;
    // nullptr when there is none or it does not load.
    static std::unique_ptr<TSpecification> Autosaved()
    {
        // Only a folder with exactly one file counts; with none or several, nothing is loaded and
        // nullptr is returned.
        const QStringList copies = QDir(AutosaveFolder).entryList(QDir::Files);
        // A load changes the recent work folder and the current folder, so both are kept here and
        // restored whether or not the load succeeds.
        const QString recent = RecentWorkDirectory;
        const QString current = QDir::currentPath();
        auto document = NewDocument();
        const bool loaded =
            copies.size() == 1 && document->LoadFromFile(AutosaveFolder + QLatin1Char('/') + copies.first(), {});
        RecentWorkDirectory = recent;
        QDir::setCurrent(current);
        // The conditional is not a plain name, so the document has to be moved out explicitly;
        // nullptr converts to an empty pointer.
        return loaded ? std::move(document) : nullptr;
    }

    // A saved document with positions 1 (an angle) and, when asked, 2 (a bolt)
    // in one mark; nothing is open after.
    void MakeSheetsDocument(const QString &fileName, const QString &markName, const QString &drawing, bool withBolt)
    {
        // Builds and saves through the form itself, so the file is written the same way as by the
        // user.
        f->form.NewFile();
        AddCalculated(*f->form.Specification(), MakeUsual(QStringLiteral("1"), 1, 3.77, 1000));
        if (withBolt) {
            AddCalculated(*f->form.Specification(), MakeUsual(QStringLiteral("2"), ProfileKind::PieceItem, 0.25, 0, 0, QStringLiteral("Болт М16")));
            NewMark(*f->form.Specification(), markName, 1, {{QStringLiteral("1"), 1, 0}, {QStringLiteral("2"), 4, 0}});
        } else {
            NewMark(*f->form.Specification(), markName, 1, {{QStringLiteral("1"), 2, 0}});
        }
        f->form.Specification()->SetDrawingNumber(drawing);
        // The edits went straight to the specification, not through the form's commands, so the
        // form is told of them here.
        f->form.SetModified();
        // Queued before SaveFile, whose file dialog takes this path in the sheets folder.
        f->dialogAnswers.append(sheetsFolder->path() + QLatin1Char('/') + fileName);
        f->form.SaveFile();
        // The document is saved, so closing leaves nothing open.
        f->form.CloseFile();
    }

    // An open untitled document with one mark that can be drawn.
    void OpenDrawableDocument()
    {
        // Left untitled and modified, so a later close asks a question (see
        // windowLivesWhileTheReplyIsAwaited).
        f->form.NewFile();
        AddCalculated(*f->form.Specification(), MakeUsual(QStringLiteral("1"), 1, 3.77, 1000));
        NewMark(*f->form.Specification(), QStringLiteral("Б1"), 2, {{QStringLiteral("1"), 1, 0}});
        f->form.SetModified();
    }

    // Confirms the source dialog with the files of the sheets folder, the
    // named ones unchecked.
    void RequestSheets(const QStringList &unchecked = {})
    {
        // The sources dialog lists the files of this folder.
        RecentWorkDirectoryForSheets = sheetsFolder->path();
        TfrmSheetsOutput *dialog = f->ui.frmSheetsOutput;
        // Registered before the trigger, because the dialog opens inside it; the exchange is over
        // when the trigger returns.
        WhenDialogShown(dialog, [dialog, unchecked] {
            // Column 0 holds the file name; unchecking matches the name exactly.
            for (int i = 0; i < dialog->lvTVKFiles->topLevelItemCount(); ++i)
                if (unchecked.contains(dialog->lvTVKFiles->topLevelItem(i)->text(0)))
                    dialog->lvTVKFiles->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
            dialog->actGetDataForSheets->trigger();
        });
        f->ui.actShowSheetsOutputForm->trigger();
    }

private slots:
    void init()
    {
        // The form must exist before it is set as the log window.
        f.emplace();
        SetLogWindow(&f->form);
        opener.emplace();
        sheetsFolder.emplace();
        // The local network settings are used unless a test turns Internet mode on; this login and
        // password are what the header checks expect.
        WANMode = false;
        LocalServiceLogin = QStringLiteral("plant");
        LocalServicePassword = QStringLiteral("plant-secret");
    }

    void cleanup()
    {
        QCOMPARE(RequestRunning, false);
        // The log window is unset before the form it names is released.
        SetLogWindow(nullptr);
        opener.reset();
        f.reset();
        sheetsFolder.reset();
    }

    void commandsAndTheirStates()
    {
        QCOMPARE(f->ui.actDrawSpecification->text(), QStringLiteral("Получить &DXF-файл"));
        QCOMPARE(f->ui.actDrawSpecificationHTML->text(), QStringLiteral("Получить &HTML-таблицы"));
        QCOMPARE(f->ui.actShowSheetsOutputForm->text(),
                 QStringLiteral("Получить ведомости из файлов спецификаций..."));
        // The drawing and page commands need an open document; the sheets command works from files
        // and does not.
        QVERIFY(!f->ui.actDrawSpecification->isEnabled());
        QVERIFY(!f->ui.actDrawSpecificationHTML->isEnabled());
        QVERIFY(f->ui.actShowSheetsOutputForm->isEnabled());
        f->form.NewFile();
        QVERIFY(f->ui.actDrawSpecification->isEnabled());
        QVERIFY(f->ui.actDrawSpecificationHTML->isEnabled());
        QVERIFY(f->ui.lbLog->isVisibleTo(f->ui.tsSpecification));

        // The tooltip names the configured host after UpdateNetModeUI.
        LocalServiceHost = QStringLiteral("plant-server");
        f->form.UpdateNetModeUI();
        QCOMPARE(f->ui.actDrawSpecification->toolTip(),
                 QStringLiteral("Для вычерчивания потребуется подключение к plant-server"));
    }

    // The stand-in draws the document: the file is saved, opened, and the
    // main window makes room for the drawing program.
    void drawingComesBackAsDxf()
    {
        StandIn service;
        QVERIFY(service.Ready());
        service.ConfigureClient();
        OpenDrawableDocument();
        // The trigger returns only after the whole exchange, so the checks below see its result.
        f->ui.actDrawSpecification->trigger();
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(SavedFiles(QStringLiteral("*.dxf")).size(), 1);
        QCOMPARE(opener->calls.size(), 1);
        // A drawing minimises the window; a page (pageComesBackAsHtml) does not.
        QVERIFY(f->form.isMinimized());
        const QStringList log = LogTexts();
        QCOMPARE(log.first(), QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В DXF-ФАЙЛ"));
        QCOMPARE(log.at(1), QStringLiteral("Создание блока данных"));
        // The steps in their order, with the lines of the drawing and the exchange between them.
        qsizetype at = 1;
        for (const char *step : {"Создание блока данных успешно завершено", "Инициализация заголовка",
                                 "Инициализация сетевых настроек", "Получение DXF-потока успешно завершено"}) {
            const qsizetype next = log.indexOf(QString::fromUtf8(step), at);
            QVERIFY2(next > at, step);
            at = next;
        }
        QCOMPARE(log.last(), QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В DXF-ФАЙЛ"));
        // The log's selection follows its newest line.
        QCOMPARE(f->ui.lbLog->currentRow(), f->ui.lbLog->count() - 1);
        QVERIFY(service.Stop());
    }

    void pageComesBackAsHtml()
    {
        StandIn service;
        QVERIFY(service.Ready());
        service.ConfigureClient();
        OpenDrawableDocument();
        f->ui.actDrawSpecificationHTML->trigger();
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(SavedFiles(QStringLiteral("*.html")).size(), 1);
        // The page is in the ANSI code page, so the mark name is converted before searching.
        QVERIFY(ReadFile(DXFFolder + QLatin1Char('/') + SavedFiles(QStringLiteral("*.html")).first())
                    .contains(platform::toAnsi(QStringLiteral("Б1"))));
        QCOMPARE(opener->calls.size(), 1);
        QVERIFY(!f->form.isMinimized());
        QCOMPARE(LogTexts().first(), QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В ФАЙЛ HTML-ФОРМАТА"));
        QCOMPARE(LogTexts().last(), QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В ФАЙЛ HTML-ФОРМАТ"));
        QVERIFY(service.Stop());
    }

    // The chosen documents of a folder come back as sheet lists, without an
    // open document.
    void sheetListsOfAFolder()
    {
        StandIn service;
        QVERIFY(service.Ready());
        service.ConfigureClient();
        MakeSheetsDocument(QStringLiteral("a.tvk"), QStringLiteral("Б1"), QStringLiteral("1"), true);
        MakeSheetsDocument(QStringLiteral("b.tvk"), QStringLiteral("К1"), QStringLiteral("2"), false);
        MakeSheetsDocument(QStringLiteral("c.tvk"), QStringLiteral("Х1"), QStringLiteral("3"), false);
        // c.tvk is unchecked, so only two documents are sent and two drawing rows come back.
        RequestSheets({QStringLiteral("c.tvk")});
        QCOMPARE(Shown(), QStringList());
        TfrmListMaker &lists = *f->ui.frmListMaker;
        QVERIFY(lists.isVisible());
        QCOMPARE(lists.lvDrawings->rowCount(), 2);
        QCOMPARE(lists.lvDrawings->item(0, 1)->text(), QStringLiteral("Б1"));
        QCOMPARE(lists.lvDrawings->item(1, 1)->text(), QStringLiteral("К1"));
        QCOMPARE(lists.lvMetals->rowCount(), 1);
        QCOMPARE(lists.lvMetizes->rowCount(), 1);
        QCOMPARE(LogTexts().first(), QStringLiteral("ПОЛУЧЕНИЕ ДАННЫХ ДЛЯ ВЕДОМОСТЕЙ"));
        QVERIFY(LogTexts().contains(QStringLiteral("Данные для ведомостей получены!")));
        QCOMPARE(LogTexts().last(), QStringLiteral("КОНЕЦ ПОЛУЧЕНИЯ ДАННЫХ ДЛЯ ВЕДОМОСТЕЙ"));
        QVERIFY(service.Stop());
    }

    // The stand-in holds its reply back for 3 s. Meanwhile the window
    // repaints, moves and shows the request log, while input to the document,
    // closing and a second request are refused.
    void windowLivesWhileTheReplyIsAwaited()
    {
        // The service holds the reply 3000 ms; the timer below fires halfway, at 1500 ms, while
        // the trigger is still waiting.
        const qint64 delay = 3000;
        StandIn service({QStringLiteral("--reply-delay"), QString::number(delay)});
        QVERIFY(service.Ready());
        service.ConfigureClient();
        OpenDrawableDocument();
        f->ui.pcMain->setCurrentWidget(f->ui.tsSpecification);
        const QString title = f->form.windowTitle();
        // The page command's button on the specification tab, found by its text, to be clicked
        // while the reply is awaited.
        QPushButton *pageButton = nullptr;
        for (QPushButton *button : f->ui.tsSpecification->findChildren<QPushButton *>())
            if (button->text() == f->ui.actDrawSpecificationHTML->text())
                pageButton = button;
        QVERIFY(pageButton);

        QElapsedTimer clock;
        // The repaint timer asks the log for a paint every 50 ms, so gaps in paints show how long
        // the event loop was not served.
        const EventTimes paints(f->ui.lbLog->viewport(), QEvent::Paint, clock);
        const EventTimes moves(&f->form, QEvent::Move, clock);
        QTimer repaint;
        connect(&repaint, &QTimer::timeout, f->ui.lbLog->viewport(), qOverload<>(&QWidget::update));
        repaint.start(50);

        QStringList logWhileWaiting;
        QPoint movedTo;
        bool runningWhileWaiting = false;
        // The lambda captures locals by reference; that works because the trigger below does not
        // return before the timer fires.
        QTimer::singleShot(delay / 2, &f->form, [&] {
            runningWhileWaiting = RequestRunning;
            logWhileWaiting = LogTexts();
            movedTo = f->form.pos() + QPoint(40, 30);
            f->form.move(movedTo);
            // With a modified document this would ask about closing; the question count shows
            // whether the key was taken.
            QTest::keyClick(&f->form, Qt::Key_W, Qt::ControlModifier);  // would close the document
            QTest::mouseClick(pageButton, Qt::LeftButton);
            f->ui.actDrawSpecificationHTML->trigger();
            f->form.close();
        });
        // Started just before the trigger, so all recorded times count from the start of the
        // request.
        clock.start();
        f->ui.actDrawSpecification->trigger();
        const qint64 took = clock.elapsed();
        repaint.stop();

        // took ≥ delay shows that the trigger returned only after the reply came.
        QVERIFY2(took >= delay, qPrintable(QString::number(took)));
        QVERIFY(runningWhileWaiting);
        QVERIFY2(!logWhileWaiting.isEmpty(), "the request log was empty while the reply was awaited");
        QCOMPARE(logWhileWaiting.last(), QStringLiteral("Ожидание от сервера ответа с данными"));
        // Paints kept coming while the reply was awaited (and before the
        // window was minimised for the drawing).
        const qint64 longestGap = paints.LongestGap(delay / 10, delay - delay / 10);
        QVERIFY2(longestGap < delay / 6, qPrintable(QString::number(longestGap)));
        // A move was handled before the trigger returned, and the window stayed where it was
        // moved.
        QVERIFY(!moves.times.isEmpty() && moves.times.first() < took);
        QCOMPARE(f->form.pos(), movedTo);

        // Nothing but the one drawing: no prompt, no second request, still open.
        QCOMPARE(f->recorder.questions.size(), 0);
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(f->form.windowTitle(), title);
        QVERIFY(f->form.isVisible());
        // One saved file only: the refused page request saved nothing.
        QCOMPARE(SavedFiles(QStringLiteral("*")).size(), 1);
        QCOMPARE(LogTexts().count(QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В DXF-ФАЙЛ")), 1);
        QCOMPARE(LogTexts().last(), QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В DXF-ФАЙЛ"));
        QVERIFY(service.Stop());

        // Once the request has ended the window takes input again.
        QTest::keyClick(&f->form, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(f->recorder.questions.size(), 1);
    }

    void cancelledSourceDialogSendsNothing()
    {
        MakeSheetsDocument(QStringLiteral("a.tvk"), QStringLiteral("Б1"), QStringLiteral("1"), true);
        RecentWorkDirectoryForSheets = sheetsFolder->path();
        TfrmSheetsOutput *dialog = f->ui.frmSheetsOutput;
        // Escape on the list closes the dialog; no request starts, so the log stays empty.
        WhenDialogShown(dialog, [dialog] { QTest::keyClick(dialog->lvTVKFiles, Qt::Key_Escape); });
        f->ui.actShowSheetsOutputForm->trigger();
        QCOMPARE(f->ui.lbLog->count(), 0);
        QVERIFY(!f->ui.frmListMaker->isVisible());
    }

    void sourceDialogShowsTheOutputPage()
    {
        f->form.NewFile();
        TfrmSheetsOutput *dialog = f->ui.frmSheetsOutput;
        WhenDialogShown(dialog, [this, dialog] {
            QCOMPARE(f->ui.pcMain->currentWidget(), f->ui.tsSpecification);
            const QRect o = f->form.frameGeometry();
            const QRect d = dialog->frameGeometry();
            // The dialog is centred on the main window. Example: main left 100 and width 800,
            // dialog width 400: 100 + 400 − 200 = 300.
            QCOMPARE(d.left(), o.left() + o.width() / 2 - d.width() / 2);
            QCOMPARE(d.top(), o.top() + o.height() / 2 - d.height() / 2);
            dialog->actCancel->trigger();
        });
        f->ui.actShowSheetsOutputForm->trigger();
    }

    // Two checked documents: their marks, "-", their metal, "-", the
    // fasteners of the one that has them, "-". A file that is no document
    // shows its error and adds empty rows; the open document keeps its own
    // positions and heavier ratio, also in an autosave from inside that error.
    void sheetsDataOfTheCheckedDocuments()
    {
        MakeSheetsDocument(QStringLiteral("a.tvk"), QStringLiteral("Б1"), QStringLiteral("1"), true);
        MakeSheetsDocument(QStringLiteral("b.tvk"), QStringLiteral("К1"), QStringLiteral("2"), false);
        QVERIFY(WriteFile(sheetsFolder->path() + QStringLiteral("/c.tvk"), "no document"));
        f->form.NewFile();
        TSpecification &open = *f->form.Specification();
        AddCalculated(open, MakeUsual(QStringLiteral("7"), 1, 3.77, 500));
        open.SetHeavierRatio(1.15);
        RecentWorkDirectoryForSheets = sheetsFolder->path();
        // Fills the dialog's list directly; BuildSheetsData below is then called without showing
        // the dialog.
        f->ui.frmSheetsOutput->FillSheetFileList();

        // The load error of c.tvk reaches this sink, which runs 600 ticks before recording the
        // message, so an autosave happens while the checked files are being read. The earlier sink
        // is restored after.
        const MessageSink previous = SetMessageSink([&](MessageKind, const QString &text) {
            for (int tick = 0; tick < 600; ++tick)
                f->form.AutoSaveTick();
            // Still recorded, so Shown() sees the error.
            f->recorder.messages.append({MessageKind::Error, text});
        });
        QByteArray stream;
        f->ui.tsSpecification->BuildSheetsData(stream);
        SetMessageSink(previous);

        QCOMPARE(Shown(), QStringList({QStringLiteral("Возникла ошибка при загрузке файла! Файл поврежден!")}));
        // The copy is written on a thread of its own.
        QTRY_COMPARE(QDir(AutosaveFolder).entryList({QStringLiteral("*.autosave")}, QDir::Files).size(), 1);
        const auto autosaved = Autosaved();
        // Both the open document and the copy must still hold only position "7" and ratio 1.15:
        // reading the checked files did not replace them.
        for (const TSpecification *document : {&open, autosaved.get()}) {
            QVERIFY(document);
            QCOMPARE(document->GlobalPositionsCount(), 1);
            QCOMPARE(document->GetGlobalPosition(1)->Name, QStringLiteral("7"));
            QCOMPARE(document->GetHeavierRatio(), 1.15);
        }

        const QStringList lines = platform::fromAnsi(stream).split(QStringLiteral("\r\n"));
        // Ten lines and the empty part after the final CR LF. Rows 2 and 6 are the empty rows of
        // c.tvk; each section ends with "-"; the bolt comes only from a.tvk.
        QCOMPARE(lines.size(), 11);  // the text ends with CR LF
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("Б1\t1\t")), qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("К1\t1\t")), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QString());  // the file that is no document
        QCOMPARE(lines.at(3), QStringLiteral("-"));
        QVERIFY2(lines.at(4).startsWith(QStringLiteral("1\tL50x5\t")), qPrintable(lines.at(4)));
        QVERIFY2(lines.at(5).startsWith(QStringLiteral("1\tL50x5\t")), qPrintable(lines.at(5)));
        QCOMPARE(lines.at(6), QString());
        QCOMPARE(lines.at(7), QStringLiteral("-"));
        QVERIFY2(lines.at(8).startsWith(QStringLiteral("Болт М16\t")), qPrintable(lines.at(8)));
        QCOMPARE(lines.at(9), QStringLiteral("-"));
        QCOMPARE(lines.at(10), QString());
        // Reading the sheets leaves the recent work folder at the sheets folder, as an absolute
        // path.
        QCOMPARE(RecentWorkDirectory, QDir(sheetsFolder->path()).absolutePath());
    }

    void headerOfADocumentRequest_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<QString>("fileId");
        // One untitled document with an identifier and one saved document with an empty one.
        QTest::newRow("untitled, identified") << true << QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
        QTest::newRow("titled, no identifier") << false << QString();
    }

    void headerOfADocumentRequest()
    {
        QFETCH(bool, untitled);
        QFETCH(QString, fileId);
        CapturingService service;
        QVERIFY(service.keysReady);
        if (untitled) {
            OpenDrawableDocument();
        } else {
            MakeSheetsDocument(QStringLiteral("a.tvk"), QStringLiteral("Б1"), QStringLiteral("1"), false);
            QVERIFY(f->form.OpenDocument(sheetsFolder->path() + QStringLiteral("/a.tvk")));
        }
        // An empty identifier is sent as 32 copies of '6', as the comparison below checks.
        f->form.Specification()->SetUniqueFileID(fileId);
        // The local network is reached directly, whatever the proxy setting.
        UseProxy = true;
        // The proxy is on, yet the request reaches the loopback listener and the header carries
        // proxy_type -1.
        ProxyPort = 3128;
        service.Serve();
        f->ui.actDrawSpecificationHTML->trigger();
        const DecodedRequest request = service.Request();
        QVERIFY(service.decoded);
        QCOMPARE(Shown(), QStringList());
        const auto &header = request.Header;
        // An untitled document is sent under the default new-document name.
        QCOMPARE(header.value("file_name"), untitled ? QStringLiteral("Новый.tvk") : f->state().CurrentFileName());
        QCOMPARE(header.value("file_id"), fileId.isEmpty() ? QString(32, QLatin1Char('6')) : fileId);
        QCOMPARE(header.value("data_type"), QStringLiteral("2"));
        QCOMPARE(header.value("proxy_type"), QStringLiteral("-1"));
        QCOMPARE(header.value("user"), QStringLiteral("plant"));
        QCOMPARE(header.value("pass"), TNetAgent::GetUserPassMD5(QStringLiteral("plant-secret")));
        QCOMPARE(header.value("host_os"), GetWindowsVersion());
        // data_length must equal the byte count of the decoded data.
        QCOMPARE(header.value("data_length"), QString::number(request.Data.size()));
        QVERIFY(request.Data.contains("<html"));
    }

    void headerOfASheetsRequest()
    {
        CapturingService service;
        QVERIFY(service.keysReady);
        MakeSheetsDocument(QStringLiteral("a.tvk"), QStringLiteral("Б1"), QStringLiteral("1"), false);
        // In Internet mode the user and password come from Login and Pass instead of the local
        // settings.
        WANMode = true;
        Login = QStringLiteral("ivanov");
        Pass = QStringLiteral("secret");
        service.Serve();
        RequestSheets();
        const DecodedRequest request = service.Request();
        QVERIFY(service.decoded);
        // A sheets request has "-" for name and identifier and data_type 1, where the page request
        // has 2.
        QCOMPARE(request.Header.value("file_name"), QStringLiteral("-"));
        QCOMPARE(request.Header.value("file_id"), QStringLiteral("-"));
        QCOMPARE(request.Header.value("data_type"), QStringLiteral("1"));
        QCOMPARE(request.Header.value("user"), QStringLiteral("ivanov"));
        QCOMPARE(request.Header.value("pass"), TNetAgent::GetUserPassMD5(QStringLiteral("secret")));
        QVERIFY(request.Data.startsWith(platform::toAnsi(QStringLiteral("Б1\t"))));
    }

    void proxyPortOutOfRangeStopsEveryRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wanMode");
        QTest::addColumn<int>("port");
        // The kind numbers follow the row names: drawing 0, sheets 1, page 2. Each port (70000, 0,
        // −5) lies outside 1 to 65535.
        QTest::newRow("drawing, local network") << 0 << false << 70000;
        QTest::newRow("page, Internet") << 2 << true << 0;
        QTest::newRow("sheets, local network") << 1 << false << -5;
    }

    void proxyPortOutOfRangeStopsEveryRequest()
    {
        QFETCH(int, kind);
        QFETCH(bool, wanMode);
        QFETCH(int, port);
        WANMode = wanMode;
        UseProxy = true;
        ProxyPort = port;
        OpenDrawableDocument();
        // A line left from an earlier request, to show that the log is cleared.
        f->ui.lbLog->addItem(QStringLiteral("from the last request"));
        f->ui.tsSpecification->ProcessRequest(TRequestKind(kind));
        QCOMPARE(Shown(), QStringList({PortWarning}));
        // The last request's lines are gone; the warning is the only line.
        const QStringList onlyWarning{QStringLiteral("ПРЕДУПРЕЖДЕНИЕ! ") + QString(PortWarning).replace("\r\n\r\n", " ")};
        QCOMPARE(LogTexts(), onlyWarning);
        QVERIFY(!RequestRunning);
        // After the refused request nothing more is added to the log.
        WriteLog(QStringLiteral("после запроса"));
        QCOMPARE(LogTexts(), onlyWarning);
        QVERIFY(SavedFiles(QStringLiteral("*")).isEmpty());
    }

    void drawingSettingsAreCorrected_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("stamp");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<double>("storedScale");
        QTest::addColumn<double>("storedStamp");
        QTest::addColumn<QString>("stampEdit");
        const QString scaleWarning = QStringLiteral(
            "Параметр \"Масштаб\" не может быть меньше нуля!\r\n\r\nБудет установлено значение по умолчанию: 1");
        const QString highWarning = QStringLiteral(
            "Параметр \"Высота штампа\" превышает максимально допустимое значение!\r\n\r\n"
            "Будет установлено максимально допустимое значение: 150");
        const QString lowWarning = QStringLiteral(
            "Параметр \"Высота штампа\" меньше минимально допустимого значения!\r\n\r\n"
            "Будет установлено минимально допустимое значение по умолчанию: 0");
        // "unchanged" means the stamp edit must keep the text set before validation. Scale 0 and
        // NaN both become 1; stamp heights are clamped to 0 to 150, both bounds allowed.
        QTest::newRow("scale 0") << 0.0 << 75.0 << QStringList{scaleWarning} << 1.0 << 75.0 << "unchanged";
        QTest::newRow("scale not a number") << qQNaN() << 75.0 << QStringList{scaleWarning} << 1.0 << 75.0
                                            << "unchanged";
        QTest::newRow("stamp 150.5") << 2.0 << 150.5 << QStringList{highWarning} << 2.0 << 150.0 << "150";
        QTest::newRow("stamp -5") << 2.0 << -5.0 << QStringList{lowWarning} << 2.0 << 0.0 << "";
        QTest::newRow("stamp 0 and 150 pass") << 2.0 << 0.0 << QStringList() << 2.0 << 0.0 << "unchanged";
        QTest::newRow("stamp 150") << 2.0 << 150.0 << QStringList() << 2.0 << 150.0 << "unchanged";
        QTest::newRow("both") << -1.0 << -0.5 << QStringList{scaleWarning, lowWarning} << 1.0 << 0.0 << "";
    }

    void drawingSettingsAreCorrected()
    {
        QFETCH(double, scale);
        QFETCH(double, stamp);
        QFETCH(QString, stampEdit);
        // A marker text, so any write to the edit by ValidateParameters shows.
        f->ui.edDrawingMainStampHeight->setText(QStringLiteral("unchanged"));
        Scale = scale;
        HeightMainStamp = stamp;
        // Validation passes even when it has corrected values; the corrections are only warned
        // about.
        QVERIFY(f->ui.tsSpecification->ValidateParameters(TRequestKind::Drawing));
        QTEST(Shown(), "warnings");
        QTEST(Scale, "storedScale");
        QTEST(HeightMainStamp, "storedStamp");
        QCOMPARE(f->ui.edDrawingMainStampHeight->text(), stampEdit);
        // !(scale > 0) is also true for NaN, so that row checks the scale edit too.
        if (!(scale > 0))
            QCOMPARE(f->ui.edDrawingScale->text(), QStringLiteral("1"));

        // The other kinds do not look at the drawing settings.
        f->recorder.messages.clear();
        // The bad scale is set again: Sheets and HTML requests pass without any warning.
        Scale = scale;
        QVERIFY(f->ui.tsSpecification->ValidateParameters(TRequestKind::Sheets));
        QVERIFY(f->ui.tsSpecification->ValidateParameters(TRequestKind::HTML));
        QCOMPARE(Shown(), QStringList());
    }

    void refusedDocumentCheckSendsNothing()
    {
        f->form.NewFile();
        auto sheet = MakeUsual(QStringLiteral("3"), ProfileKind::Sheet, 78.5, 100, 100, QStringLiteral("-10"));
        // AreaReal forced to 1 makes the check before sending report position 3; the log stays
        // empty, so no request starts.
        sheet->AreaReal = 1;
        AddCalculated(*f->form.Specification(), std::move(sheet));
        f->ui.actDrawSpecification->trigger();
        QCOMPARE(Shown(), QStringList({QStringLiteral("Номинальная площадь позиции 3 меньше фактической!")}));
        QCOMPARE(f->ui.lbLog->count(), 0);
    }

    void noSecondRequestWhileOneRuns()
    {
        OpenDrawableDocument();
        // Set by hand and reset before the checks, so cleanup's check holds even if a comparison
        // below fails.
        RequestRunning = true;
        f->ui.actDrawSpecification->trigger();
        f->ui.actDrawSpecificationHTML->trigger();
        f->ui.actShowSheetsOutputForm->trigger();
        RequestRunning = false;
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(f->ui.lbLog->count(), 0);
        QVERIFY(!f->ui.frmSheetsOutput->isVisible());
    }

    void serviceMessagesReachTheUser()
    {
        CapturingService service;
        QVERIFY(service.keysReady);
        OpenDrawableDocument();
        // A reply with code 302 carries a text for the user, in the ANSI code page.
        service.Serve(ReplyLine("302", platform::toAnsi(QStringLiteral("Сервис скоро обновится")), "-"));
        f->ui.actDrawSpecification->trigger();
        // Called to join the serving; the request itself is not checked here.
        service.Request();
        QCOMPARE(Shown(), QStringList({QStringLiteral("Cообщение от сервера: \r\n\r\nСервис скоро обновится")}));
        QCOMPARE(LogTexts().last(), QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В DXF-ФАЙЛ"));
    }

    void newVersionNotices_data()
    {
        QTest::addColumn<bool>("wanMode");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("opened");
        // Internet Yes opens one link and minimises the window, No opens nothing; the local
        // network shows an OK box naming the update share.
        QTest::newRow("Internet, Yes") << true << int(QMessageBox::Yes) << "Вышла версия 2.18" << 1;
        QTest::newRow("Internet, No") << true << int(QMessageBox::No) << "Вышла версия 2.18" << 0;
        QTest::newRow("local network")
            << false << int(QMessageBox::Ok)
            << "Вы используете программу, версия которой является устаревшей.\nСкачайте и установите актуальную "
               "версию программы.\n\nПолучить обновленную версию можно по адресу: \\\\server\\tervalin"
            << 0;
    }

    void newVersionNotices()
    {
        QFETCH(bool, wanMode);
        QFETCH(int, button);
        QFETCH(int, opened);
        WANMode = wanMode;
        Login = LocalServiceLogin;
        UpdateSharePath = QStringLiteral("\\\\server\\tervalin");
        CapturingService service;
        QVERIFY(service.keysReady);
        OpenDrawableDocument();
        service.Serve(ReplyLine("300", platform::toAnsi(QStringLiteral("Вышла версия 2.18")), "https://example.org/"));
        QFETCH(QString, text);
        QString boxText;
        // Set up before the trigger, because the box opens during the exchange.
        AnswerNextBox(&f->form, QMessageBox::StandardButton(button), boxText);
        f->ui.actDrawSpecification->trigger();
        service.Request();
        // CR LF is turned into LF before comparing with the expected text.
        QCOMPARE(boxText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), text);
        QCOMPARE(Shown(), QStringList());
        QCOMPARE(int(opener->calls.size()), opened);
        // The window is minimised exactly when a link was opened.
        QCOMPARE(f->form.isMinimized(), opened == 1);
    }
};

// Runs each private slot, with init before and cleanup after each one.
QTEST_MAIN(MainFormOutputTest)
#include "tst_mainformoutput.moc"
