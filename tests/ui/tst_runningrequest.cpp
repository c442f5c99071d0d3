// One output request as the main window runs it: input refused to the
// windows but not to the boxes it shows, the exchange off the window thread.

#include "model/Logger.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/RunningRequest.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <stdexcept>

class RunningRequestTest : public QObject {
    Q_OBJECT

private:
    QWidget window;
    QLineEdit *edit = nullptr;

private slots:
    void initTestCase()
    {
        edit = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void init() { edit->clear(); }

    void inputIsRefusedWhileTheRequestRuns()
    {
        {
            const TRunningRequest running;
            QVERIFY(RequestRunning);
            QTest::keyClicks(edit, "typed");
            QTest::mouseDClick(edit, Qt::LeftButton);
            QCOMPARE(edit->text(), QString());

            // A box the request brings up takes input, its menus too.
            QDialog box(&window);
            auto *boxEdit = new QLineEdit(&box);
            QMenu menu(&box);
            QAction *item = menu.addAction(QStringLiteral("item"));
            bool chosen = false;
            connect(item, &QAction::triggered, &box, [&] { chosen = true; });
            QTimer::singleShot(0, &box, [&] {
                QTest::keyClicks(boxEdit, "answer");
                menu.popup(box.mapToGlobal(QPoint(0, 0)));
                QTest::keyClick(&menu, Qt::Key_Down);
                QTest::keyClick(&menu, Qt::Key_Return);
                QTest::keyClick(boxEdit, Qt::Key_Escape);
            });
            QTimer::singleShot(5000, &box, &QDialog::accept);  // should Escape be refused
            QCOMPARE(box.exec(), int(QDialog::Rejected));
            QCOMPARE(boxEdit->text(), QStringLiteral("answer"));
            QVERIFY(chosen);
        }
        QVERIFY(!RequestRunning);
        QTest::keyClicks(edit, "typed");
        QCOMPARE(edit->text(), QStringLiteral("typed"));
    }

    // An input method's text reaches the focused cell as a typed key does
    // and would open its editor: refused while the request runs, it leaves
    // no editor open after it and the cell as it was.
    void inputMethodTextIsRefusedWhileTheRequestRuns_data()
    {
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("committed");
        QTest::newRow("committed") << QString() << QStringLiteral("7");
        QTest::newRow("composed") << QStringLiteral("7") << QString();
    }
    void inputMethodTextIsRefusedWhileTheRequestRuns()
    {
        QFETCH(QString, composed);
        QFETCH(QString, committed);
        QStandardItemModel cells(1, 1);
        cells.setItem(0, 0, new QStandardItem(QStringLiteral("10")));
        TDrawGrid grid(0, &window);
        grid.setModel(&cells);
        grid.SetEditing(true);
        grid.show();
        const auto sendText = [&] {
            QInputMethodEvent event(composed, {});
            event.setCommitString(committed);
            QApplication::sendEvent(&grid, &event);
        };

        {
            const TRunningRequest running;
            sendText();
            QVERIFY(!grid.EditorMode());
        }
        QCoreApplication::processEvents();
        QVERIFY(!grid.EditorMode());
        QCOMPARE(cells.item(0, 0)->text(), QStringLiteral("10"));

        // Without a request the same text opens the editor.
        sendText();
        QVERIFY(grid.EditorMode());
    }

    // The exchange runs on a thread of its own while the window's events run:
    // it lasts until the window's timer has ticked a few times, which it
    // would never see while it held the window's thread. What it throws
    // reaches the command that runs the request.
    void exchangeRunsOffTheWindowThread()
    {
        TRunningRequest running;
        QThread *exchangeThread = nullptr;
        std::atomic<int> ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, &window, [&ticks] { ++ticks; });
        tick.start(10);
        running.RunExchange([&] {
            exchangeThread = QThread::currentThread();
            const QDeadlineTimer stalled(10000);
            while (ticks < 5 && !stalled.hasExpired())
                QThread::msleep(10);
        });
        QVERIFY(exchangeThread && exchangeThread != QThread::currentThread());
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks.load())));

        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 running.RunExchange([] { throw std::runtime_error("no room for the drawing"); }));
    }

    // A stop of the program ends every event loop, the request's too, and
    // lets none run again: the exchange still shows what it shows, at once,
    // and the request ends when the exchange has ended.
    void exchangeStillShowsWhatItShowsAfterAStop()
    {
        QStringList shown;
        const MessageSink before = SetMessageSink([&shown](MessageKind, const QString &text) { shown.append(text); });
        std::atomic<bool> stopped = false;
        QTimer::singleShot(0, &window, [&stopped] {
            QCoreApplication::exit(143);
            stopped = true;
        });
        {
            TRunningRequest running;
            running.RunExchange([&stopped] {
                while (!stopped)
                    QThread::msleep(10);
                ShowInfo(QStringLiteral("Готовая спецификация сохранена"));
            });
        }
        SetMessageSink(before);
        QCOMPARE(shown, QStringList{QStringLiteral("Готовая спецификация сохранена")});
        // The end of the application's own loop lets loops run again.
        QTimer::singleShot(0, &window, [] { QCoreApplication::exit(); });
        QCoreApplication::exec();
    }
};

QTEST_MAIN(RunningRequestTest)
#include "tst_runningrequest.moc"
