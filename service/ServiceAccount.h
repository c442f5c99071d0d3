#pragma once

#include <QString>

// The one account the stand-in accepts. It lives in the stand-in's own config
// file (section [Account]); a missing file is made with a fresh password.
struct ServiceAccount {
    QString Login;
    QString Password;

    // False with the reason in error when the file cannot be made or read,
    // or holds no login or no password.
    bool LoadOrCreate(const QString &configPath, QString &error);

    // The request's login and password in the MD5 form the program sends.
    bool Accepts(const QString &user, const QString &passMD5) const;
};
