#pragma once

#include "ui/pages/MainPage.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The page "Настройки": the calculation's ratios and choices, and the proxy
// of the Internet access.
class TSettingsPage : public TMainPage {
    Q_OBJECT

public:
    struct TActions {
        QAction *Rounding;
        QAction *MetalSampleTypeChange;
        QAction *Proxy;
    };

    TSettingsPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state);

    TActions Actions() const;
    // The controls show the settings; the check box of the fasteners in
    // marks recalculates when it changes.
    void ShowSettings();
    // The document's ratios and the expense ratio shown, stored back rounded
    // as typing them would store them, but as no edit.
    void RefreshRatioEdits();
    // The proxy is only for the Internet mode.
    void ShowNetMode(bool wanMode);

private:
    void CreateActions();
    void actProxyUpdate();

    QAction *actMetalSampleTypeChange = nullptr;
    QAction *actRounding = nullptr;
    QAction *actProxy = nullptr;
    QLineEdit *edCommonlWeldRatio = nullptr;
    QLineEdit *edCommonExpenseRatio = nullptr;
    QLineEdit *edHeavierRatio = nullptr;
    QComboBox *cbRoundingType = nullptr;
    QComboBox *cbMetalSampleType = nullptr;
    QCheckBox *chbConsiderMetizInMark = nullptr;
    QGroupBox *panNetwork = nullptr;
    QCheckBox *chbProxyUse = nullptr;
    QComboBox *cbProxyType = nullptr;
    QLineEdit *edProxyHost = nullptr;
    QLineEdit *edProxyPort = nullptr;
    QCheckBox *chbProxyAuth = nullptr;
    QLineEdit *edProxyUser = nullptr;
    QLineEdit *edProxyPass = nullptr;
    QList<QWidget *> FProxyControls;      // enabled with the proxy
    QList<QWidget *> FProxyAuthControls;  // enabled with the proxy and its authentication
};
