// Where a request goes: the service host of the mode, with the port it may
// name.

#include "model/Settings.h"
#include "net/ServiceRoute.h"

#include <QTest>

class TestServiceRoute : public QObject {
    Q_OBJECT

private slots:
    // Settings are globals shared by every row, so resetting them before and after each row keeps
    // one row's mode, hosts or ports from reaching the next.
    void init() { ResetSettings(); }
    void cleanup() { ResetSettings(); }

    // Each row gives the mode, the host text stored for that mode, and the server and port
    // expected back. A host with no usable port suffix keeps its whole text as the server and
    // takes the mode's default port.
    void serviceHost_data()
    {
        QTest::addColumn<bool>("wanMode");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("port");
        QTest::newRow("Internet host alone") << true << QStringLiteral("service.example")
                                             << QStringLiteral("service.example") << 80;
        QTest::newRow("Internet host with its port") << true << QStringLiteral("127.0.0.1:10180")
                                                     << QStringLiteral("127.0.0.1") << 10180;
        QTest::newRow("local host with its port") << false << QStringLiteral("plant-server:10202")
                                                  << QStringLiteral("plant-server") << 10202;
        QTest::newRow("local host alone") << false << QStringLiteral("plant-server") << QStringLiteral("plant-server")
                                          << 10101;
        // Port 0, 65536 and a non-number are each refused. The colon and the text after it stay in
        // the server name, and the Internet default 80 is used.
        QTest::newRow("port 0 is none") << true << QStringLiteral("host:0") << QStringLiteral("host:0") << 80;
        QTest::newRow("port too large") << true << QStringLiteral("host:65536") << QStringLiteral("host:65536") << 80;
        QTest::newRow("no number") << true << QStringLiteral("host:http") << QStringLiteral("host:http") << 80;
    }

    void serviceHost()
    {
        QFETCH(bool, wanMode);
        QFETCH(QString, host);
        QFETCH(QString, server);
        QFETCH(int, port);
        WANMode = wanMode;
        // Both defaults are set here so that rows without a usable port can expect 80 in Internet
        // mode and 10101 in local mode.
        InternetServicePort = 80;
        LocalServicePort = 10101;
        (wanMode ? InternetServiceHost : LocalServiceHost) = host;
        const TNetSettings settings = RequestNetSettings();
        QCOMPARE(settings.Server, server);
        QCOMPARE(int(settings.Port), port);
    }
};

QTEST_GUILESS_MAIN(TestServiceRoute)
#include "tst_serviceroute.moc"
