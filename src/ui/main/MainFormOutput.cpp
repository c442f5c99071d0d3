/*
 * Runs the output requests: DXF drawing, HTML tables and sheet data. The commands refuse to start
 * while another request runs, and document output also needs Check_All to pass. ProcessRequest
 * validates parameters, writes a framed log and builds the data block. It then fills a TDataHeader
 * with host, file and login details and hands both to the net agent inside a TRunningRequest.
 * Progress lines arrive as StatusMessageEvent custom events and are appended to the log list.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "net/NetAgent.h"
#include "net/ServiceRoute.h"
#include "platform/HostIdentity.h"
#include "platform/widgets/WindowPlacement.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/sheets/SheetsOutputForm.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/main/MainExchangeWindows.h"
#include "ui/main/OptionsFromSettings.h"
#include "ui/main/RunningRequest.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A file without an identifier is still told apart from "-" (no document).
const QString EmptyFileID(32, QLatin1Char('6'));

// RequestDrawing and RequestSheets have their own lines; any other kind, including RequestHTML,
// gets the HTML line.
QString OpeningLine(quint8 kind)
{
    switch (kind) {
    case TfrmMain::RequestDrawing:
        return QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В DXF-ФАЙЛ");
    case TfrmMain::RequestSheets:
        return QStringLiteral("ПОЛУЧЕНИЕ ДАННЫХ ДЛЯ ВЕДОМОСТЕЙ");
    default:
        return QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В ФАЙЛ HTML-ФОРМАТА");
    }
}

QString ClosingLine(quint8 kind)
{
    switch (kind) {
    case TfrmMain::RequestDrawing:
        return QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В DXF-ФАЙЛ");
    case TfrmMain::RequestSheets:
        return QStringLiteral("КОНЕЦ ПОЛУЧЕНИЯ ДАННЫХ ДЛЯ ВЕДОМОСТЕЙ");
    default:
        return QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В ФАЙЛ HTML-ФОРМАТ");
    }
}

}  // namespace

void TfrmMain::CreateOutputCommands()
{
    actDrawSpecification = new QAction(QStringLiteral("Получить &DXF-файл"), this);
    actDrawSpecificationHTML = new QAction(QStringLiteral("Получить &HTML-таблицы"), this);
    actShowSheetsOutputForm = new QAction(QStringLiteral("Получить ведомости из файлов спецификаций..."), this);
    // The service mode finds the drawing command by its name for its hint.
    actDrawSpecification->setObjectName(QStringLiteral("actDrawSpecification"));
    actDrawSpecificationHTML->setObjectName(QStringLiteral("actDrawSpecificationHTML"));
    actShowSheetsOutputForm->setObjectName(QStringLiteral("actShowSheetsOutputForm"));
    addActions({actDrawSpecification, actDrawSpecificationHTML, actShowSheetsOutputForm});
    // Only the two document outputs join DocumentActions; the sheets command works without an open
    // document.
    DocumentActions << actDrawSpecification << actDrawSpecificationHTML;
    connect(actDrawSpecification, &QAction::triggered, this, &TfrmMain::actDrawSpecificationExecute);
    connect(actDrawSpecificationHTML, &QAction::triggered, this, &TfrmMain::actDrawSpecificationHTMLExecute);
    connect(actShowSheetsOutputForm, &QAction::triggered, this, &TfrmMain::actShowSheetsOutputFormExecute);

    // Below the drawing options, which lay out the page.
    auto *pageLayout = static_cast<QBoxLayout *>(panSpecification->layout());
    auto *buttons = new QHBoxLayout;
    for (QAction *action : {actDrawSpecification, actDrawSpecificationHTML}) {
        auto *button = new QPushButton(panSpecification);
        BindButtonToAction(button, action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    pageLayout->addLayout(buttons);
    panLog = new QWidget(panSpecification);
    lbLog = new QListWidget(panLog);
    auto *logLayout = new QHBoxLayout(panLog);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(lbLog, 1);
    // The account page shares the panel of the log.
    logLayout->addWidget(pcNetParams, 0, Qt::AlignTop);
    pageLayout->addWidget(panLog, 1);

    // frmListMaker must be created before FExchangeWindows, which keeps a plain pointer to it;
    // FNetAgent in turn keeps a plain pointer to the exchange windows.
    frmSheetsOutput = new TfrmSheetsOutput(this);
    frmListMaker = std::make_unique<TfrmListMaker>(this);
    FExchangeWindows = std::make_unique<TMainExchangeWindows>(this, frmListMaker.get());
    FNetAgent->SetWindows(FExchangeWindows.get());
    // The enabled state is recomputed now that DocumentActions includes the two outputs.
    EnableDocumentActions();
}

void TfrmMain::actDrawSpecificationExecute()
{
    // One request at a time: the running one still uses the document.
    if (RequestRunning)
        return;
    // Output starts only when the document passes Check_All.
    if (FSpecification->Check_All())
        ProcessRequest(RequestDrawing);
}

void TfrmMain::actDrawSpecificationHTMLExecute()
{
    if (RequestRunning)
        return;
    if (FSpecification->Check_All())
        ProcessRequest(RequestHTML);
}

void TfrmMain::actShowSheetsOutputFormExecute()
{
    if (RequestRunning)
        return;
    // A window not yet made has no frame: its size would be off by the frame.
    frmSheetsOutput->winId();
    CenterFormOver(this, frmSheetsOutput);
    // The specification tab is made current only when a file is open.
    if (FDocumentState.FileOpened())
        pcMain->setCurrentWidget(tsSpecification);
    if (frmSheetsOutput->exec() == QDialog::Accepted)
        ProcessRequest(RequestSheets);
}

void TfrmMain::ProcessRequest(quint8 kind)
{
    // Created first, so its lifetime covers the whole request, including the early return on
    // failed validation.
    TRunningRequest running;
    lbLog->clear();
    // Validation can correct drawing parameters in place; it fails only on a bad proxy port, and
    // then nothing is sent.
    if (!ValidateParameters(kind))
        return;
    // Runs after validation, so Scale and HeightMainStamp already hold any corrected values.
    WriteParams();
    WriteLog(OpeningLine(kind));

    WriteLog(QStringLiteral("Создание блока данных"));
    QByteArray stream;
    // The kind picks the builder: drawing and HTML use the document, sheets uses BuildSheetsData.
    if (kind == RequestDrawing)
        FSpecification->DrawSpecification(stream, OutputOptionsFromSettings());
    else if (kind == RequestHTML)
        FSpecification->DrawSpecificationHTML(stream, OutputOptionsFromSettings());
    else
        BuildSheetsData(stream);
    WriteLog(QStringLiteral("Создание блока данных успешно завершено"));

    WriteLog(QStringLiteral("Инициализация заголовка"));
    // Sheet requests carry no document, so file name and ID become "-".
    const bool ofDocument = kind != RequestSheets;
    TDataHeader header;
    header.HostId = GetHostId();
    header.HostName = platform::computerName();
    header.HostUser = platform::userName();
    header.HostOS = GetWindowsVersion();
    header.FileName = ofDocument ? FDocumentState.CurrentFileName() : QStringLiteral("-");
    header.FileID = ofDocument ? FSpecification->GetUniqueFileID() : QStringLiteral("-");
    // Only an empty ID is replaced; "-" passes through unchanged.
    if (header.FileID.isEmpty())
        header.FileID = EmptyFileID;
    header.User = WANMode ? Login : LocalServiceLogin;
    // WANMode chooses between the account login and the local service login; the password is sent
    // only as GetUserPassMD5's result.
    header.Pass = TNetAgent::GetUserPassMD5(WANMode ? Pass : LocalServicePassword);
    header.DataSize = quint32(stream.size());
    // The request kind is sent as the header's data type.
    header.HTTPDataType = kind;

    WriteLog(QStringLiteral("Инициализация сетевых настроек"));
    const TNetSettings settings = RequestNetSettings();

    // The wait for the reply may take a minute: the window lives meanwhile.
    running.RunExchange([&] { FNetAgent->ProcessData(stream, header, settings); });
    // The data block is released once the exchange is done.
    stream.clear();
    WriteLog(ClosingLine(kind));
}

bool TfrmMain::ValidateParameters(quint8 kind)
{
    if (kind == RequestDrawing) {
        // The edit's change handler stores what the edit shows; the setting
        // is taken from the edit so that it is exactly what the warning names.
        const auto correct = [](QLineEdit *edit, double &setting, double value) {
            setting = value;
            edit->setText(FloatToStrBlank(value));
            setting = StrToFloatSafe(edit->text());
        };
        // Written as !(Scale > 0), the test catches zero, negative values and NaN.
        if (!(Scale > 0)) {
            ShowWarning(QStringLiteral("Параметр \"Масштаб\" не может быть меньше нуля!\r\n\r\n"
                                       "Будет установлено значение по умолчанию: 1"));
            correct(edDrawingScale, Scale, 1);
        }
        if (HeightMainStamp > 150) {
            ShowWarning(QStringLiteral("Параметр \"Высота штампа\" превышает максимально допустимое значение!\r\n\r\n"
                                       "Будет установлено максимально допустимое значение: 150"));
            correct(edDrawingMainStampHeight, HeightMainStamp, 150);
        }
        // Written as !(x >= 0), the test catches negative values and NaN.
        if (!(HeightMainStamp >= 0)) {
            ShowWarning(QStringLiteral("Параметр \"Высота штампа\" меньше минимально допустимого значения!\r\n\r\n"
                                       "Будет установлено минимально допустимое значение по умолчанию: 0"));
            correct(edDrawingMainStampHeight, HeightMainStamp, 0.000001);
        }
    }
    // The port is checked only when a proxy is used; a port of 0 or above 65535 stops the request.
    if (UseProxy && (ProxyPort < 1 || ProxyPort > 65535)) {
        ShowWarning(QStringLiteral("Номер порта прокси-сервера должен быть числом от 1 до 65535.\r\n\r\n"
                                   "Пожалуйста, введите корректное значение."));
        return false;
    }
    return true;
}

void TfrmMain::customEvent(QEvent *event)
{
    // Only status messages are handled here; other custom events go to QMainWindow.
    if (event->type() == StatusMessageEvent::EventType)
        WMStatusMessage(*static_cast<StatusMessageEvent *>(event));
    else
        QMainWindow::customEvent(event);
}

void TfrmMain::WMStatusMessage(const StatusMessageEvent &message)
{
    lbLog->addItem(message.St);
    // The newest line is made current, so the list follows the progress.
    lbLog->setCurrentRow(lbLog->count() - 1);
}
