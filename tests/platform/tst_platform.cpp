#include "platform/AnsiCodePage.h"
#include "platform/FileLock.h"
#include "platform/FileTypeRegistration.h"
#include "platform/NewFile.h"
#include "platform/OpenExternal.h"
#include "platform/OsName.h"
#include "platform/ProcessorLoad.h"
#include "platform/Registry.h"
#include "platform/StopSignals.h"
#include "platform/UserDataProtection.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnvironment.h"
#include "support/TempXdg.h"
#include "support/UnreadableFile.h"

#include <QtTest>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

class PlatformTest : public QObject {
    Q_OBJECT

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    static QStringList allEntries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void registrationWritesMimeTypeAndDesktopEntry()
    {
        TempXdg xdg;
        platform::RegisterFileType("/opt/Tervalin/tervalin");
        const QByteArray mime = readFile(xdg.dataHome() + "/mime/packages/tervalin.xml");
        QVERIFY(mime.contains("<glob pattern=\"*.tvk\"/>"));
        QVERIFY(mime.contains(QStringLiteral("<comment>Документ Тервалин</comment>").toUtf8()));
        QVERIFY(mime.contains(platform::DocumentMimeType));
        const QString desktop = QString::fromUtf8(readFile(xdg.dataHome() + "/applications/tervalin.desktop"));
        QVERIFY(desktop.contains("\nExec=/opt/Tervalin/tervalin %f\n"));
        QVERIFY(desktop.contains(QStringLiteral("MimeType=") + platform::DocumentMimeType + ";"));
    }

