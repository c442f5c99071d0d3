#pragma once

#include "support/ScopedEnvironment.h"

#include <QTemporaryDir>

// Points the XDG base folders at a temporary folder for the life of the
// object and restores the variables afterwards (HOME too, which tests may
// move meanwhile).
class TempXdg {
public:
    TempXdg()
    {
        environment.keep("HOME");
        environment.set("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        environment.set("XDG_STATE_HOME", (root.path() + "/state").toUtf8());
        environment.set("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
    }
    TempXdg(const TempXdg &) = delete;
    TempXdg &operator=(const TempXdg &) = delete;

    QString path() const { return root.path(); }
    QString dataHome() const { return root.path() + "/data"; }
    QString stateHome() const { return root.path() + "/state"; }
    QString configHome() const { return root.path() + "/config"; }

private:
    QTemporaryDir root;
    ScopedEnvironment environment;
};
