#pragma once

#include <QString>

namespace platform {

// The program's values under the current user's key "Software\Tervalin 2.0",
// kept in $XDG_CONFIG_HOME/Tervalin/registry.ini. A value that was never
// written reads as the given default.
QString registryFilePath();
QString readRegistryString(const QString &name, const QString &defaultValue = {});
int readRegistryInteger(const QString &name, int defaultValue = 0);
bool writeRegistryString(const QString &name, const QString &value);
bool writeRegistryInteger(const QString &name, int value);

}  // namespace platform
