#pragma once

#include "ui/pages/MainPage.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class StatusMessageEvent;
class TMainExchangeWindows;
class TNetAgent;
class TfrmListMaker;
class TfrmSheetsOutput;

// The kinds of the output requests, also the header's HTTPDataType.
enum class TRequestKind : quint8 { Drawing = 0, Sheets = 1, HTML = 2 };

// The page "Вывод спецификации": the drawing options, the account of the
// Internet mode, the output requests to the drawing service and their log.
class TOutputPage : public TMainPage {
    Q_OBJECT

public:
    struct TActions {
        QAction *DrawSpecification;
        QAction *DrawSpecificationHTML;
        QAction *ShowSheetsOutputForm;
        QAction *RememberPass;
    };

    TOutputPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state, TNetAgent &netAgent);
    ~TOutputPage() override;
    // The command buttons and the request log below the drawing options,
    // made apart from them: the window's focus order puts them after the
    // other pages.
    void CreateRequestLog();

    TActions Actions() const;
    // The controls show the drawing options and the account.
    void ShowSettings();
    // The account and the hint of the drawing command follow the mode.
    void ShowNetMode(bool wanMode);

    // Checks the parameters, writes the settings, builds the request's data
    // and runs the exchange; returns once the request is over.
    void ProcessRequest(TRequestKind kind);
    bool ValidateParameters(TRequestKind kind);
    // The sheet data of the documents checked in the source dialog.
    void BuildSheetsData(QByteArray &stream);
    // A logged line's status copy into the request log.
    void WMStatusMessage(const StatusMessageEvent &message);

signals:
    // A request is about to be sent: the settings go to their file first.
    void RequestStarting();

private:
    void CreateDrawingOptions();
    void actDrawSpecificationExecute();
    void actDrawSpecificationHTMLExecute();
    void actShowSheetsOutputFormExecute();

    TNetAgent &FNetAgent;
    QAction *actDrawSpecification = nullptr;
    QAction *actDrawSpecificationHTML = nullptr;
    QAction *actShowSheetsOutputForm = nullptr;
    QAction *actRememberPass = nullptr;
    QLineEdit *edDrawingScale = nullptr;
    QLineEdit *edDrawingMainStampHeight = nullptr;
    QComboBox *cbSheetFormat = nullptr;
    QComboBox *cbLanguage = nullptr;
    QCheckBox *chbEnableEmptyRows = nullptr;
    QCheckBox *chbItalicFont = nullptr;
    QLabel *lblInternetAccess = nullptr;
    QTabWidget *pcNetParams = nullptr;
    QLineEdit *edUserLogin = nullptr;
    QLineEdit *edUserPass = nullptr;
    QCheckBox *chbRememberPass = nullptr;
    QList<QWidget *> FAccountControls;  // login and password of the account page
    QWidget *panLog = nullptr;
    QListWidget *lbLog = nullptr;
    TfrmSheetsOutput *frmSheetsOutput = nullptr;
    // A window of its own, which the main window does not hold.
    std::unique_ptr<TfrmListMaker> frmListMaker;
    std::unique_ptr<TMainExchangeWindows> FExchangeWindows;
};

// The machine identifier sent with every request, made once and kept.
QString GetHostId();
