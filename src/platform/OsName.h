#pragma once

#include <QString>

namespace platform {

// The name of the running system as requests report it: PRETTY_NAME of the
// os-release file, "Linux" when it is unknown.
QString operatingSystemName(const QString &osReleasePath = QStringLiteral("/etc/os-release"));

}  // namespace platform
