#include "platform/Registry.h"

#include "platform/FileLock.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace platform {
namespace {

const QString registryGroup = QStringLiteral("Tervalin 2.0");

// One writer at a time, each within milliseconds.
constexpr int WritingWaitMilliseconds = 10000;

QString keyOf(const QString &name)
{
    return registryGroup + QLatin1Char('/') + name;
}

// The settings reader skips one byte-order mark before the first section;
// behind a second one the section would not be found and its values would
// be lost at the next write. An editor may have written several: all go.
void dropByteOrderMarks(const QString &path)
{
    static const QByteArray mark("\xEF\xBB\xBF");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    qsizetype start = 0;
    while (bytes.mid(start, mark.size()) == mark)
        start += mark.size();
    if (start <= mark.size())
        return;
    QSaveFile cleaned(path);
    if (cleaned.open(QIODevice::WriteOnly) && cleaned.write(bytes.mid(start)) == bytes.size() - start)
        cleaned.commit();
}

// The lock file of the settings writer, left by one killed while it held it
// (empty when killed as it made the file), which the writer takes as stale
// only after 30 s. A live holder keeps it locked, and every writer of ours
// waits its turn before it takes it: one that no one locks is left over.
void removeLeftWriterLock(const QString &registryPath)
{
    const QString path = registryPath + QStringLiteral(".lock");
    if (!QFileInfo::exists(path))
        return;
    // Let go at once, and the file with it.
    FileLock left(path);
    left.tryLock(0);
}

// The registry file, ready for the settings reader; empty when there is none.
QString preparedRegistryFile()
{
    const QString path = registryFilePath();
    if (!path.isEmpty())
        dropByteOrderMarks(path);
    return path;
}

}  // namespace

QString registryFilePath()
{
    const QString base = xdgConfigHome();
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Tervalin/registry.ini");
}

QString readRegistryString(const QString &name, const QString &defaultValue)
{
    const QString path = preparedRegistryFile();
    if (path.isEmpty())
        return defaultValue;
    const QSettings settings(path, QSettings::IniFormat);
    return settings.value(keyOf(name), defaultValue).toString();
}

int readRegistryInteger(const QString &name, int defaultValue)
{
    bool ok = false;
    const int value = readRegistryString(name).toInt(&ok);
    return ok ? value : defaultValue;
}

bool writeRegistryString(const QString &name, const QString &value)
{
    const QString path = registryFilePath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    FileLock writing(path + QStringLiteral(".writing"));
    if (!writing.tryLock(WritingWaitMilliseconds))
        return false;
    removeLeftWriterLock(path);
    dropByteOrderMarks(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(keyOf(name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool writeRegistryInteger(const QString &name, int value)
{
    return writeRegistryString(name, QString::number(value));
}

}  // namespace platform
