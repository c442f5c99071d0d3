// The desktop's program for received drawings, as the started program finds
// it: looked up once per run, while the user works, so that a drawing's box
// comes as soon as the drawing is saved. The desktop's query is played by a
// script that notes each call and takes seconds over it.

#include "model/Common.h"
#include "model/Settings.h"
#include "support/DocumentFiles.h"
#include "support/MainWindowParts.h"
#include "support/ScopedEnvironment.h"
#include "support/StandInService.h"
#include "support/TempXdg.h"
#include "ui/main/MainForm.h"
#include "ui/main/ProgramStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QtTest>

using namespace fixtures;

namespace {

// How long the desktop's query takes.
constexpr int QuerySeconds = 3;

// Answers every box with an OK button as soon as it is up, noting its text
// and when it came on the clock.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(const QElapsedTimer &clock)
        : FClock(clock)
    {
        FPoll.setInterval(5);
        connect(&FPoll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
                return;
            boxes.append({box->text(), FClock.elapsed()});
            box->button(QMessageBox::Ok)->click();
        });
        FPoll.start();
    }

    struct Box {
        QString text;
        qint64 shownAt;
    };
    QList<Box> boxes;

private:
    const QElapsedTimer &FClock;
    QTimer FPoll;
};

QStringList Lines(const QString &path)
{
    return QString::fromUtf8(ReadFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

class DrawingProgramTest : public QObject {
    Q_OBJECT

private slots:
    // The desktop names no program for drawings: each drawing's box comes as
    // soon after the request as a page opens after its own, not a query
    // later, and two drawings cost at most the one query of the start.
    void drawingBoxesDoNotWaitForTheDesktop()
    {
        TempXdg xdg;
        QTemporaryDir tools;
        const QString calls = tools.path() + "/calls";
        const QString ended = tools.path() + "/ended";
        QVERIFY(WriteFile(tools.path() + "/xdg-mime",
                          QStringLiteral("#!/bin/sh\n"
                                         "echo \"$*\" >>'%1'\n"
                                         "sleep %3\n"
                                         "[ \"$2\" != filetype ] || echo image/vnd.dxf\n"
                                         "echo \"$*\" >>'%2'\n")
                              .arg(calls, ended)
                              .arg(QuerySeconds)
                              .toUtf8()));
        // The browser that the page opens in.
        QVERIFY(WriteFile(tools.path() + "/xdg-open", "#!/bin/sh\nexit 0\n"));
        for (const char *tool : {"/xdg-mime", "/xdg-open"})
            QVERIFY(QFile::setPermissions(tools.path() + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ScopedEnvironment environment;
        environment.set("PATH", tools.path().toUtf8() + ':' + qgetenv("PATH"));
        StandIn service;
        QVERIFY(service.Ready());

        ResetSettings();
        InitFolders(xdg.path() + "/program");
        QVERIFY(WriteFile(UserDataFolder + "/Params.ini", ""));
        QElapsedTimer clock;
        clock.start();
        BoxAnswerer user(clock);
        TProgram program({PROGRAM_FILE}, PROGRAM_FILE);
        TfrmMain &window = program.MainWindow();
        const MainWindowParts ui(window);
        QVERIFY(user.boxes.isEmpty());
        service.ConfigureClient();
        WANMode = false;
        window.NewFile();
        AddCalculated(*window.Specification(), MakeUsual(QStringLiteral("1"), 1, 3.77, 1000));
        NewMark(*window.Specification(), QStringLiteral("Б1"), 2, {{QStringLiteral("1"), 1, 0}});
        window.SetModified();
        // Whatever the start looks up has the time a user takes before a request.
        static_cast<void>(QTest::qWaitFor([&] { return !Lines(ended).isEmpty(); }, 3 * QuerySeconds * 1000));

        qint64 started = clock.elapsed();
        ui.actDrawSpecificationHTML->trigger();
        const qint64 page = clock.elapsed() - started;
        QCOMPARE(QDir(DXFFolder).entryList({"*.html"}, QDir::Files).size(), 1);
        for (int drawing = 1; drawing <= 2; ++drawing) {
            started = clock.elapsed();
            ui.actDrawSpecification->trigger();
            QCOMPARE(user.boxes.size(), drawing);
            QVERIFY(user.boxes.last().text.startsWith(QStringLiteral("Готовая спецификация сохранена в файл \"")));
            const qint64 box = user.boxes.last().shownAt - started;
            QVERIFY2(box < page + QuerySeconds * 1000 / 2,
                     qPrintable(QStringLiteral("drawing %1: its box came after %2 ms, the page opened after %3 ms")
                                    .arg(drawing)
                                    .arg(box)
                                    .arg(page)));
        }
        QCOMPARE(QDir(DXFFolder).entryList({"*.dxf"}, QDir::Files).size(), 2);
        QVERIFY2(Lines(calls).size() <= 1, qPrintable(Lines(calls).join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(DrawingProgramTest)
#include "tst_drawingprogram.moc"
