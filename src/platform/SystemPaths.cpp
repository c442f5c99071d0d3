/*
 * Finds the program's folder and the per-user XDG base folders. Each base comes from its variable,
 * else from HOME and a fixed relative path, else is empty.
 */
#include "platform/SystemPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

bool isUsableBase(const QString &path)
{
    // Relative paths are refused, and so are "/" and "//", which clean to the root.
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QDir::cleanPath(path) != QStringLiteral("/");
}

QString xdgBase(const char *variable, const QString &homeRelativeDefault)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (isUsableBase(value))
        return QDir::cleanPath(value);
    const QString home = qEnvironmentVariable("HOME").trimmed();
    if (isUsableBase(home))
        return QDir::cleanPath(home + QLatin1Char('/') + homeRelativeDefault);
    return {};
}

}  // namespace

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, this is the folder of the resolved executable:
    // "/opt/t/bin/prog" gives "/opt/t/bin".
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString xdgDataHome()
{
    return xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString xdgStateHome()
{
    return xdgBase("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString xdgConfigHome()
{
    return xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

}  // namespace platform
