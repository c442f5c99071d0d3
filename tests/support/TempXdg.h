#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <vector>

// Points the XDG base folders at a temporary folder for the life of the
// object and restores the variables afterwards.
class TempXdg {
public:
    TempXdg()
    {
        for (const char *name : names)
            saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_DATA_HOME", (root.path() + "/data").toUtf8());
        qputenv("XDG_STATE_HOME", (root.path() + "/state").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root.path() + "/config").toUtf8());
    }
    ~TempXdg()
    {
        for (const auto &variable : saved) {
            if (variable.wasSet)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
    }
    TempXdg(const TempXdg &) = delete;
    TempXdg &operator=(const TempXdg &) = delete;

    QString path() const { return root.path(); }
    QString dataHome() const { return root.path() + "/data"; }
    QString stateHome() const { return root.path() + "/state"; }
    QString configHome() const { return root.path() + "/config"; }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    static constexpr const char *names[] = {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "HOME"};
    QTemporaryDir root;
    std::vector<Saved> saved;
};
