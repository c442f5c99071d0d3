#include "model/Common.h"

#include "platform/OsName.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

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

// The shipped file may be read-only; the user's copy must be writable.
void makeWritable(const QString &userPath)
{
    QFile::setPermissions(userPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Copied, never moved: the program folder may be shared and read-only.
bool copyShippedFile(const QString &fileName)
{
    const QString userPath = UserDataFolder + fileName;
    if (!QFile::copy(DataFolder + fileName, userPath))
        return false;
    makeWritable(userPath);
    return true;
}

bool readWholeFile(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The bytes under the first free of "<path>.damaged", "<path>.damaged-2", ...;
// a name taken is never written over. Empty when they cannot be written.
QString keepDamagedBytes(const QString &userPath, const QByteArray &bytes)
{
    for (int number = 1;; ++number) {
        QString keptPath = userPath + QStringLiteral(".damaged");
        if (number > 1)
            keptPath += QLatin1Char('-') + QString::number(number);
        QFile kept(keptPath);
        if (kept.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (kept.write(bytes) == bytes.size() && kept.flush())
                return keptPath;
            kept.remove();
            return {};
        }
        if (!QFileInfo::exists(keptPath) && !QFileInfo(keptPath).isSymLink())
            return {};
    }
}

// How long a start waits for another to finish replacing a damaged copy,
// which takes a few file operations.
constexpr int ReplacingWaitMilliseconds = 10000;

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

TDamagedFileOutcome ReplaceDamagedUserDataFile(const QString &fileName,
                                               const std::function<bool(const QByteArray &)> &isDamaged,
                                               QString &keptPath)
{
    const QString userPath = UserDataFolder + fileName;
    QByteArray shipped;
    if (UserDataFolder == DataFolder || !readWholeFile(DataFolder + fileName, shipped))
        return TDamagedFileOutcome::NotReplaced;
    QLockFile replacing(userPath + QStringLiteral(".lock"));
    if (!replacing.tryLock(ReplacingWaitMilliseconds))
        return TDamagedFileOutcome::NotReplaced;
    QByteArray damaged;
    if (!readWholeFile(userPath, damaged))
        return TDamagedFileOutcome::NotReplaced;
    if (!isDamaged(damaged))
        return TDamagedFileOutcome::FoundGood;
    keptPath = keepDamagedBytes(userPath, damaged);
    if (keptPath.isEmpty())
        return TDamagedFileOutcome::NotReplaced;
    // Renamed over the damaged copy once whole: whoever reads the name
    // meanwhile reads one file or the other.
    QSaveFile copy(userPath);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(shipped) != shipped.size() || !copy.commit()) {
        QFile::remove(keptPath);
        keptPath.clear();
        return TDamagedFileOutcome::NotReplaced;
    }
    makeWritable(userPath);
    return TDamagedFileOutcome::Replaced;
}

QString GetEnvVar(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData()).trimmed();
}

QString GetWindowsVersion()
{
    return platform::operatingSystemName();
}
