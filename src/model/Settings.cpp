/*
 * Keeps the program's settings as global variables, gives them their defaults and lays the service
 * section of an ini file over them. The defaults are set once when this file's static data is
 * initialised, through the flag that calls ResetSettings, and again whenever ResetSettings is
 * called. LoadServiceSettings touches only the service variables, and only for keys under the
 * "Service" group that the file holds. A port is taken only when it is a number from 1 to 65535,
 * so a missing or bad entry leaves the value already there.
 */
#include "model/Settings.h"

#include <QSettings>

QString RecentWorkDirectory;
QString RecentWorkDirectoryForSheets;
bool MetalSampleByProfile;
TRoundingType RoundingType;
bool ConsiderMetizInMark;
double ExpenseRatio;
double Scale;
double HeightMainStamp;
TLanguage Language;
TSheetFormat SheetFormat;
bool EnableEmptyRows;
bool EnableItalicFont;
bool TopOfAllWindows;
bool Transparensy;
bool WANMode;
bool RememberPass;
QString Login;
QString Pass;
bool UseProxy;
TProxyType ProxyType;
QString ProxyHost;
int ProxyPort;
bool ProxyUseAuth;
QString ProxyUser;
int MainWindowInfo;

QString ProxyPassword;

QString InternetServiceHost;
quint16 InternetServicePort;
QString LocalServiceHost;
quint16 LocalServicePort;
QString LocalServiceLogin;
QString LocalServicePassword;
QString ServicePublicKey;
QString UpdateSharePath;
QString InternetContactAddress;
QString LocalContactAddress;
QString ManualAddress;
QString FeedbackAddress;
QString SiteAddress;

// Every variable gets its default here, the service ones included, so calling this after
// LoadServiceSettings drops the values read from the file.
void ResetSettings()
{
    RecentWorkDirectory.clear();
    RecentWorkDirectoryForSheets.clear();
    MetalSampleByProfile = true;
    RoundingType = TRoundingType::Full;
    ConsiderMetizInMark = false;
    ExpenseRatio = 0;
    Scale = 10;
    HeightMainStamp = 75;
    Language = TLanguage::Russian;
    SheetFormat = TSheetFormat::A1;
    EnableEmptyRows = true;
    EnableItalicFont = true;
    TopOfAllWindows = true;
    Transparensy = true;
    WANMode = true;
    RememberPass = false;
    Login.clear();
    Pass.clear();
    UseProxy = false;
    ProxyType = TProxyType::Http;
    ProxyHost.clear();
    ProxyPort = 8080;
    ProxyUseAuth = false;
    ProxyUser.clear();
    MainWindowInfo = 0;

    ProxyPassword.clear();

    InternetServiceHost = QStringLiteral("localhost");
    InternetServicePort = 80;
    LocalServiceHost = QStringLiteral("localhost");
    LocalServicePort = 10101;
    LocalServiceLogin.clear();
    LocalServicePassword.clear();
    ServicePublicKey.clear();
    UpdateSharePath.clear();
    InternetContactAddress.clear();
    LocalContactAddress.clear();
    ManualAddress.clear();
    FeedbackAddress.clear();
    SiteAddress.clear();
}

namespace {

// The variables hold their initial values from the start of the process.
const bool settingsInitialised = (ResetSettings(), true);

// The value is trimmed, so an entry that holds only blanks empties the variable rather than
// leaving it as it was.
void readString(const QSettings &file, const char *key, QString &variable)
{
    const QString name = QStringLiteral("Service/") + QLatin1String(key);
    if (file.contains(name))
        variable = file.value(name).toString().trimmed();
}

// A value that is not a decimal number or lies outside 1 to 65535, such as "0" or "70000", leaves
// the old port.
void readPort(const QSettings &file, const char *key, quint16 &variable)
{
    const QString name = QStringLiteral("Service/") + QLatin1String(key);
    if (!file.contains(name))
        return;
    bool ok = false;
    const int port = file.value(name).toString().trimmed().toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        variable = quint16(port);
}

}  // namespace

void LoadServiceSettings(const QString &iniPath)
{
    // This only marks the flag as used; the defaults come from its initialiser, not from this
    // line.
    Q_UNUSED(settingsInitialised);
    // A file that does not exist reads as one with no keys, so every variable keeps its value.
    const QSettings file(iniPath, QSettings::IniFormat);
    readString(file, "InternetServiceHost", InternetServiceHost);
    readPort(file, "InternetServicePort", InternetServicePort);
    readString(file, "LocalServiceHost", LocalServiceHost);
    readPort(file, "LocalServicePort", LocalServicePort);
    readString(file, "LocalServiceLogin", LocalServiceLogin);
    readString(file, "LocalServicePassword", LocalServicePassword);
    readString(file, "ServicePublicKey", ServicePublicKey);
    readString(file, "UpdateSharePath", UpdateSharePath);
    readString(file, "InternetContactAddress", InternetContactAddress);
    readString(file, "LocalContactAddress", LocalContactAddress);
    readString(file, "ManualAddress", ManualAddress);
    readString(file, "FeedbackAddress", FeedbackAddress);
    readString(file, "SiteAddress", SiteAddress);
}
