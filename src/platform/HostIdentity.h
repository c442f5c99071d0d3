#pragma once

#include <QString>

namespace platform {

// The computer and the signed-in user as requests name them; empty when the
// system does not tell.
QString computerName();
QString userName();

}  // namespace platform
