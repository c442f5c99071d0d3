#pragma once

#include <QString>

namespace platform {

// Folder of the running program file.
QString programFolder();

// The per-user base folders of the XDG conventions. Each is the variable's
// value when it holds an absolute path, else the default below the home
// folder; empty when neither is known (never the file-system root).
QString xdgDataHome();    // $XDG_DATA_HOME or ~/.local/share
QString xdgStateHome();   // $XDG_STATE_HOME or ~/.local/state
QString xdgConfigHome();  // $XDG_CONFIG_HOME or ~/.config

}  // namespace platform
