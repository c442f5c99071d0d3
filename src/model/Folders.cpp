#include "model/Common.h"

#include "platform/FileLock.h"
#include "platform/NewFile.h"
#include "platform/OsName.h"
#include "platform/SystemPaths.h"
#include "platform/WholeFile.h"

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

// How long a start waits for another to finish replacing a damaged copy,
// which takes a few file operations.
constexpr int ReplacingWaitMilliseconds = 10000;

// How many damaged copies of one data file are kept at the most.
constexpr int MaxKeptCopies = 1000;

// A new copy of a user's data file: writable by the user, readable by all,
// as makeWritable leaves a copied one. One that a kill left on its way to
// the name is known by the mark after the name.
const platform::WholeFileForm UserCopyForm{0644, ".tervalin-"};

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
    const auto keptPath = [&userPath](int number) {
        const QString kept = userPath + QStringLiteral(".damaged");
        return number > 1 ? kept + QLatin1Char('-') + QString::number(number) : kept;
    };
    QString reason;
    return platform::writeNewFile(keptPath, MaxKeptCopies, bytes, reason);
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

TDamagedFileOutcome ReplaceDamagedUserDataFile(const QString &fileName,
                                               const std::function<bool(const QByteArray &)> &isDamaged,
                                               QString &keptPath)
{
    const QString userPath = UserDataFolder + fileName;
    QByteArray shipped;
    if (UserDataFolder == DataFolder || !readWholeFile(DataFolder + fileName, shipped))
        return TDamagedFileOutcome::NotReplaced;
    platform::FileLock replacing(userPath + QStringLiteral(".lock"));
    if (!replacing.tryLock(ReplacingWaitMilliseconds))
        return TDamagedFileOutcome::NotReplaced;
    platform::removeWriteLeftovers(userPath, UserCopyForm.leftoverMark);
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
    if (!platform::replaceWholeFile(userPath, shipped, UserCopyForm)) {
        QFile::remove(keptPath);
        keptPath.clear();
        return TDamagedFileOutcome::NotReplaced;
    }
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
