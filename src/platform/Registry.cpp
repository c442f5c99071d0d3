#include "platform/Registry.h"

#include "platform/SystemPaths.h"

#include <QSettings>

namespace platform {
namespace {

const QString registryGroup = QStringLiteral("Tervalin 2.0");

QString keyOf(const QString &name)
{
    return registryGroup + QLatin1Char('/') + name;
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
    const QString path = registryFilePath();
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
    if (path.isEmpty())
        return false;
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
