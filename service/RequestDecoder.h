#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class ServiceKeys;

// One request of the program as the service reads it: the header lines
// (name=value) and the data block, both decrypted and inflated.
struct DecodedRequest {
    QHash<QString, QString> Header;
    QByteArray Data;
    // The request was refused only because its header or its data inflate
    // beyond their limit.
    bool HeaderBeyondLimit = false;
    bool DataBeyondLimit = false;
};

// Largest inflated data block the stand-in takes.
inline constexpr qsizetype MaxDataSize = qsizetype(32) * 1024 * 1024;

// Reads the whole HTTP request (head and body). False when anything in it is
// damaged: not the multipart POST to the service's path, a missing or
// undecodable part, a session key that does not unwrap, data that do not
// decrypt or inflate, data beyond the limit.
bool DecodeRequest(const QByteArray &httpRequest, const ServiceKeys &keys, DecodedRequest &request,
                   qsizetype dataLimit = MaxDataSize);