    void registrationLeavesUnchangedFilesAlone()
    {
        TempXdg xdg;
        platform::RegisterFileType("/opt/Tervalin/tervalin");
        const QString desktopPath = xdg.dataHome() + "/applications/tervalin.desktop";
        const QString mimePath = xdg.dataHome() + "/mime/packages/tervalin.xml";
        const QDateTime old = QDateTime::currentDateTime().addDays(-1);
        for (const QString &path : {desktopPath, mimePath}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        platform::RegisterFileType("/opt/Tervalin/tervalin");
        QCOMPARE(QFileInfo(desktopPath).lastModified(), old);
        QCOMPARE(QFileInfo(mimePath).lastModified(), old);

        platform::RegisterFileType("/home/user/Тервалин/tervalin");  // the program moved
        QVERIFY(QFileInfo(desktopPath).lastModified() > old);
        QCOMPARE(QFileInfo(mimePath).lastModified(), old);
    }

    void execLineQuotesOnlyWhereNeeded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/t/tervalin" << "/opt/t/tervalin %f";
        QTest::newRow("cyrillic") << "/home/user/Тервалин/tervalin" << "/home/user/Тервалин/tervalin %f";
        QTest::newRow("blank") << "/opt/my programs/tervalin" << "\"/opt/my programs/tervalin\" %f";
        QTest::newRow("quote") << "/opt/a\"b/tervalin" << "\"/opt/a\\\\\"b/tervalin\" %f";
        QTest::newRow("dollar and backtick") << "/opt/$x`y`/t" << "\"/opt/\\\\$x\\\\`y\\\\`/t\" %f";
        QTest::newRow("backslash") << "/opt/a\\b/t" << "\"/opt/a\\\\\\\\b/t\" %f";
        QTest::newRow("percent") << "/opt/100%/t" << "/opt/100%%/t %f";
        QTest::newRow("percent and blank") << "/opt/100 %/t" << "\"/opt/100 %%/t\" %f";
        QTest::newRow("line break") << "/opt/a\nExec=x/t" << "\"/opt/a\\nExec=x/t\" %f";
    }
    void execLineQuotesOnlyWhereNeeded()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(platform::desktopExecLine(path), exec);
    }

    // The registered entry as the desktop uses it: a stand-in program that
    // notes its arguments is registered, and the opener is asked to open a
    // document with it. xdg-open without a desktop environment takes the
    // first word of the line as the program, so it is tried with a path
    // without blanks; gio follows the quoting rules in full.
    void openerStartsTheRegisteredProgram_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QStringList>("opener");
        QTest::newRow("xdg-open") << "bin" << QStringList{"xdg-open"};
        QTest::newRow("gio, blank in the path") << "my programs" << QStringList{"gio", "launch", "@desktop"};
    }
    void openerStartsTheRegisteredProgram()
    {
        QFETCH(QString, programFolder);
        QFETCH(QStringList, opener);
        if (QStandardPaths::findExecutable(opener.first()).isEmpty())
            QSKIP("the opener is not installed");
        TempXdg xdg;
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath(programFolder));
        const QString program = work.path() + "/" + programFolder + "/tervalin";
        const QString noted = work.path() + "/arguments";
        QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + noted.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        platform::RegisterFileType(program);
        const QString document = work.path() + "/Рама 1.tvk";
        QVERIFY(writeFile(document, "x"));

        QStringList arguments = opener.mid(1);
        arguments.replaceInStrings("@desktop", xdg.dataHome() + "/applications/tervalin.desktop");
        arguments.append(document);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "BROWSER"})
            environment.remove(name);
        // xdg-open looks up the document's type only with a display named.
        environment.insert("DISPLAY", ":1999");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(opener.first(), arguments);
        QVERIFY(process.waitForFinished(30000));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(noted); }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return readFile(noted) == document.toUtf8() + "\n"; }, 2000));
    }

    // The desktop's opener gets a file only when the desktop names a program
    // for its type, so that the caller can tell the user where a file lies
    // that nothing here opens. A document of the registered type opens in the
    // registered stand-in; types of their own are not handed over when no
    // entry claims them, or when the cache of types names an entry that is
    // gone. Qt looks for the type database's folders again only every few
    // seconds, so the types are all registered before the first look-up.
    void openerOpensOnlyTypesWithAProgram()
    {
        for (const char *tool : {"xdg-open", "xdg-mime", "update-mime-database"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("the desktop's tools are not installed");
        TempXdg xdg;
        ScopedEnvironment session;
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                 "BROWSER"})
            session.remove(name);
        // xdg-open looks up the file's type only with a display named.
        session.set("DISPLAY", ":1999");
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath("bin"));
        const QString program = work.path() + "/bin/tervalin";
        const QString noted = work.path() + "/arguments";
        QVERIFY(writeFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + noted.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The registration below brings the type database up to date with this package too.
        QVERIFY(QDir().mkpath(xdg.dataHome() + "/mime/packages"));
        QVERIFY(writeFile(xdg.dataHome() + "/mime/packages/unowned.xml",
                          "<?xml version=\"1.0\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"application/x-tervalin-test-unowned\"><glob pattern=\"*.unowned\"/></mime-type>\n"
                          "  <mime-type type=\"application/x-tervalin-test-orphan\"><glob pattern=\"*.orphan\"/></mime-type>\n"
                          "</mime-info>\n"));
        platform::RegisterFileType(program);
        // As if a program for the orphan type had been removed after the cache was made.
        const QString cache = xdg.dataHome() + "/applications/mimeinfo.cache";
        QVERIFY(writeFile(cache, readFile(cache) + "application/x-tervalin-test-orphan=removed-viewer.desktop;\n"));

        const struct {
            const char *fileName;
            bool opened;
        } cases[] = {
            {"Рама 1.tvk", true},        // the registered type
            {"drawing.unowned", false},  // a type without a program
            {"drawing.orphan", false},   // a program named but gone
        };
        for (const auto &[fileName, opened] : cases) {
            const QString file = work.path() + "/" + QString::fromUtf8(fileName);
            QVERIFY(writeFile(file, "x"));
            QVERIFY2(platform::externalOpener().hasProgramFor(file) == opened, fileName);
            QVERIFY2(platform::openFileWithAssociatedProgram(file) == opened, fileName);
            if (opened)
                QVERIFY(QTest::qWaitFor([&] { return readFile(noted) == file.toUtf8() + "\n"; }, 20000));
        }
    }

    void registryValuesPersist()
    {
        TempXdg xdg;
        QCOMPARE(platform::readRegistryString("HostID", "none"), QStringLiteral("none"));
        QVERIFY(platform::writeRegistryString("HostID", "0123456789ABCDEF0123456789ABCDEF"));
        QVERIFY(platform::writeRegistryInteger("GA", 17));
        QCOMPARE(platform::readRegistryString("HostID"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        QCOMPARE(platform::readRegistryInteger("GA"), 17);
        QCOMPARE(platform::readRegistryInteger("SortamentVersion", -1), -1);
        QCOMPARE(platform::registryFilePath(), xdg.configHome() + "/Tervalin/registry.ini");
        QVERIFY(QFileInfo::exists(platform::registryFilePath()));
    }

    // However many byte-order marks an editor put before the first
    // section, its values are read, kept and a written value reads back.
    void registryBehindByteOrderMarks()
    {
        TempXdg xdg;
        const QString path = platform::registryFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFile(path, "\xEF\xBB\xBF\xEF\xBB\xBF[Tervalin%202.0]\nHostID=ABC\nSortamentVersion=0\n"));
        QCOMPARE(platform::readRegistryString("HostID"), QStringLiteral("ABC"));
        QVERIFY(platform::writeRegistryInteger("SortamentVersion", 1));
        QCOMPARE(platform::readRegistryInteger("SortamentVersion", -1), 1);
        QCOMPARE(platform::readRegistryString("HostID"), QStringLiteral("ABC"));
    }

    // A registry file that is there but cannot be read is never written
    // over with the one value being written.
    void unreadableRegistryIsLeftAsItIs()
    {
        TempXdg xdg;
        const QString path = platform::registryFilePath();
        const QByteArray text = "[Tervalin%202.0]\nHostID=ABC\nSortamentVersion=5\n";
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFile(path, text));
        {
            const UnreadableFile unreadable(path);
            QVERIFY(unreadable.Unreadable());
            QCOMPARE(platform::readRegistryString("HostID", "none"), QStringLiteral("none"));
            QVERIFY(!platform::writeRegistryInteger("GA", 17));
        }
        QCOMPARE(readFile(path), text);
    }

    // A stop signal comes through the thread's events, each as it was sent;
    // one that was ignored before stays ignored; and the handling before is
    // back once the object goes.
    void stopSignalsComeThroughTheEvents()
    {
        const auto handlerOf = [](int signalNumber) {
            struct sigaction action {};
            ::sigaction(signalNumber, nullptr, &action);
            return action.sa_handler;
        };
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction hangupBefore {};
        QCOMPARE(::sigaction(SIGHUP, &ignore, &hangupBefore), 0);
        const auto terminateBefore = handlerOf(SIGTERM);
        const auto interruptBefore = handlerOf(SIGINT);
        QList<int> received;
        {
            const platform::StopSignals stops([&received](int signalNumber) { received.append(signalNumber); });
            // Each would end this test where nothing handled it.
            QCOMPARE(::raise(SIGTERM), 0);
            QCOMPARE(::raise(SIGINT), 0);
            QCOMPARE(::raise(SIGHUP), 0);
            QCOMPARE(::raise(SIGTERM), 0);
            QTRY_COMPARE(received, (QList<int>{SIGTERM, SIGINT, SIGTERM}));
            QTest::qWait(200);
            QCOMPARE(received.size(), 3);
            QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        }
        QVERIFY(handlerOf(SIGTERM) == terminateBefore);
        QVERIFY(handlerOf(SIGINT) == interruptBefore);
        QVERIFY(handlerOf(SIGHUP) == SIG_IGN);
        QCOMPARE(::sigaction(SIGHUP, &hangupBefore, nullptr), 0);
        QCOMPARE(platform::stopSignalName(SIGTERM), QStringLiteral("SIGTERM"));
    }

    // A writer killed while it held the settings writer's lock leaves its
    // lock file: empty when it was killed as it made the file, else naming
    // its process, which by now may be another of the same name (this one).
    // No one holds it: the next write takes its place at once, where the
    // settings writer alone would wait 30 s for it to look stale.
    void registryWriteTakesALockLeftByAKilledWriter_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("made, nothing written yet") << QByteArray();
        QTest::newRow("naming a live process of the same name")
            << QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
    }
    void registryWriteTakesALockLeftByAKilledWriter()
    {
        QFETCH(QByteArray, left);
        TempXdg xdg;
        const QString lock = platform::registryFilePath() + ".lock";
        QVERIFY(platform::writeRegistryInteger("GA", 1));
        QElapsedTimer took;
        took.start();
        QVERIFY(platform::writeRegistryInteger("GA", 2));
        const qint64 unlocked = took.elapsed();
        QVERIFY(writeFile(lock, left));
        took.restart();
        QVERIFY(platform::writeRegistryInteger("GA", 3));
        QVERIFY2(took.elapsed() < unlocked + 10000,
                 qPrintable(QStringLiteral("waited %1 ms, %2 ms without the lock").arg(took.elapsed()).arg(unlocked)));
        QCOMPARE(platform::readRegistryInteger("GA"), 3);
        QVERIFY(!QFileInfo::exists(lock));
    }

    // A settings writer that is alive (another program's) keeps its lock:
    // the write waits for it and goes on once it has let go.
    void registryWriteWaitsForALiveWritersLock()
    {
        TempXdg xdg;
        QVERIFY(platform::writeRegistryInteger("GA", 1));
        QLockFile live(platform::registryFilePath() + ".lock");
        QVERIFY(live.tryLock(0));
        std::atomic<bool> written = false;
        std::thread writer([&written] { written = platform::writeRegistryInteger("GA", 2); });
        QTest::qWait(1000);
        const bool writtenMeanwhile = written;
        qint64 holder = 0;
        QString host, application;
        const bool stillHeld = live.getLockInfo(&holder, &host, &application);
        live.unlock();
        writer.join();
        QVERIFY(!writtenMeanwhile);
        QVERIFY(stillHeld);
        QCOMPARE(holder, QCoreApplication::applicationPid());
        QVERIFY(written);
        QCOMPARE(platform::readRegistryInteger("GA"), 2);
    }

    // Writers racing for the same names, as programs autosaving documents of
    // one name in one second do: each takes a name of its own, every file
    // holds what its writer wrote, and no file is left besides.
    void newFilesNeverReplaceEachOther()
    {
        constexpr int writers = 6;
        for (int round = 0; round < 40; ++round) {
            QTemporaryDir folder;
            const auto nameAt = [&folder](int number) { return folder.path() + "/copy-" + QString::number(number); };
            QVERIFY(writeFile(nameAt(2), "another program's"));
            std::vector<QString> taken(writers);
            std::vector<QString> reasons(writers);
            std::latch start(writers);
            std::vector<std::thread> threads;
            for (int writer = 0; writer < writers; ++writer)
                threads.emplace_back([&, writer] {
                    start.arrive_and_wait();
                    taken[writer] = platform::writeNewFile(nameAt, writers + 1, QByteArray::number(writer), reasons[writer]);
                });
            for (std::thread &thread : threads)
                thread.join();

            QSet<QString> names;
            for (int writer = 0; writer < writers; ++writer) {
                QVERIFY2(!taken[writer].isEmpty(), qPrintable(reasons[writer]));
                QCOMPARE(readFile(taken[writer]), QByteArray::number(writer));
                names.insert(taken[writer]);
            }
            QCOMPARE(names.size(), writers);
            QCOMPARE(readFile(nameAt(2)), QByteArray("another program's"));
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), writers + 1);

            // Every name taken: nothing is written and the reason is given.
            QString reason;
            QCOMPARE(platform::writeNewFile(nameAt, writers + 1, "one more", reason), QString());
            QVERIFY(!reason.isEmpty());
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), writers + 1);
        }
    }

    // One holder at a time; a lock file that a killed holder left holds no
    // one back, and a holder that lets go leaves no file.
    void fileLockHoldsOneAtATime()
    {
        QTemporaryDir folder;
        const QString path = folder.path() + "/data.lock";
        QVERIFY(writeFile(path, {}));
        {
            platform::FileLock first(path);
            QElapsedTimer took;
            took.start();
            QVERIFY(first.tryLock(10000));
            QVERIFY(took.elapsed() < 1000);
            platform::FileLock second(path);
            QVERIFY(!second.tryLock(200));
            QVERIFY(took.elapsed() >= 200);
        }
        QVERIFY(!QFileInfo::exists(path));
        platform::FileLock third(path);
        QVERIFY(third.tryLock(0));
    }

    // The key of the user's protection: a file that holds no whole key was
    // never one and is made anew, however many uses find it at once; each
    // stored text reads back with the one key they agree on.
    void userKeyFileWithoutAWholeKeyIsMadeAnew_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("none yet") << false << QByteArray();
        QTest::newRow("empty") << true << QByteArray();
        QTest::newRow("cut short") << true << QByteArray(31, 'k');
        QTest::newRow("too long") << true << QByteArray(33, 'k');
    }
    void userKeyFileWithoutAWholeKeyIsMadeAnew()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, content);
        constexpr int uses = 6;
        for (int round = 0; round < 10; ++round) {
            TempXdg xdg;
            const QString folder = xdg.configHome() + "/Tervalin";
            QVERIFY(QDir().mkpath(folder));
            if (present)
                QVERIFY(writeFile(folder + "/user.key", content));
            std::vector<QString> stored(uses);
            std::latch start(uses);
            std::vector<std::thread> threads;
            for (int use = 0; use < uses; ++use)
                threads.emplace_back([&, use] {
                    start.arrive_and_wait();
                    stored[use] = platform::protectForUser("secret " + QString::number(use));
                });
            for (std::thread &thread : threads)
                thread.join();

            for (int use = 0; use < uses; ++use) {
                QString secret;
                QVERIFY2(platform::unprotectForUser(stored[use], secret), qPrintable(QString::number(use)));
                QCOMPARE(secret, "secret " + QString::number(use));
            }
            QCOMPARE(QFileInfo(folder + "/user.key").size(), 32);
            QCOMPARE(QFile::permissions(folder + "/user.key"),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
            QCOMPARE(allEntries(folder), QStringList{"user.key"});
        }
    }

    // A disk that is full as the key is first made: no key file is left to
    // be taken for one, and the key is made at the next use.
    void userKeyIsInPlaceOnlyWhenWhole()
    {
        TempXdg xdg;
        const QString folder = xdg.configHome() + "/Tervalin";
        QVERIFY(QDir().mkpath(folder));
        {
            const FileSizeLimit full(0);
            QCOMPARE(platform::protectForUser("secret"), QString());
        }
        QCOMPARE(allEntries(folder), QStringList());

        const QString stored = platform::protectForUser("secret");
        QString secret;
        QVERIFY(platform::unprotectForUser(stored, secret));
        QCOMPARE(secret, QStringLiteral("secret"));
        QCOMPARE(QFileInfo(folder + "/user.key").size(), 32);
    }

    // A key file that may hold a key but cannot be read (a link to a drive
    // that is not there, a folder) is never replaced: what it protects
    // would be lost.
    void userKeyThatCannotBeReadStays_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("link to a missing drive") << true;
        QTest::newRow("folder") << false;
    }
    void userKeyThatCannotBeReadStays()
    {
        QFETCH(bool, link);
        TempXdg xdg;
        const QString folder = xdg.configHome() + "/Tervalin";
        QVERIFY(QDir().mkpath(folder));
        const QString key = folder + "/user.key";
        QVERIFY(link ? QFile::link(xdg.path() + "/unmounted/user.key", key) : QDir().mkdir(key));
        QCOMPARE(platform::protectForUser("secret"), QString());
        QCOMPARE(QFileInfo(key).isSymLink(), link);
        QCOMPARE(QFileInfo(key).isDir(), !link);
        QCOMPARE(allEntries(folder), QStringList{"user.key"});
    }

    void osName_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("quoted") << QByteArray("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n")
                                << "Debian GNU/Linux 12 (bookworm)";
        QTest::newRow("unquoted") << QByteArray("PRETTY_NAME=Alpine\n") << "Alpine";
        QTest::newRow("missing") << QByteArray("NAME=x\n") << "Linux";
        QTest::newRow("empty value") << QByteArray("PRETTY_NAME=\"\"\n") << "Linux";
    }
    void osName()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.path() + "/os-release", content));
        QCOMPARE(platform::operatingSystemName(folder.path() + "/os-release"), name);
        QCOMPARE(platform::operatingSystemName(folder.path() + "/absent"), QStringLiteral("Linux"));
    }

    void idleProcessors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("idle");
        QTest::newRow("only this thread runs") << QByteArray("0.08 0.10 0.09 1/190 4711\n") << 7;
        QTest::newRow("three run") << QByteArray("2.50 2.10 1.90 3/190 4711\n") << 5;
        QTest::newRow("more than there are processors") << QByteArray("17.1 15.4 14.8 23/327 3420\n") << 0;
        QTest::newRow("unreadable") << QByteArray("busy") << 7;
    }
    void idleProcessors()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, idle);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.path() + "/loadavg", content));
        platform::setProcessorLoadFile(folder.path() + "/loadavg");
        QCOMPARE(platform::idleProcessorCount(8), idle);
        platform::setProcessorLoadFile(folder.path() + "/absent");
        QCOMPARE(platform::idleProcessorCount(8), 7);
        platform::setProcessorLoadFile(QString());
    }

    void ansiCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Cyrillic") << QStringLiteral("Лист") << QByteArray("\xCB\xE8\xF1\xF2");
        QTest::newRow("ASCII") << "L 50x5" << QByteArray("L 50x5");
        QTest::newRow("euro and numero") << QStringLiteral("€№") << QByteArray("\x88\xB9");
        QTest::newRow("lacking character") << QStringLiteral("a✓b") << QByteArray("a?b");
        QTest::newRow("outside the basic plane") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
    }
    void ansiCodePage()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(platform::toAnsi(text), bytes);
        if (!bytes.contains('?'))
            QCOMPARE(platform::fromAnsi(bytes), text);
    }
};

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
