/*
 * Loads and saves the program's settings, the main window's sizes and the table column widths in
 * an INI file. Each setting is a global variable paired in a table with its section and key, and
 * std::visit picks the read or write call by the variable's type. Reading and writing walk the
 * same tables in the same order, with the account password handled between them. A value the file
 * lacks keeps the value it had before the read. The password is stored only in the form the
 * platform protects for the current user, and only when it is to be remembered.
 */
#include "model/ParamsFile.h"

#include "model/Common.h"
#include "model/IniFile.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "platform/UserDataProtection.h"

#include <QFileInfo>

#include <variant>

namespace {

using TVariable = std::variant<QString *, bool *, int *, double *, TRoundingType *, TLanguage *, TSheetFormat *,
                               TProxyType *>;

// One setting: its section and key, and a pointer to the variable that holds it.
struct TParamsKey {
    const char *Section;
    const char *Key;
    TVariable Variable;
};

// In the order of the file. The account password is written apart: it is
// never kept in the clear.
const TParamsKey KeysBeforePass[] = {
    {"Application", "RecentWorkDirectory", &RecentWorkDirectory},
    {"Application", "RecentWorkDirectoryForSheets", &RecentWorkDirectoryForSheets},
    {"Parameters", "MetalSampleByProfile", &MetalSampleByProfile},
    {"Parameters", "RoundingType", &RoundingType},
    {"Parameters", "ConsiderMetizInMark", &ConsiderMetizInMark},
    {"Parameters", "ExpenseRatio", &ExpenseRatio},
    {"Drawing", "Scale", &Scale},
    {"Drawing", "HeightMainStamp", &HeightMainStamp},
    {"Drawing", "Language", &Language},
    {"Drawing", "SheetFormat", &SheetFormat},
    {"Drawing", "EnableEmptyRows", &EnableEmptyRows},
    {"Drawing", "EnableItalicFont", &EnableItalicFont},
    {"MainForm", "TopOfAllWindows", &TopOfAllWindows},
    {"MainForm", "Transparensy", &Transparensy},
    {"System", "WANMode", &WANMode},
    {"System", "RememberPass", &RememberPass},
    {"System", "Login", &Login},
};

// These keys follow the password in the file, so they are read and written after it.
const TParamsKey KeysAfterPass[] = {
    {"Proxy", "UseProxy", &UseProxy},
    {"Proxy", "Type", &ProxyType},
    {"Proxy", "Host", &ProxyHost},
    {"Proxy", "Port", &ProxyPort},
    {"Proxy", "UseAuth", &ProxyUseAuth},
    {"Proxy", "User", &ProxyUser},
    {"GUI", "MainWindowInfo", &MainWindowInfo},
};

const QString SystemSection = QStringLiteral("System");
const QString PassKey = QStringLiteral("Pass");
const QString GuiSection = QStringLiteral("GUI");

// One key prefix for each list whose column widths are kept; the column index is appended to it.
const char *const ColumnKeyPrefixes[SizedColumnsCount] = {
    "PositionColWidth", "MarkPositionsColWidth", "MarksColWidth", "MetalColWidth", "MetizesColWidth",
};
// The width read for a column whose key is missing.
constexpr int DefaultColumnWidth = 60;
// On reading, a stored results panel height at or below the smaller value is replaced by the
// larger one.
constexpr int SmallestPanelResultsHeight = 20;
constexpr int PanelResultsHeightInstead = 165;

// The variable's current value is the default, so a key missing from the file leaves the variable
// unchanged.
void readKey(const TIniFile &file, const TParamsKey &entry)
{
    const QString section = QLatin1String(entry.Section);
    const QString key = QLatin1String(entry.Key);
    std::visit(
        [&](auto *variable) {
            using T = std::remove_pointer_t<decltype(variable)>;
            if constexpr (std::is_same_v<T, QString>)
                *variable = file.ReadString(section, key, *variable);
            else if constexpr (std::is_same_v<T, bool>)
                *variable = file.ReadBool(section, key, *variable);
            else if constexpr (std::is_same_v<T, double>)
                *variable = file.ReadFloat(section, key, *variable);
            else  // codes of every width keep the low bits of what was read
                *variable = T(file.ReadInteger(section, key, int(*variable)));
        },
        entry.Variable);
}

// Enumerations are written as their integer codes, the form readKey reads back.
void writeKey(TIniFile &file, const TParamsKey &entry)
{
    const QString section = QLatin1String(entry.Section);
    const QString key = QLatin1String(entry.Key);
    std::visit(
        [&](auto *variable) {
            using T = std::remove_pointer_t<decltype(variable)>;
            if constexpr (std::is_same_v<T, QString>)
                file.WriteString(section, key, *variable);
            else if constexpr (std::is_same_v<T, bool>)
                file.WriteBool(section, key, *variable);
            else if constexpr (std::is_same_v<T, double>)
                file.WriteFloat(section, key, *variable);
            else
                file.WriteInteger(section, key, int(*variable));
        },
        entry.Variable);
}

QString readPassword(const TIniFile &file)
{
    // The current password is the default. A value not in the protected form is taken as it
    // stands, so a password written in the clear still loads; it is stored protected the next time
    // the file is written with the password remembered.
    const QString stored = file.ReadString(SystemSection, PassKey, Pass);
    if (!platform::isProtectedForUser(stored))
        return stored;
    QString password;
    // When decryption fails, the failure is logged and an empty password replaces the stored one.
    if (!platform::unprotectForUser(stored, password))
        WriteLog(QStringLiteral("Сохраненный пароль учетной записи не удалось расшифровать"));
    return password;
}

QString storedPassword()
{
    // The key is written empty unless the password is to be remembered and is set.
    if (!RememberPass || Pass.isEmpty())
        return QString();
    const QString stored = platform::protectForUser(Pass);
    // An empty result counts as a failure: it is logged and written as it is, which leaves the key
    // empty.
    if (stored.isEmpty())
        WriteLog(QStringLiteral("Пароль учетной записи не удалось защитить, он не сохранен"));
    return stored;
}

QString columnKey(int list, int column)
{
    // For example, list 1 and column 3 give MarkPositionsColWidth3.
    return QLatin1String(ColumnKeyPrefixes[list]) + QString::number(column);
}

}  // namespace

