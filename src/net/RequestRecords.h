#pragma once

#include "model/SettingCodes.h"

#include <QString>
#include <QtGlobal>

// The two records that describe one request to the drawing service; the
// main window fills them for every request.

struct TDataHeader {
    QString HostId;    // machine identifier
    QString HostName;  // computer name
    QString HostUser;  // system user name
    QString HostOS;    // operating-system name
    QString FileName;  // path of the document, or "-"
    QString FileID;    // identifier of the document, or "-"
    QString User;      // account login
    QString Pass;      // account password in MD5 form
    quint32 DataSize = 0;     // size of the uncompressed data block
    quint8 HTTPDataType = 0;  // 0 drawing-instruction text, 1 sheet data, 2 HTML page
};

struct TNetSettings {
    QString Server;  // host name or dotted IPv4 address of the service
    quint16 Port = 0;
    bool ProxyUse = false;
    TProxyType ProxyType = TProxyType::Http;
    QString ProxyServer;
    quint16 ProxyPort = 0;
    bool ProxyUseAuth = false;
    QString ProxyUser;
    QString ProxyPass;
};
