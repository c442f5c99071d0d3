/*
 * Checks the logger with the clock frozen and a temporary folder tree. StartLogger writes a blank
 * line and a session line to a day file named from the clock's date, WriteLog adds timestamped,
 * tab-separated, CRLF-ended lines, and StopLogger ends the session. Each test runs between init,
 * which builds the tree, freezes the clock, calls InitFolders and resets RequestRunning and the
 * log window, and cleanup, which undoes it all. Further tests cover how message boxes, questions
 * and status copies reach the log and the window, boxes raised from another thread, and write
 * failures that drop lines instead of stopping the program.
 */
#include "model/Common.h"
#include "model/Logger.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/StatusReceiver.h"
#include "support/TempXdg.h"

#include <QtTest>

class LoggerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempXdg> xdg;
    // The logged times come from this clock: the fractional part is the millisecond count without
    // leading zeros, so 45 ms prints as .45, and advance(5) makes it .50.
    std::unique_ptr<FixedClock> clock;

    // Reads the current log file as lines. A missing file gives an empty list, and text that does
    // not end in CRLF gives a single sentinel line, so the comparison fails. Splitting
    // "a\r\nb\r\n" gives "a", "b" and an empty last item, which is removed. An empty file gives an
    // empty list.
    static QStringList logLines()
    {
        QFile file(LogFileName);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.isEmpty() && !text.endsWith("\r\n"))
            return {"unterminated line"};
        QStringList lines = text.split("\r\n");
        lines.removeLast();
        return lines;
    }

