/*
 * Tests that read and write the settings file. They cover the section and key order of a new file,
 * a round trip of every global setting and window size, and how odd values are read. They also
 * cover keeping unknown keys and sections on rewrite, password storage, and the Missing,
 * NotWritten and Unreadable results. The helpers readText, writeText, keysInOrder and valueOf work
 * on the raw file text, so checks do not depend on the reader under test. Before each test, init
 * resets the globals, sets the program folder and deletes the file, so every test starts from
 * defaults with no file.
 */
#include "model/Common.h"
#include "model/ParamsFile.h"
#include "model/Settings.h"
#include "support/TempXdg.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString readText(const QString &path)
{
    // An unopenable file gives an empty string, so a later comparison fails instead of the test
    // stopping here.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // QVERIFY inside a helper returns only from the helper; the failure is recorded, but the
    // calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// "Section/Key" of every key line, in the file's order.
QStringList keysInOrder(const QString &text)
{
    QStringList keys;
    QString section;
    // Blank lines are skipped; every other line is either a section header or a key.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A header like "[GUI]" becomes "GUI" by dropping its first and last characters.
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else
            keys.append(section + QLatin1Char('/') + line.section(QLatin1Char('='), 0, 0));
    }
    return keys;
}

QString valueOf(const QString &text, const QString &key)
{
    // Returns the first line in any section that starts with "key=", e.g. "Scale=10" with key
    // "Scale" gives "10".
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    // The sentinel lets a missing key differ from a key whose value is empty, which the password
    // checks rely on.
    return QStringLiteral("<missing>");
}

TWindowSizes sizesWithColumns(int positions, int markPositions, int marks, int metal, int metizes)
{
    TWindowSizes sizes;
    // The column lists go in the order positions, mark positions, marks, metal, metizes; each
    // list's length sets how many widths are written or read.
    const int counts[SizedColumnsCount] = {positions, markPositions, marks, metal, metizes};
    for (int list = 0; list < SizedColumnsCount; ++list)
        sizes.ColumnWidths[list] = QList<int>(counts[list], 0);
    return sizes;
}

}  // namespace

class ParamsFileTest : public QObject {
    Q_OBJECT

private:
    // Gives the config home where the password key file is checked for.
    TempXdg xdg;
    QTemporaryDir folder;
    // Reset to a fresh Params.ini inside the temporary folder on each init.
    QString path;

private slots:
    void init()
    {
        // Settings are globals, so they are reset to defaults before every test and row.
        ResetSettings();
        // Sets the program folder that recentFoldersThatAreGoneBecomeTheProgramFolder expects
        // missing folders to fall back to.
        InitFolders(folder.path() + "/program");
        path = folder.path() + "/Params.ini";
        // Removing any leftover file makes a read report Missing unless the test writes one.
        QFile::remove(path);
    }

