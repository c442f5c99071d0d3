#pragma once

#include <QByteArray>
#include <QString>

// Small cryptographic helpers of the drawing-service client.

// Upper-case hexadecimal text of byteCount bytes from the cryptographically
// secure generator; empty when the generator fails.
QString SecureRandomHex(int byteCount);

// Overwrite a secret before its memory is given back, then empty it.
void WipeBytes(QByteArray &bytes);
void WipeText(QString &text);

// AES-256 in CBC mode over data whose size is a multiple of 16, in place.
// False when the key is not 32 bytes, the IV not 16 or the cipher fails.
bool Aes256CbcEncryptInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv);
bool Aes256CbcDecryptInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv);