private slots:
    void init()
    {
        xdg = std::make_unique<TempXdg>();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7, 45)));
        // The program folder must exist before InitFolders; LogFolder and LogFileName, which the
        // tests compare, are derived from it.
        QDir().mkpath(xdg->path() + "/program");
        InitFolders(xdg->path() + "/program");
        RequestRunning = false;
        SetLogWindow(nullptr);
    }
    void cleanup()
    {
        // The logger is stopped first, so logging ends while the clock and the temporary folders
        // still exist.
        StopLogger();
        SetLogWindow(nullptr);
        RequestRunning = false;
        clock.reset();
        xdg.reset();
    }

    void linesReachTheDayFileInOrder()
    {
        QVERIFY(StartLogger());
        WriteLog("first");
        WriteLog("second, same millisecond");
        clock->advance(5);
        WriteLog(QStringLiteral("Кириллица  и   пробелы"));
        StopLogger();
        // The file name is taken from the clock's date when the logger starts.
        QCOMPARE(LogFileName, LogFolder + "/2026-03-09.txt");
        // Every start adds a blank line and then a session line. Lines logged in the same
        // millisecond keep their call order, and WriteLog keeps runs of blanks as they are.
        const QStringList expected{
            "",
            QStringLiteral("2026-03-09 08:05:07.45\tНовая сессия - Тервалин 2.17"),
            "2026-03-09 08:05:07.45\tfirst",
            "2026-03-09 08:05:07.45\tsecond, same millisecond",
            QStringLiteral("2026-03-09 08:05:07.50\tКириллица  и   пробелы"),
        };
        QCOMPARE(logLines(), expected);
    }

    void secondStartAppendsToTheSameFile()
    {
        StartLogger();
        WriteLog("run one");
        StopLogger();
        // One hour later is still the same date, so the second start appends to the same file: 3
        // lines from the first run, then a blank line and the session line at 09:05.
        clock->advance(60 * 60 * 1000);
        StartLogger();
        StopLogger();
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(3), QString());
        QCOMPARE(lines.at(4), QStringLiteral("2026-03-09 09:05:07.45\tНовая сессия - Тервалин 2.17"));
    }

    void controlCharactersCannotForgeLines()
    {
        StartLogger();
        // Each control character becomes exactly one space and runs are not collapsed. CR and LF
        // give two spaces, the tab gives one, and \x01 and \x7f give the two trailing ones, so no
        // second log line can be forged.
        WriteLog("name\r\n2026-01-01 00:00:00.0\tforged\x01\x7f");
        StopLogger();
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(2), QStringLiteral("2026-03-09 08:05:07.45\tname  2026-01-01 00:00:00.0 forged  "));
    }

    void messageBoxesShowTheTextAndLogItWithPrefix()
    {
        MessageRecorder recorder;
        StartLogger();
        ShowWarning("line one\r\nline two");
        ShowInfo("  many    blanks  ");
        ShowError(QStringLiteral("Ошибка\nна Linux"));
        StopLogger();

        // The boxes get the text exactly as given, with its line breaks and blanks.
        QCOMPARE(recorder.messages.size(), 3);
        QCOMPARE(recorder.messages.at(0).kind, MessageKind::Warning);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("line one\r\nline two"));
        QCOMPARE(recorder.messages.at(1).kind, MessageKind::Info);
        QCOMPARE(recorder.messages.at(1).text, QStringLiteral("  many    blanks  "));
        QCOMPARE(recorder.messages.at(2).kind, MessageKind::Error);

        // The log copy adds a kind prefix and normalizes blanks: CRLF or a lone LF becomes one
        // space, runs of blanks collapse, and the ends are trimmed, so "  many    blanks  " logs
        // as "many blanks".
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(2), QStringLiteral("2026-03-09 08:05:07.45\tПРЕДУПРЕЖДЕНИЕ! line one line two"));
        QCOMPARE(lines.at(3), QStringLiteral("2026-03-09 08:05:07.45\tИНФО! many blanks"));
        QCOMPARE(lines.at(4), QStringLiteral("2026-03-09 08:05:07.45\tОШИБКА! Ошибка на Linux"));
    }

    void questionsAreAnsweredAndNotLogged()
    {
        StartLogger();
        {
            // The recorder answers from its queue of answers and records each question with its
            // buttons.
            MessageRecorder recorder;
            recorder.answers = {QuestionAnswer::Yes};
            QCOMPARE(AskQuestion("Save?", QuestionButtons::YesNoCancel), QuestionAnswer::Yes);
            QCOMPARE(recorder.questions.size(), 1);
            QCOMPARE(recorder.questions.at(0).text, QStringLiteral("Save?"));
            QCOMPARE(recorder.questions.at(0).buttons, QuestionButtons::YesNoCancel);
        }
        // Without a window the answer is the one that changes nothing.
        QCOMPARE(AskQuestion("Save?", QuestionButtons::YesNoCancel), QuestionAnswer::Cancel);
        // With only Yes and No available, the answer without a window is No.
        QCOMPARE(AskQuestion("Overwrite?", QuestionButtons::YesNo), QuestionAnswer::No);
        StopLogger();
        // Only the blank line and the session line: questions are never logged.
        QCOMPARE(logLines().size(), 2);
    }

    void statusCopiesOnlyWhileARequestRuns()
    {
        StatusReceiver receiver;
        StartLogger();
        RequestRunning = true;
        // Lost: no window has been set yet.
        WriteLog("before the window is named");
        SetLogWindow(&receiver);
        RequestRunning = false;
        // Not copied: no request is running.
        WriteLog("no request");
        RequestRunning = true;
        WriteLog(QStringLiteral("Отправка запроса"));
        // Copies reach the window only through the event loop, so events must be processed before
        // checking. Each copy carries the hh:mm:ss time and three spaces.
        QCoreApplication::processEvents();
        QCOMPARE(receiver.texts, QStringList{QStringLiteral("08:05:07   Отправка запроса")});
    }

    // The exchange's thread logs, shows boxes and asks questions: the boxes
    // come up on the main thread, which goes on with its events, and the
    // thread waits for their answers.
    void anotherThreadShowsItsBoxesOnTheMainThread()
    {
        QThread *const mainThread = QThread::currentThread();
        QList<QThread *> shownOn;
        QStringList shown;
        // Constructed only for its destructor, which puts back the sinks replaced below.
        const MessageRecorder restoresTheSinks;  // when the test ends
        SetMessageSink([&](MessageKind, const QString &text) {
            shownOn << QThread::currentThread();
            shown << text;
        });
        SetQuestionSink([&](const QString &text, QuestionButtons) {
            shownOn << QThread::currentThread();
            shown << text;
            return QuestionAnswer::No;
        });
        StatusReceiver receiver;
        StartLogger();
        SetLogWindow(&receiver);
        RequestRunning = true;
        QuestionAnswer answer = QuestionAnswer::Yes;
        const std::unique_ptr<QThread> exchange(QThread::create([&] {
            WriteLog(QStringLiteral("Отправка запроса"));
            ShowError("line one\r\nline two");
            answer = AskQuestion("Open?", QuestionButtons::YesNoCancel);
        }));
        exchange->start();
        // qWaitFor keeps the main event loop running. That lets the queued box and question be
        // shown on the main thread while the worker blocks waiting for the answer; without it the
        // worker would wait until the timeout.
        QVERIFY(QTest::qWaitFor([&] { return exchange->isFinished(); }, 10000));
        StopLogger();

        QCOMPARE(shownOn, (QList<QThread *>{mainThread, mainThread}));
        QCOMPARE(shown, (QStringList{"line one\r\nline two", "Open?"}));
        // The No returned by the question sink on the main thread reaches the worker.
        QCOMPARE(answer, QuestionAnswer::No);
        QCoreApplication::processEvents();
        QCOMPARE(receiver.texts, (QStringList{QStringLiteral("08:05:07   Отправка запроса"),
                                              QStringLiteral("08:05:07   ОШИБКА! line one line two")}));
        const QStringList lines = logLines();
        QCOMPARE(lines.mid(2), (QStringList{QStringLiteral("2026-03-09 08:05:07.45\tОтправка запроса"),
                                            QStringLiteral("2026-03-09 08:05:07.45\tОШИБКА! line one line two")}));
    }

    void unwritableLogFolderDoesNotStopTheProgram()
    {
        QFile blocker(xdg->path() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A regular file used as a folder in the path means the log file can never be created.
        // StartLogger still succeeds, and the 1000 writes are dropped without blocking.
        LogFileName = blocker.fileName() + "/2026-03-09.txt";
        QVERIFY(StartLogger());
        for (int i = 0; i < 1000; ++i)
            WriteLog("dropped");
        StopLogger();
        QVERIFY(!QFileInfo::exists(LogFileName));
    }

    void writerFailureLaterDropsLines()
    {
        StartLogger();
        WriteLog("written");
        // Writing happens asynchronously, so this waits until "written" is in the file before the
        // folder is replaced.
        QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 3, 5000);
        QFile::remove(LogFileName);
        QVERIFY(QDir(LogFolder).removeRecursively());
        // From here on, opening the log file fails. The next write fails too, and StopLogger must
        // still return.
        QFile blocker(LogFolder);  // a file where the folder was
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        WriteLog("cannot be written");
        StopLogger();  // must return: the writer gave up
        QVERIFY(QFileInfo(LogFolder).isFile());
    }
};

QTEST_GUILESS_MAIN(LoggerTest)
#include "tst_logger.moc"
