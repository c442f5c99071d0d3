#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "model/Sortament.h"
#include "model/Specification2.h"
#include "platform/Registry.h"
#include "support/DocumentFiles.h"
#include "support/TempXdg.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/ProgramStart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <pugixml.hpp>

namespace {

const QString SettingsMissingText = QStringLiteral("Не найден файл с настройками программы!\r\n\r\n"
                                                   "Будут принят настройки по умолчанию.");
const QString DamagedFileText = QStringLiteral("Возникла ошибка при загрузке файла! Файл поврежден!");

// Plays the user at the boxes: a box that has been up for a second and a
// half is read and answered with its default button (any other modal
// window is closed), so that an unexpected box fails the test instead of
// hanging it.
class BoxAnswerer : public QObject {
public:
    struct Box {
        QString text;
        QStringList buttons;
        // The window the box belongs to, whether that window was on the
        // screen while the box was up, and whether the box stood over it.
        const QWidget *owner = nullptr;
        bool ownerOnScreen = false;
        bool overOwner = false;
    };

    BoxAnswerer()
    {
        FPoll.setInterval(100);
        connect(&FPoll, &QTimer::timeout, this, &BoxAnswerer::Poll);
        FPoll.start();
    }

    QList<Box> boxes;

private:
    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != FShown) {
            FShown = modal;
            FSince.start();
            return;
        }
        if (!modal || FSince.elapsed() < 1500)
            return;
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            boxes.append({modal->windowTitle(), {}});
            modal->close();
            return;
        }
        Box seen{box->text(), {}};
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text().remove(QLatin1Char('&')));
        if (const QWidget *owner = box->parentWidget()) {
            seen.owner = owner;
            seen.ownerOnScreen = owner->isVisible() && owner->windowHandle() && owner->windowHandle()->isExposed();
            seen.overOwner = owner->frameGeometry().contains(box->frameGeometry().center());
        }
        boxes.append(seen);
        QAbstractButton *answer = box->defaultButton();
        if (!answer)
            answer = box->buttons().value(0);
        answer->click();
    }

    QTimer FPoll;
    QPointer<QWidget> FShown;
    QElapsedTimer FSince;
};

QStringList textsOf(const QList<BoxAnswerer::Box> &boxes)
{
    QStringList texts;
    for (const BoxAnswerer::Box &box : boxes)
        texts.append(box.text);
    return texts;
}

// The program as a new process starts it: the settings at their initial
// values, the given command line.
std::unique_ptr<TProgram> start(const QStringList &documentArguments = {})
{
    ResetSettings();
    return std::make_unique<TProgram>(QStringList{PROGRAM_FILE} + documentArguments, PROGRAM_FILE);
}

