#pragma once

#include <QString>

namespace platform {

// Protection of a secret that only this program, for the same user, can turn
// back: AES-256-GCM under a random key of the user's own, kept in
// $XDG_CONFIG_HOME/Tervalin/user.key, readable by the user alone and made on
// first use.

// The protected form: a marker and the Base64 text of nonce, cipher text and
// tag. Empty when the key cannot be had or the cipher fails.
QString protectForUser(const QString &secret);

// Whether a stored text is in the protected form.
bool isProtectedForUser(const QString &stored);

// The secret back; false when the key is missing or the text was not made
// with it (damaged, or another user's).
bool unprotectForUser(const QString &stored, QString &secret);

}  // namespace platform
