/*
 * Checks how InitFolders derives the program, shipped Data, user data, DXF, autosave and log
 * folders and the log file name from the program path, the XDG_DATA_HOME, XDG_STATE_HOME and HOME
 * variables and the clock, creating each folder. It also checks how GetUserDataFile,
 * ReplaceDamagedUserDataFile and GetEnvVar behave. Each test sets its variables and TempXdg base
 * first, then calls InitFolders before reading the folder globals.
 */
#include "model/Common.h"
#include "support/FixedClock.h"
#include "support/TempXdg.h"

#include <QtTest>

class FoldersTest : public QObject {
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as an empty array, so content comparisons fail rather
        // than the test stopping.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The program's folder always exists; the Data folder below it is made if missing.
    static QString makeProgramFolder(const TempXdg &xdg)
    {
        const QString program = xdg.path() + "/program";
        QDir().mkpath(program);
        return program;
    }

private slots:
    void foldersFollowTheXdgBases()
    {
        TempXdg xdg;
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(23, 59)));
        const QString program = makeProgramFolder(xdg);
        // The trailing slash passed here is dropped from ProgramFolder, as the comparison below
        // shows.
        InitFolders(program + "/");
        QCOMPARE(ProgramFolder, program);
        QCOMPARE(DataFolder, program + "/Data");
        // User folders go under the XDG data base, and the log goes under the state base.
        QCOMPARE(UserDataFolder, xdg.dataHome() + "/Tervalin/Data");
        QCOMPARE(DXFFolder, xdg.dataHome() + "/Tervalin/DXF");
        QCOMPARE(AutosaveFolder, xdg.dataHome() + "/Tervalin/Autosave");
        QCOMPARE(LogFolder, xdg.stateHome() + "/Tervalin/Log");
        // The log file is named by the fixed clock's date when InitFolders runs.
        QCOMPARE(LogFileName, LogFolder + "/2026-12-14.txt");
        for (const QString &folder : {DataFolder, UserDataFolder, DXFFolder, AutosaveFolder, LogFolder})
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));

        // Two minutes from 23:59 carries the clock into the next day.
        clock.advance(2 * 60 * 1000);  // past midnight: the run keeps its file
        QCOMPARE(LogFileName, LogFolder + "/2026-12-14.txt");
    }

    void relativeXdgValuesFallBackToHome()
    {
        TempXdg xdg;
        // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and
        // HOME/.local/share is used instead.
        qputenv("XDG_DATA_HOME", "relative/data");
        qputenv("HOME", xdg.path().toUtf8());
        InitFolders(makeProgramFolder(xdg));
        QCOMPARE(UserDataFolder, xdg.path() + "/.local/share/Tervalin/Data");
    }

    void noHomeKeepsEverythingBesideTheProgram()
    {
        TempXdg xdg;
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_STATE_HOME");
        // With no HOME and no XDG bases, every user folder sits beside the program.
        qunsetenv("HOME");
        const QString program = makeProgramFolder(xdg);
        InitFolders(program);
        QCOMPARE(UserDataFolder, program + "/Data");
        QCOMPARE(DXFFolder, program + "/DXF");
        QCOMPARE(LogFolder, program + "/Log");
        QCOMPARE(AutosaveFolder, program + "/Autosave");
    }

    void userFolderThatCannotBeMadeFallsBackToTheDataFolder()
    {
        TempXdg xdg;
        // A plain file at the data base makes the user folder impossible to create, so the shipped
        // Data folder is used instead.
        writeFile(xdg.path() + "/blocker", "a file where a folder should be");
        qputenv("XDG_DATA_HOME", (xdg.path() + "/blocker").toUtf8());
        const QString program = makeProgramFolder(xdg);
        InitFolders(program);
        QCOMPARE(UserDataFolder, program + "/Data");
    }

    void userDataFileIsCopiedOnFirstUse()
    {
        TempXdg xdg;
        InitFolders(makeProgramFolder(xdg));
        writeFile(DataFolder + "/Notes.txt", "shipped");
        // The shipped copy is made read-only, so the writable check below shows the user's copy
        // does not keep these permissions.
        QFile::setPermissions(DataFolder + "/Notes.txt", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

        const QString path = GetUserDataFile("/Notes.txt");
        QCOMPARE(path, UserDataFolder + "/Notes.txt");
        QCOMPARE(readFile(path), QByteArray("shipped"));
        QVERIFY2(QFileInfo::exists(DataFolder + "/Notes.txt"), "the shipped copy must stay");
        QVERIFY2(QFileInfo(path).isWritable(), "the user's copy must be writable");

        // A second call finds the user's copy and does not copy the shipped file over the edit.
        writeFile(path, "edited by the user");
        QCOMPARE(GetUserDataFile("/Notes.txt"), path);
        QCOMPARE(readFile(path), QByteArray("edited by the user"));
    }

    void missingDataFileGivesTheShippedPath()
    {
        TempXdg xdg;
        InitFolders(makeProgramFolder(xdg));
        // With neither copy present, the path into the shipped Data folder is returned.
        QCOMPARE(GetUserDataFile("/Steels.txt"), DataFolder + "/Steels.txt");
    }

    // Without a shipped copy to take its place the user's file stays as it was.
    void damagedFileStaysWithoutAShippedOne()
    {
        TempXdg xdg;
        InitFolders(makeProgramFolder(xdg));
        writeFile(UserDataFolder + "/Sortament.dat", "damaged");
        QString keptPath;
        // The check lambda returns true for any content; with no shipped Sortament.dat the outcome
        // is NotReplaced, keptPath stays empty and no other file appears in the user folder.
        QCOMPARE(ReplaceDamagedUserDataFile("/Sortament.dat", [](const QByteArray &) { return true; }, keptPath),
                 TDamagedFileOutcome::NotReplaced);
        QCOMPARE(keptPath, QString());
        QCOMPARE(readFile(UserDataFolder + "/Sortament.dat"), QByteArray("damaged"));
        QCOMPARE(QDir(UserDataFolder).entryList(QDir::Files), QStringList{"Sortament.dat"});
    }

    void envVarIsTrimmed()
    {
        // Leading and trailing spaces and tabs are trimmed, and an unset variable gives an empty
        // string.
        qputenv("TERVALIN_TEST_VARIABLE", "  value \t");
        QCOMPARE(GetEnvVar("TERVALIN_TEST_VARIABLE"), QStringLiteral("value"));
        QCOMPARE(GetEnvVar("TERVALIN_TEST_UNSET_VARIABLE"), QString());
    }
};

QTEST_GUILESS_MAIN(FoldersTest)
#include "tst_folders.moc"
