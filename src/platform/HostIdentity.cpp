/*
 * Gives the trimmed host name, and the user from USER or, when that is empty or blank, from
 * LOGNAME.
 */
#include "platform/HostIdentity.h"

#include <QSysInfo>

namespace platform {

QString computerName()
{
    return QSysInfo::machineHostName().trimmed();
}

QString userName()
{
    const QString user = qEnvironmentVariable("USER").trimmed();
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME").trimmed() : user;
}

}  // namespace platform
