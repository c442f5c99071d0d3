#include "model/Common.h"

#include "platform/OsName.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ProgramFolder;
QString DataFolder;
QString UserDataFolder;
QString DXFFolder;
QString LogFolder;
QString AutosaveFolder;
QString LogFileName;

namespace {

const QString applicationFolderName = QStringLiteral("/Tervalin");

// The per-user folder below an XDG base, or the folder beside the program
// when the base is unknown.
QString userFolder(const QString &xdgBase, const QString &name)
{
    if (xdgBase.isEmpty())
        return ProgramFolder + QLatin1Char('/') + name;
    return xdgBase + applicationFolderName + QLatin1Char('/') + name;
}

// Copied, never moved: the program folder may be shared and read-only.
bool copyShippedFile(const QString &fileName)
{
    const QString userPath = UserDataFolder + fileName;
    if (!QFile::copy(DataFolder + fileName, userPath))
        return false;
    // The shipped file may be read-only; the user's copy must be writable.
    QFile::setPermissions(userPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace

void InitFolders(const QString &programFolder)
{
    ProgramFolder = QDir::cleanPath(programFolder);
    DataFolder = ProgramFolder + QStringLiteral("/Data");
    const QString dataHome = platform::xdgDataHome();
    DXFFolder = userFolder(dataHome, QStringLiteral("DXF"));
    AutosaveFolder = userFolder(dataHome, QStringLiteral("Autosave"));
    LogFolder = userFolder(platform::xdgStateHome(), QStringLiteral("Log"));
    UserDataFolder = dataHome.isEmpty() ? QString() : userFolder(dataHome, QStringLiteral("Data"));
    LogFileName = LogFolder + QLatin1Char('/') + GetDateStr() + QStringLiteral(".txt");

    // Failures here are silent: the folders' users report what they cannot write.
    QDir().mkdir(DataFolder);
    for (const QString &folder : {DXFFolder, LogFolder, AutosaveFolder})
        QDir().mkpath(folder);

    if (UserDataFolder.isEmpty() || !QDir().mkpath(UserDataFolder))
        UserDataFolder = DataFolder;
}

QString GetUserDataFile(const QString &fileName)
{
    const QString userPath = UserDataFolder + fileName;
    if (QFileInfo(userPath).isFile())
        return userPath;
    return copyShippedFile(fileName) ? userPath : DataFolder + fileName;
}

QString ReplaceDamagedUserDataFile(const QString &fileName)
{
    const QString userPath = UserDataFolder + fileName;
    if (UserDataFolder == DataFolder)
        return {};
    // Renaming never replaces an existing file, so every earlier kept copy stays.
    QString keptPath;
    for (int number = 1;; ++number) {
        keptPath = userPath + QStringLiteral(".damaged");
        if (number > 1)
            keptPath += QLatin1Char('-') + QString::number(number);
        if (QFileInfo::exists(keptPath) || QFileInfo(keptPath).isSymLink())
            continue;
        if (!QFile::rename(userPath, keptPath))
            return {};
        break;
    }
    if (copyShippedFile(fileName))
        return keptPath;
    // Without the shipped copy in its place the user's file goes back as it was.
    QFile::rename(keptPath, userPath);
    return {};
}

QString GetEnvVar(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData()).trimmed();
}

QString GetWindowsVersion()
{
    return platform::operatingSystemName();
}
