#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_pkey_st;

// The stand-in's RSA key pair. The private key lives in a PEM file that only
// its owner may read; the public key goes to the program as a Windows
// PUBLICKEYBLOB in Base64.
class ServiceKeys {
public:
    ServiceKeys();
    ~ServiceKeys();
    ServiceKeys(const ServiceKeys &) = delete;
    ServiceKeys &operator=(const ServiceKeys &) = delete;

    // Reads the key from the file, or makes a 2048-bit pair there (mode 0600)
    // when the file does not exist. False with the reason in error otherwise.
    bool LoadOrCreate(const QString &privateKeyPath, QString &error);

    QString PublicKeyBlobBase64() const;

    // The session key text sent wrapped with PKCS #1 v1.5, least significant
    // byte first. False when it cannot be unwrapped.
    bool Unwrap(const QByteArray &wrapped, QByteArray &plain) const;

private:
    std::unique_ptr<evp_pkey_st, void (*)(evp_pkey_st *)> FKey;
};
