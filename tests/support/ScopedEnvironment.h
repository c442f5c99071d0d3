#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Changes environment variables for the life of the object and puts every
// one it touched back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        for (auto variable = saved.rbegin(); variable != saved.rend(); ++variable) {
            if (variable->wasSet)
                qputenv(variable->name, variable->value);
            else
                qunsetenv(variable->name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

    void set(const char *name, const QByteArray &value)
    {
        keep(name);
        qputenv(name, value);
    }
    void remove(const char *name)
    {
        keep(name);
        qunsetenv(name);
    }
    // Restores the variable afterwards, whoever changes it meanwhile.
    void keep(const char *name) { saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)}); }

private:
    struct Saved {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved;
};
