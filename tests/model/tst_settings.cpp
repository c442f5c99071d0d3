/*
 * Checks the process-wide settings: their starting values, ResetSettings, and LoadServiceSettings
 * reading the [Service] section of an ini file. Qt Test runs the slots in declaration order on
 * these shared globals, so initialValues has to come first. The tests that load a file call
 * ResetSettings beforehand.
 */
#include "model/Settings.h"

#include <QtTest>

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initialValues()
    {
        // Checked before anything changes them: the values of a fresh process.
        QCOMPARE(RoundingType, TRoundingType(0));
        QCOMPARE(ExpenseRatio, 0.0);
        QVERIFY(MetalSampleByProfile);
        QVERIFY(!ConsiderMetizInMark);
        QCOMPARE(Scale, 10.0);
        QCOMPARE(HeightMainStamp, 75.0);
        QVERIFY(EnableEmptyRows && EnableItalicFont && TopOfAllWindows && Transparensy && WANMode);
        QVERIFY(!RememberPass && !UseProxy && !ProxyUseAuth);
        QCOMPARE(ProxyPort, 8080);
        QCOMPARE(ProxyType, TProxyType(0));
        QCOMPARE(MainWindowInfo, 0);
        QVERIFY(ProxyPassword.isEmpty());
        QCOMPARE(InternetServiceHost, QStringLiteral("localhost"));
        QCOMPARE(InternetServicePort, quint16(80));
        QCOMPARE(LocalServiceHost, QStringLiteral("localhost"));
        QCOMPARE(LocalServicePort, quint16(10101));
        QVERIFY(LocalServicePassword.isEmpty());
        QVERIFY(ServicePublicKey.isEmpty());
    }

    void resetRestoresInitialValues()
    {
        RoundingType = TRoundingType(3);
        ProxyPassword = "secret";
        // Login has no check among the starting values; this test shows that it also returns to
        // empty.
        Login = "user";
        ServicePublicKey = "key";
        ResetSettings();
        QCOMPARE(RoundingType, TRoundingType(0));
        QVERIFY(ProxyPassword.isEmpty());
        QVERIFY(Login.isEmpty());
        QVERIFY(ServicePublicKey.isEmpty());
    }

    void serviceFileSetsTheFixedSettings()
    {
        ResetSettings();
        QTemporaryDir folder;
        const QString path = folder.path() + "/Service.ini";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Service]\n"
                   "InternetServiceHost = drawings.example\n"
                   "InternetServicePort=8081\n"
                   "LocalServicePort=99999\n"
                   "LocalServiceLogin=office@example.org\n"
                   "LocalServicePassword=abc_def_ghi_jklm\n"
                   "ServicePublicKey=BgIAAACkAABSU0Ex+/9=\n"
                   "SiteAddress=https://example.org/\n");
        file.close();

        // Blanks around keys and values are trimmed, and a port above 65535 is ignored. Keys the
        // file does not name, such as LocalServiceHost, keep their defaults.
        LoadServiceSettings(path);
        QCOMPARE(InternetServiceHost, QStringLiteral("drawings.example"));
        QCOMPARE(InternetServicePort, quint16(8081));
        QCOMPARE(LocalServicePort, quint16(10101));  // not a port: kept
        QCOMPARE(LocalServiceHost, QStringLiteral("localhost"));
        QCOMPARE(LocalServiceLogin, QStringLiteral("office@example.org"));
        QCOMPARE(LocalServicePassword, QStringLiteral("abc_def_ghi_jklm"));
        QCOMPARE(ServicePublicKey, QStringLiteral("BgIAAACkAABSU0Ex+/9="));
        QCOMPARE(SiteAddress, QStringLiteral("https://example.org/"));
    }

    void missingServiceFileKeepsDefaults()
    {
        ResetSettings();
        // A file that does not exist changes nothing, and the load reports no failure to the
        // caller.
        LoadServiceSettings("/nonexistent/Service.ini");
        QCOMPARE(InternetServiceHost, QStringLiteral("localhost"));
        QCOMPARE(InternetServicePort, quint16(80));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
