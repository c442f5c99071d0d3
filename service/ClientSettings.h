#pragma once

#include <QList>
#include <QString>

struct ServiceAccount;
class ServiceKeys;

// Points the program's Service.ini at the stand-in: the first port is the
// local-network service, the second (or the first again) the Internet one.
// Only the stand-in's own keys change; the file's other lines stay as they
// are, so a file that is there but cannot be read is left as it is. The file
// holds the account password, so it is for its owner alone. False with the
// reason in error when the file is not written.
bool WriteClientSettings(const QString &path, const QList<quint16> &ports, const ServiceAccount &account,
                         const ServiceKeys &keys, QString &error);