// The window stays up while the once-a-second tick runs several times.
bool survivesTicks(TfrmMain &window)
{
    if (!window.findChild<QTimer *>(QStringLiteral("Timer1"))->isActive())
        return false;
    QTest::qWait(2500);
    return window.isVisible();
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartWarnsThenShowsTheWindow()
    {
        TempXdg xdg;
        QTemporaryDir documents;
        QDir::setCurrent(documents.path());
        {
            BoxAnswerer user;
            auto program = start();
            QCOMPARE(textsOf(user.boxes), QStringList{SettingsMissingText});
            TfrmMain &window = program->MainWindow();
            QVERIFY(window.isVisible());
            QCOMPARE(window.windowTitle(), ProgramCaption);
            QVERIFY(survivesTicks(window));
            QCOMPARE(user.boxes.size(), 1);
            QVERIFY(window.close());
        }
        QVERIFY(QFileInfo::exists(UserDataFolder + "/Params.ini"));

        // The next start finds its settings and asks nothing.
        BoxAnswerer user;
        auto program = start();
        QVERIFY(program->MainWindow().isVisible());
        QVERIFY(survivesTicks(program->MainWindow()));
        QVERIFY(user.boxes.isEmpty());
        QVERIFY(program->MainWindow().close());
    }

    void startWithADocument_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("document") << false << QStringList{SettingsMissingText};
        QTest::newRow("damaged document") << true << QStringList{SettingsMissingText, DamagedFileText};
    }
    void startWithADocument()
    {
        QFETCH(bool, damaged);
        QFETCH(QStringList, boxes);
        TempXdg xdg;
        QTemporaryDir documents;
        const QString path = documents.path() + "/Рама.tvk";
        if (damaged) {
            QVERIFY(fixtures::WriteFile(path, "not a document"));
        } else {
            TSpecification document(std::make_unique<pugi::xml_document>());
            document.Marks_Add(QStringLiteral("М1"));
            QVERIFY(document.SaveToFile(path));
            document.Clear();
        }
        QDir::setCurrent(QDir::rootPath());

        BoxAnswerer user;
        auto program = start({path});
        TfrmMain &window = program->MainWindow();
        QVERIFY(window.isVisible());
        // The document opens once the window is on the screen, so that the
        // box of a damaged one comes up over the window, not alone.
        QTRY_COMPARE_WITH_TIMEOUT(textsOf(user.boxes), boxes, 10000);
        QTRY_COMPARE(window.windowTitle(), damaged ? ProgramCaption : QStringLiteral("Рама.tvk - ") + ProgramCaption);
        // The first start's box comes before the window, as without a document.
        QVERIFY(!user.boxes.first().owner);
        if (damaged) {
            const BoxAnswerer::Box &box = user.boxes.last();
            QCOMPARE(box.owner, static_cast<const QWidget *>(&window));
            QVERIFY(box.ownerOnScreen);
            QVERIFY(box.overOwner);
        }
        QCOMPARE(window.DocumentState().FileOpened(), !damaged);
        QCOMPARE(QDir::currentPath(), documents.path());
        QVERIFY(survivesTicks(window));
        QCOMPARE(user.boxes.size(), boxes.size());
        QVERIFY(window.close());
    }

    // A damaged catalogue among the user's files gives way to the shipped one
    // without a box: the catalogue is there, the damaged file kept beside it.
    void damagedUserCatalogueIsReplacedAtStart()
    {
        TempXdg xdg;
        const QString userData = xdg.dataHome() + "/Tervalin/Data";
        QVERIFY(QDir().mkpath(userData));
        QVERIFY(fixtures::WriteFile(userData + "/Sortament.dat", "not a zlib stream"));
        // Taken from this catalogue, so that the version check keeps it.
        QVERIFY(platform::writeRegistryInteger(QStringLiteral("SortamentVersion"), CurrentSortamentVersion));
        QString logFile;
        {
            BoxAnswerer user;
            auto program = start();
            QCOMPARE(textsOf(user.boxes), QStringList{SettingsMissingText});
            QVERIFY(frmProfile->findChild<QTreeWidget *>(QStringLiteral("tvSortaments"))->topLevelItemCount() > 0);
            QCOMPARE(fixtures::ReadFile(userData + "/Sortament.dat"), fixtures::ReadFile(DataFolder + "/Sortament.dat"));
            QCOMPARE(fixtures::ReadFile(userData + "/Sortament.dat.damaged"), QByteArray("not a zlib stream"));
            logFile = LogFileName;
            QVERIFY(program->MainWindow().close());
        }
        QVERIFY(QString::fromUtf8(fixtures::ReadFile(logFile)).contains(userData + "/Sortament.dat.damaged"));
    }

    // Qt's own texts are Russian: the buttons of every question among them.
    void questionsAnswerInRussian()
    {
        TempXdg xdg;
        BoxAnswerer user;
        auto program = start();
        user.boxes.clear();
        AskQuestion(QStringLiteral("Сохранить текущий файл Новый.tvk?"), QuestionButtons::YesNoCancel);
        QCOMPARE(user.boxes.size(), 1);
        QStringList buttons = user.boxes[0].buttons;
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Да", "Нет", "Отмена"}));
        QVERIFY(program->MainWindow().close());
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