    void newFileHasTheSectionsAndKeysInTheirOrder()
    {
        // Two position columns and one of every other list give keys PositionColWidth0 and 1 and
        // one width key for each other list.
        TWindowSizes sizes = sizesWithColumns(2, 1, 1, 1, 1);
        sizes.MainWindowHeight = 700;
        // These widths show up as PositionColWidth0=26 and PositionColWidth1=84.
        sizes.ColumnWidths[PositionsColumns] = {26, 84};
        QCOMPARE(WriteParamsFile(path, sizes), TParamsFileResult::Done);
        const QString text = readText(path);
        QCOMPARE(keysInOrder(text),
                 QStringList({"Application/RecentWorkDirectory", "Application/RecentWorkDirectoryForSheets",
                              "Parameters/MetalSampleByProfile", "Parameters/RoundingType",
                              "Parameters/ConsiderMetizInMark", "Parameters/ExpenseRatio", "Drawing/Scale",
                              "Drawing/HeightMainStamp", "Drawing/Language", "Drawing/SheetFormat",
                              "Drawing/EnableEmptyRows", "Drawing/EnableItalicFont", "MainForm/TopOfAllWindows",
                              "MainForm/Transparensy", "System/WANMode", "System/RememberPass", "System/Login",
                              "System/Pass", "Proxy/UseProxy", "Proxy/Type", "Proxy/Host", "Proxy/Port",
                              "Proxy/UseAuth", "Proxy/User", "GUI/MainWindowInfo", "GUI/MainWindowHeight",
                              "GUI/MainWindowWidth", "GUI/PanelResultsHeight", "GUI/PanelRequiredWidth",
                              "GUI/PositionColWidth0", "GUI/PositionColWidth1", "GUI/MarkPositionsColWidth0",
                              "GUI/MarksColWidth0", "GUI/MetalColWidth0", "GUI/MetizesColWidth0"}));
        // The defaults, as the file writes them.
        QCOMPARE(valueOf(text, "MetalSampleByProfile"), QStringLiteral("1"));
        // Every setting not set here is written with its default value.
        QCOMPARE(valueOf(text, "ExpenseRatio"), QStringLiteral("0"));
        QCOMPARE(valueOf(text, "Scale"), QStringLiteral("10"));
        QCOMPARE(valueOf(text, "HeightMainStamp"), QStringLiteral("75"));
        QCOMPARE(valueOf(text, "Port"), QStringLiteral("8080"));
        // Pass is present but empty, which valueOf tells apart from a missing key.
        QCOMPARE(valueOf(text, "Pass"), QString());
        QCOMPARE(valueOf(text, "MainWindowHeight"), QStringLiteral("700"));
        QCOMPARE(valueOf(text, "PositionColWidth1"), QStringLiteral("84"));
    }

    void everySettingComesBack()
    {
        RecentWorkDirectory = folder.path();
        RecentWorkDirectoryForSheets = "/no/such/folder/Ведомости";
        MetalSampleByProfile = false;
        RoundingType = TRoundingType(3);
        ConsiderMetizInMark = true;
        ExpenseRatio = 0.0125;
        Scale = 2.5;
        HeightMainStamp = 55.75;
        Language = TLanguage(2);
        SheetFormat = TSheetFormat(1);
        EnableEmptyRows = false;
        EnableItalicFont = false;
        TopOfAllWindows = false;
        Transparensy = false;
        WANMode = false;
        RememberPass = true;
        Login = "инженер@example.org";
        Pass = "пароль 1";
        UseProxy = true;
        ProxyType = TProxyType(1);
        ProxyHost = "proxy.local";
        ProxyPort = 3128;
        ProxyUseAuth = true;
        ProxyUser = "Иванов";
        MainWindowInfo = 512;
        // The proxy password is set, but the checks below show it is never written and comes back
        // empty.
        ProxyPassword = "proxy secret";
        TWindowSizes written = sizesWithColumns(10, 12, 4, 3, 6);
        written.MainWindowHeight = 701;
        written.MainWindowWidth = 902;
        written.PanelResultsHeight = 300;
        written.PanelRequiredWidth = 377;
        written.ColumnWidths[MetizesColumns] = {150, 150, 64, 100, 100, 200};
        QCOMPARE(WriteParamsFile(path, written), TParamsFileResult::Done);
        const QString text = readText(path);
        QVERIFY(!text.contains("proxy secret"));
        // The account password is written, but never as plain text.
        QVERIFY(!text.contains("пароль"));

        // Resetting before the read means every value checked below must come from the file.
        ResetSettings();
        TWindowSizes read = sizesWithColumns(10, 12, 4, 3, 6);
        // The read fills lists of the same lengths as were written, so the widths compare whole.
        QCOMPARE(ReadParamsFile(path, read), TParamsFileResult::Done);
        QCOMPARE(RecentWorkDirectory, folder.path());
        QCOMPARE(RecentWorkDirectoryForSheets, QStringLiteral("/no/such/folder/Ведомости"));
        QVERIFY(!MetalSampleByProfile);
        QCOMPARE(RoundingType, TRoundingType(3));
        QVERIFY(ConsiderMetizInMark);
        QCOMPARE(ExpenseRatio, 0.0125);
        QCOMPARE(Scale, 2.5);
        QCOMPARE(HeightMainStamp, 55.75);
        QCOMPARE(Language, TLanguage(2));
        QCOMPARE(SheetFormat, TSheetFormat(1));
        QVERIFY(!EnableEmptyRows && !EnableItalicFont && !TopOfAllWindows && !Transparensy && !WANMode);
        QVERIFY(RememberPass);
        QCOMPARE(Login, QStringLiteral("инженер@example.org"));
        QCOMPARE(Pass, QStringLiteral("пароль 1"));
        QVERIFY(UseProxy && ProxyUseAuth);
        QCOMPARE(ProxyType, TProxyType(1));
        QCOMPARE(ProxyHost, QStringLiteral("proxy.local"));
        QCOMPARE(ProxyPort, 3128);
        QCOMPARE(ProxyUser, QStringLiteral("Иванов"));
        QCOMPARE(MainWindowInfo, 512);
        // ProxyPassword is empty only because of the reset; the file never held it.
        QVERIFY(ProxyPassword.isEmpty());
        QCOMPARE(read.MainWindowHeight, 701);
        QCOMPARE(read.MainWindowWidth, 902);
        QCOMPARE(read.PanelResultsHeight, 300);
        QCOMPARE(read.PanelRequiredWidth, 377);
        QCOMPARE(read.ColumnWidths, written.ColumnWidths);
    }

