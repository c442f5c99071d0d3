/*
 * Reads the one account from an INI file, first writing that file with the default login and a
 * fresh random password when it does not exist. Accepts then checks a request's login and password
 * hash against it, hashing the stored Password anew on every call, so LoadOrCreate must have
 * succeeded first.
 */
#include "ServiceAccount.h"

#include "OwnerOnlyFile.h"

#include "net/CryptoHelpers.h"
#include "net/NetAgent.h"

#include <QFileInfo>
#include <QSettings>

#include <openssl/crypto.h>

namespace {

const QString DefaultLogin = QStringLiteral("service@localhost");

}  // namespace

bool ServiceAccount::LoadOrCreate(const QString &configPath, QString &error)
{
    if (!QFileInfo::exists(configPath)) {
        // Lower case, so that the program sends it hashed like a typed one.
        QString password = SecureRandomHex(12).toLower();
        QByteArray text = "[Account]\nLogin=" + DefaultLogin.toUtf8() + "\nPassword=" + password.toLatin1() + '\n';
        WipeText(password);
        // For the owner alone from the start: it holds the password.
        const bool written = !text.contains("Password=\n") && WriteOwnerOnlyFile(configPath, text);
        // The text is wiped whether or not the write succeeded, so no copy of the password
        // outlives this block.
        WipeBytes(text);
        if (!written) {
            error = QStringLiteral("cannot create the config file ") + configPath;
            return false;
        }
    }
    const QSettings settings(configPath, QSettings::IniFormat);
    Login = settings.value(QStringLiteral("Account/Login")).toString();
    Password = settings.value(QStringLiteral("Account/Password")).toString();
    // An existing file is never rewritten: when it cannot be parsed or lacks either key, loading
    // fails here instead.
    if (settings.status() != QSettings::NoError || Login.isEmpty() || Password.isEmpty()) {
        error = QStringLiteral("no Login or Password in section [Account] of ") + configPath;
        return false;
    }
    return true;
}

bool ServiceAccount::Accepts(const QString &user, const QString &passMD5) const
{
    const QByteArray expected = TNetAgent::GetUserPassMD5(Password).toLatin1();
    const QByteArray given = passMD5.toLatin1();
    // The lengths are compared first because CRYPTO_memcmp needs two buffers of the same size; it
    // then compares in time that does not depend on where the bytes differ.
    const bool passMatches = given.size() == expected.size()
                             && CRYPTO_memcmp(given.constData(), expected.constData(), size_t(given.size())) == 0;
    return user == Login && passMatches;
}