TParamsFileResult ReadParamsFile(const QString &fileName, TWindowSizes &sizes)
{
    // An unreadable file is reported before its existence is checked. A missing file returns with
    // every setting and size unchanged.
    const TIniFile file(fileName);
    if (file.Unreadable())
        return TParamsFileResult::Unreadable;
    if (!file.FileExists())
        return TParamsFileResult::Missing;
    for (const TParamsKey &entry : KeysBeforePass)
        readKey(file, entry);
    Pass = readPassword(file);
    for (const TParamsKey &entry : KeysAfterPass)
        readKey(file, entry);
    // Only codes 0 and 1 are kept; any other stored code is clamped, so 5 becomes 1 and -2 becomes
    // 0.
    ProxyType = TProxyType(qBound(0, int(ProxyType), 1));
    // The proxy password is never read from the file; each load clears it.
    ProxyPassword.clear();

    // The caller's sizes are the defaults for keys the file lacks.
    sizes.MainWindowHeight = file.ReadInteger(GuiSection, QStringLiteral("MainWindowHeight"), sizes.MainWindowHeight);
    sizes.MainWindowWidth = file.ReadInteger(GuiSection, QStringLiteral("MainWindowWidth"), sizes.MainWindowWidth);
    sizes.PanelResultsHeight = file.ReadInteger(GuiSection, QStringLiteral("PanelResultsHeight"),
                                                sizes.PanelResultsHeight);
    // For example, a stored height of 20 becomes 165, while 21 stays.
    if (sizes.PanelResultsHeight <= SmallestPanelResultsHeight)
        sizes.PanelResultsHeight = PanelResultsHeightInstead;
    sizes.PanelRequiredWidth = file.ReadInteger(GuiSection, QStringLiteral("PanelRequiredWidth"),
                                                sizes.PanelRequiredWidth);
    for (int list = 0; list < SizedColumnsCount; ++list) {
        QList<int> &widths = sizes.ColumnWidths[list];
        // The caller's lists decide how many columns are read. Unlike the sizes above, a missing
        // width becomes 60 rather than keeping the caller's value.
        for (int column = 0; column < widths.size(); ++column)
            widths[column] = file.ReadInteger(GuiSection, columnKey(list, column), DefaultColumnWidth);
    }
    return TParamsFileResult::Done;
}

TParamsFileResult WriteParamsFile(const QString &fileName, const TWindowSizes &sizes)
{
    TIniFile file(fileName);
    // An unreadable file is not written to and is reported as Unreadable.
    if (file.Unreadable())
        return TParamsFileResult::Unreadable;
    for (const TParamsKey &entry : KeysBeforePass)
        writeKey(file, entry);
    // Written between the two tables, at the place in the file's order where readPassword reads
    // it.
    file.WriteString(SystemSection, PassKey, storedPassword());
    for (const TParamsKey &entry : KeysAfterPass)
        writeKey(file, entry);

    file.WriteInteger(GuiSection, QStringLiteral("MainWindowHeight"), sizes.MainWindowHeight);
    file.WriteInteger(GuiSection, QStringLiteral("MainWindowWidth"), sizes.MainWindowWidth);
    file.WriteInteger(GuiSection, QStringLiteral("PanelResultsHeight"), sizes.PanelResultsHeight);
    file.WriteInteger(GuiSection, QStringLiteral("PanelRequiredWidth"), sizes.PanelRequiredWidth);
    // One key is written for each column in the caller's lists.
    for (int list = 0; list < SizedColumnsCount; ++list) {
        const QList<int> &widths = sizes.ColumnWidths[list];
        for (int column = 0; column < widths.size(); ++column)
            file.WriteInteger(GuiSection, columnKey(list, column), widths.at(column));
    }
    // A failed UpdateFile is reported as NotWritten.
    return file.UpdateFile() ? TParamsFileResult::Done : TParamsFileResult::NotWritten;
}

void CheckRecentWorkDirectories()
{
    // A remembered folder that is no longer a directory falls back to the program's folder; this
    // includes an empty path and a path to a file.
    for (QString *folder : {&RecentWorkDirectory, &RecentWorkDirectoryForSheets}) {
        if (!QFileInfo(*folder).isDir())
            *folder = ProgramFolder;
    }
}