    void missingFileChangesNothing()
    {
        Scale = 4;
        ProxyPassword = "typed";
        TWindowSizes sizes = sizesWithColumns(1, 1, 1, 1, 1);
        sizes.MainWindowHeight = 640;
        // A missing file gives Missing and leaves globals and sizes exactly as set, including the
        // one-zero marks list.
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Missing);
        QCOMPARE(Scale, 4.0);
        QCOMPARE(ProxyPassword, QStringLiteral("typed"));
        QCOMPARE(sizes.MainWindowHeight, 640);
        QCOMPARE(sizes.ColumnWidths[MarksColumns], QList<int>({0}));
    }

    void valuesAsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("expected");
        // Proxy types are clamped to 0..1: 7 reads as 1 and -3 as 0.
        QTest::newRow("proxy type above 1") << QByteArray("[Proxy]\nType=7\n") << "ProxyType" << "1";
        QTest::newRow("proxy type below 0") << QByteArray("[Proxy]\nType=-3\n") << "ProxyType" << "0";
        // A comma fraction is not accepted, so Scale keeps its default of 10.
        QTest::newRow("comma fraction") << QByteArray("[Drawing]\nScale=1,5\n") << "Scale" << "10";
        // An exponent is accepted: 2.5E1 reads as 25.
        QTest::newRow("exponent") << QByteArray("[Drawing]\nScale=2.5E1\n") << "Scale" << "25";
        QTest::newRow("empty number") << QByteArray("[Drawing]\nHeightMainStamp=\n") << "HeightMainStamp" << "75";
        // A word is not read as a Boolean; WANMode keeps its default of 1.
        QTest::newRow("word as Boolean") << QByteArray("[System]\nWANMode=no\n") << "WANMode" << "1";
        // Only zero is false; -2 reads as true.
        QTest::newRow("any non-zero is true") << QByteArray("[Drawing]\nEnableEmptyRows=0\nEnableItalicFont=-2\n")
                                              << "EnableItalicFont" << "1";
        QTest::newRow("zero is false") << QByteArray("[Drawing]\nEnableEmptyRows=0\n") << "EnableEmptyRows" << "0";
        // Only the low 8 bits are kept: 258 = 256 + 2 reads as 2.
        QTest::newRow("rounding low 8 bits") << QByteArray("[Parameters]\nRoundingType=258\n") << "RoundingType"
                                             << "2";
        // Only the low 16 bits are kept: 65537 = 65536 + 1 reads as 1.
        QTest::newRow("language low 16 bits") << QByteArray("[Drawing]\nLanguage=65537\n") << "Language" << "1";
        // A sheet format outside the known values is kept as written.
        QTest::newRow("format out of list") << QByteArray("[Drawing]\nSheetFormat=7\n") << "SheetFormat" << "7";
        // Section and key names match without regard to case.
        QTest::newRow("keys without case") << QByteArray("[parameters]\nMETALSAMPLEBYPROFILE=0\n")
                                           << "MetalSampleByProfile" << "0";
        // Blanks around the section name, the key and the value are dropped.
        QTest::newRow("blanks around") << QByteArray("[ Proxy ]\n  Host =  proxy.example  \n") << "ProxyHost"
                                       << "proxy.example";
        // A repeated key yields its first value.
        QTest::newRow("first of two") << QByteArray("[Proxy]\nPort=1\nPort=2\n") << "ProxyPort" << "1";
        // A key counts only in its own section; Port under Drawing is ignored, leaving the default
        // of 8080.
        QTest::newRow("key of another section")
            << QByteArray("[Drawing]\nPort=1\n[Proxy]\nHost=h\n") << "ProxyPort" << "8080";
        // The carriage return of Windows line ends is dropped from the value.
        QTest::newRow("Windows lines") << QByteArray("[System]\r\nLogin=user\r\n") << "Login" << "user";
        // Bytes that are not valid UTF-8 must still read as the expected name.
        QTest::newRow("ANSI file") << QByteArray("[System]\nLogin=\xcf\xe5\xf2\xf0\xee\xe2\n") << "Login"
                                   << "Петров";
    }

    void valuesAsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, variable);
        QFETCH(QString, expected);
        writeText(path, text);
        // Default sizes are passed, so only globals are compared in this test.
        TWindowSizes sizes;
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // Each global is turned into text; the doubles go through FloatToStrDot, so 25.0 compares
        // as "25".
        const QMap<QString, QString> values = {
            {"ProxyType", QString::number(int(ProxyType))},
            {"Scale", FloatToStrDot(Scale)},
            {"HeightMainStamp", FloatToStrDot(HeightMainStamp)},
            {"WANMode", QString::number(WANMode)},
            {"EnableItalicFont", QString::number(EnableItalicFont)},
            {"EnableEmptyRows", QString::number(EnableEmptyRows)},
            {"RoundingType", QString::number(int(RoundingType))},
            {"Language", QString::number(int(Language))},
            {"SheetFormat", QString::number(int(SheetFormat))},
            {"MetalSampleByProfile", QString::number(MetalSampleByProfile)},
            {"ProxyHost", ProxyHost},
            {"ProxyPort", QString::number(ProxyPort)},
            {"Login", Login},
        };
        // Only the row's named variable is compared; the others stay at the defaults set by init.
        QCOMPARE(values.value(variable), expected);
    }

    void windowSizesAsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("panelResultsHeight");
        QTest::addColumn<QList<int>>("marksColumns");
        // With nothing in GUI, the panel height reads as 265 and each column as 60.
        QTest::newRow("all missing") << QByteArray("[GUI]\n") << 265 << QList<int>({60, 60, 60, 60});
        // A height of 10 is replaced by 165.
        QTest::newRow("low panel") << QByteArray("[GUI]\nPanelResultsHeight=10\n") << 165 << QList<int>({60, 60, 60, 60});
        // A height of 21 is kept as read.
        QTest::newRow("lowest kept") << QByteArray("[GUI]\nPanelResultsHeight=21\n") << 21 << QList<int>({60, 60, 60, 60});
        // The marks list holds four widths: width 2 is missing and takes 60, while MarksColWidth4
        // lies past the list and is ignored.
        QTest::newRow("one column missing")
            << QByteArray("[GUI]\nMarksColWidth0=85\nMarksColWidth1=86\nMarksColWidth3=82\nMarksColWidth4=1\n") << 265
            << QList<int>({85, 86, 60, 82});
    }

    void windowSizesAsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, panelResultsHeight);
        QFETCH(QList<int>, marksColumns);
        writeText(path, text);
        // The list lengths decide which width keys are read: ten for positions and four for marks.
        TWindowSizes sizes = sizesWithColumns(10, 12, 4, 3, 6);
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // Main window height, width and the panel width are absent from every row, so their
        // defaults apply.
        QCOMPARE(sizes.MainWindowHeight, 670);
        QCOMPARE(sizes.MainWindowWidth, 880);
        QCOMPARE(sizes.PanelRequiredWidth, 150);
        QCOMPARE(sizes.PanelResultsHeight, panelResultsHeight);
        QCOMPARE(sizes.ColumnWidths[MarksColumns], marksColumns);
        QCOMPARE(sizes.ColumnWidths[PositionsColumns], QList<int>(10, 60));
    }

    // However many byte-order marks an editor put before the first section,
    // its keys are read, and a written key reads back.
    void byteOrderMarksBeforeTheFirstSection_data()
    {
        QTest::addColumn<QByteArray>("marks");
        // The UTF-8 byte-order mark, repeated once, twice or three times.
        const QByteArray utf8("\xEF\xBB\xBF");
        QTest::newRow("one") << utf8;
        QTest::newRow("two") << utf8 + utf8;
        QTest::newRow("three") << utf8 + utf8 + utf8;
    }

    void byteOrderMarksBeforeTheFirstSection()
    {
        QFETCH(QByteArray, marks);
        writeText(path, marks + "[Drawing]\nScale=4\n[Proxy]\nHost=old\n");
        TWindowSizes sizes;
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // Keys under the marked first section are read despite the marks.
        QCOMPARE(Scale, 4.0);
        Scale = 7;
        QCOMPARE(WriteParamsFile(path, sizes), TParamsFileResult::Done);
        const QString text = readText(path);
        // Only one Drawing section may remain, so the marks were not taken as part of a different
        // section name.
        QCOMPARE(text.count("[Drawing]"), 1);
        // The rewritten file starts at the section header; no byte-order marks are written back.
        QVERIFY(text.startsWith("[Drawing]\nScale=7\n"));
        ResetSettings();
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // The reread gives the new Scale and the untouched proxy host, so the rewrite kept both
        // sections.
        QCOMPARE(Scale, 7.0);
        QCOMPARE(ProxyHost, QStringLiteral("old"));
    }

    void writingKeepsUnknownKeysAndReplacesKnownOnes()
    {
        // The file has a comment, a lower-case section and key, an unknown key, a blank line and
        // an unknown section.
        writeText(path, "; kept comment\n[proxy]\nhost=old\nColour=blue\n\n[Extra]\nA=1\n");
        ProxyHost = "new";
        QCOMPARE(WriteParamsFile(path, TWindowSizes()), TParamsFileResult::Done);
        const QString text = readText(path);
        // The known key is replaced in place in its own spelling, the unknown key stays, and
        // missing known keys of that section follow it.
        QVERIFY(text.startsWith("; kept comment\n[proxy]\nHost=new\nColour=blue\nUseProxy=0\n"));
        // No second host key remains in any case.
        QCOMPARE(text.count("host=", Qt::CaseInsensitive), 1);
        QVERIFY(text.contains("\n[Extra]\nA=1\n"));
        // The unknown section keeps its place ahead of the sections the file lacked, which are
        // added after it.
        QVERIFY(text.indexOf("[Extra]") < text.indexOf("[GUI]"));
    }

    void lineBreaksInValuesMakeNoKeys()
    {
        // A value with line breaks that would look like a section and a key if written as is.
        RecentWorkDirectory = "/tmp/a\n[System]\nWANMode=0";
        QCOMPARE(WriteParamsFile(path, TWindowSizes()), TParamsFileResult::Done);
        ResetSettings();
        TWindowSizes sizes;
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // WANMode keeps its default of true, so the embedded text made no key.
        QVERIFY(WANMode);
        // The value comes back with its line breaks dropped.
        QCOMPARE(RecentWorkDirectory, QStringLiteral("/tmp/a[System]WANMode=0"));
    }

    void accountPassword_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("stored");
        // Characters that mean something in the file format must survive the round trip.
        QTest::newRow("remembered") << true << "s3cret=;[x]" << true;
        QTest::newRow("not remembered") << false << "s3cret" << false;
        // An empty password stores an empty value even when it is to be remembered.
        QTest::newRow("empty") << true << "" << false;
    }

    void accountPassword()
    {
        QFETCH(bool, remember);
        QFETCH(QString, password);
        QFETCH(bool, stored);
        RememberPass = remember;
        Pass = password;
        QCOMPARE(WriteParamsFile(path, TWindowSizes()), TParamsFileResult::Done);
        const QString value = valueOf(readText(path), "Pass");
        // A value is stored only when the password is remembered and not empty.
        QCOMPARE(value.isEmpty(), !stored);
        // The stored text never holds the password as written.
        QVERIFY(password.isEmpty() || !value.contains(password));

        // A different value before the read shows the read replaces it, even with an empty result.
        Pass = "other";
        TWindowSizes sizes;
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // A password that was not stored reads as empty, not as the earlier value.
        QCOMPARE(Pass, stored ? password : QString());
        // The key of the user's protection is the user's alone.
        if (stored)
            QCOMPARE(QFile::permissions(xdg.configHome() + "/Tervalin/user.key"),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void plainStoredPasswordIsThePassword()
    {
        // A stored value not made by the protection reads back unchanged as the password.
        writeText(path, "[System]\nPass=plain text\n");
        TWindowSizes sizes;
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        QCOMPARE(Pass, QStringLiteral("plain text"));
    }

    void passwordOfAnotherKeyReadsEmpty()
    {
        RememberPass = true;
        Pass = "secret";
        QCOMPARE(WriteParamsFile(path, TWindowSizes()), TParamsFileResult::Done);
        // Removing the key file forces the next write to make a new key.
        QVERIFY(QFile::remove(xdg.configHome() + "/Tervalin/user.key"));
        // A new key is made; the stored text was not made with it.
        QCOMPARE(WriteParamsFile(folder.path() + "/Other.ini", TWindowSizes()), TParamsFileResult::Done);
        TWindowSizes sizes;
        QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Done);
        // The old text does not read under the new key, and the password comes back empty instead
        // of failing the read.
        QVERIFY(Pass.isEmpty());
    }

    void writeFailureIsReported()
    {
        // A file where the folder should be: nothing can be made below it.
        writeText(path, "[Drawing]\nScale=3\n");
        // A path below a regular file cannot be created, so the write reports NotWritten.
        QCOMPARE(WriteParamsFile(path + "/Params.ini", TWindowSizes()), TParamsFileResult::NotWritten);
        // The failed write leaves the existing file as it was.
        QCOMPARE(readText(path), QStringLiteral("[Drawing]\nScale=3\n"));
    }

    // A file that is there but cannot be read changes no setting and is
    // never written over with them.
    void unreadableFileIsLeftAsItIs()
    {
        const QByteArray text = "[Drawing]\nScale=3\n[Mine]\nKept=1\n";
        writeText(path, text);
        Scale = 4;
        TWindowSizes sizes = sizesWithColumns(1, 1, 1, 1, 1);
        {
            // The file stays unreadable only inside this block.
            const UnreadableFile unreadable(path);
            QVERIFY(unreadable.Unreadable());
            QCOMPARE(ReadParamsFile(path, sizes), TParamsFileResult::Unreadable);
            // The write reports Unreadable as well, so it does not replace the file with a fresh
            // one.
            QCOMPARE(WriteParamsFile(path, sizes), TParamsFileResult::Unreadable);
        }
        // The failed read left the setting as it was.
        QCOMPARE(Scale, 4.0);
        // The unknown section survives because nothing was written.
        QCOMPARE(readText(path), QString::fromUtf8(text));
    }

    void recentFoldersThatAreGoneBecomeTheProgramFolder()
    {
        // An existing folder is kept, a missing one becomes the program folder, and an empty one
        // does too.
        RecentWorkDirectory = folder.path();
        RecentWorkDirectoryForSheets = folder.path() + "/deleted";
        CheckRecentWorkDirectories();
        QCOMPARE(RecentWorkDirectory, folder.path());
        QCOMPARE(RecentWorkDirectoryForSheets, ProgramFolder);
        RecentWorkDirectory.clear();
        CheckRecentWorkDirectories();
        QCOMPARE(RecentWorkDirectory, ProgramFolder);
    }
};

QTEST_GUILESS_MAIN(ParamsFileTest)
#include "tst_paramsfile.moc"
