#include "ui/pages/OutputPage.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "net/NetAgent.h"
#include "net/ServiceRoute.h"
#include "platform/HostIdentity.h"
#include "platform/Registry.h"
#include "platform/widgets/WindowPlacement.h"
#include "sheets/SheetsRequestText.h"
#include "ui/pages/DocumentState.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/RunningRequest.h"
#include "ui/sheets/SheetsOutputForm.h"

#include <QLineEdit>
#include <QListWidget>

#include <pugixml.hpp>

// The output requests: their check, their data, the exchange and its log.

namespace {

// A file without an identifier is still told apart from "-" (no document).
const QString EmptyFileID(32, QLatin1Char('6'));

QString OpeningLine(TRequestKind kind)
{
    switch (kind) {
    case TRequestKind::Drawing:
        return QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В DXF-ФАЙЛ");
    case TRequestKind::Sheets:
        return QStringLiteral("ПОЛУЧЕНИЕ ДАННЫХ ДЛЯ ВЕДОМОСТЕЙ");
    default:
        return QStringLiteral("ВЫВОД СПЕЦИФИКАЦИИ В ФАЙЛ HTML-ФОРМАТА");
    }
}

QString ClosingLine(TRequestKind kind)
{
    switch (kind) {
    case TRequestKind::Drawing:
        return QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В DXF-ФАЙЛ");
    case TRequestKind::Sheets:
        return QStringLiteral("КОНЕЦ ПОЛУЧЕНИЯ ДАННЫХ ДЛЯ ВЕДОМОСТЕЙ");
    default:
        return QStringLiteral("КОНЕЦ ВЫВОДА СПЕЦИФИКАЦИИ В ФАЙЛ HTML-ФОРМАТ");
    }
}

}  // namespace

void TOutputPage::actDrawSpecificationExecute()
{
    // One request at a time: the running one still uses the document.
    if (RequestRunning)
        return;
    if (Document().Check_All())
        ProcessRequest(TRequestKind::Drawing);
}

void TOutputPage::actDrawSpecificationHTMLExecute()
{
    if (RequestRunning)
        return;
    if (Document().Check_All())
        ProcessRequest(TRequestKind::HTML);
}

void TOutputPage::actShowSheetsOutputFormExecute()
{
    if (RequestRunning)
        return;
    // A window not yet made has no frame: its size would be off by the frame.
    frmSheetsOutput->winId();
    CenterFormOver(window(), frmSheetsOutput);
    if (State().FileOpened())
        ShowPage();
    if (frmSheetsOutput->exec() == QDialog::Accepted)
        ProcessRequest(TRequestKind::Sheets);
}

void TOutputPage::ProcessRequest(TRequestKind kind)
{
    TRunningRequest running;
    lbLog->clear();
    if (!ValidateParameters(kind))
        return;
    emit RequestStarting();
    WriteLog(OpeningLine(kind));

    WriteLog(QStringLiteral("Создание блока данных"));
    QByteArray stream;
    if (kind == TRequestKind::Drawing)
        Document().DrawSpecification(stream, OutputOptionsFromSettings());
    else if (kind == TRequestKind::HTML)
        Document().DrawSpecificationHTML(stream, OutputOptionsFromSettings());
    else
        BuildSheetsData(stream);
    WriteLog(QStringLiteral("Создание блока данных успешно завершено"));

    WriteLog(QStringLiteral("Инициализация заголовка"));
    const bool ofDocument = kind != TRequestKind::Sheets;
    TDataHeader header;
    header.HostId = GetHostId();
    header.HostName = platform::computerName();
    header.HostUser = platform::userName();
    header.HostOS = GetWindowsVersion();
    header.FileName = ofDocument ? State().CurrentFileName() : QStringLiteral("-");
    header.FileID = ofDocument ? Document().GetUniqueFileID() : QStringLiteral("-");
    if (header.FileID.isEmpty())
        header.FileID = EmptyFileID;
    header.User = WANMode ? Login : LocalServiceLogin;
    header.Pass = TNetAgent::GetUserPassMD5(WANMode ? Pass : LocalServicePassword);
    header.DataSize = quint32(stream.size());
    header.HTTPDataType = quint8(kind);

    WriteLog(QStringLiteral("Инициализация сетевых настроек"));
    const TNetSettings settings = RequestNetSettings();

    // The wait for the reply may take a minute: the window lives meanwhile.
    running.RunExchange([&] { FNetAgent.ProcessData(stream, header, settings); });
    stream.clear();
    WriteLog(ClosingLine(kind));
}

bool TOutputPage::ValidateParameters(TRequestKind kind)
{
    if (kind == TRequestKind::Drawing) {
        // The edit's change handler stores what the edit shows; the setting
        // is taken from the edit so that it is exactly what the warning names.
        const auto correct = [](QLineEdit *edit, double &setting, double value) {
            setting = value;
            edit->setText(FloatToStrBlank(value));
            setting = StrToFloatSafe(edit->text());
        };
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
        if (!(HeightMainStamp >= 0)) {
            ShowWarning(QStringLiteral("Параметр \"Высота штампа\" меньше минимально допустимого значения!\r\n\r\n"
                                       "Будет установлено минимально допустимое значение по умолчанию: 0"));
            correct(edDrawingMainStampHeight, HeightMainStamp, 0.000001);
        }
    }
    if (UseProxy && (ProxyPort < 1 || ProxyPort > 65535)) {
        ShowWarning(QStringLiteral("Номер порта прокси-сервера должен быть числом от 1 до 65535.\r\n\r\n"
                                   "Пожалуйста, введите корректное значение."));
        return false;
    }
    return true;
}

void TOutputPage::WMStatusMessage(const StatusMessageEvent &message)
{
    lbLog->addItem(message.St);
    lbLog->setCurrentRow(lbLog->count() - 1);
}

void TOutputPage::BuildSheetsData(QByteArray &stream)
{
    // The files are read into a document of the gathering's own: the open
    // document stays as it is, an autosave from inside an error box included.
    const TCalculationOptions options = CalculationOptionsFromSettings();
    QStringList marks;
    QStringList metals;
    QStringList metizes;
    TSpecification document(std::make_unique<pugi::xml_document>());
    for (const QString &name : frmSheetsOutput->CheckedFiles()) {
        // A file that fails to load has shown its error and adds empty rows.
        document.LoadFromFile(RecentWorkDirectoryForSheets + QLatin1Char('/') + name, options);
        marks.append(document.Sheets_GetMarksList());
        metals.append(document.Sheets_GetMetal());
        metizes.append(document.Sheets_GetMetizes());
    }
    stream.append(SheetsRequestText(marks, metals, metizes));
}

QString GetHostId()
{
    const QString stored = platform::readRegistryString(QStringLiteral("HostID"));
    if (!stored.isEmpty())
        return stored;
    const QString hostId = TNetAgent::GetRandomMD5Hash();
    if (!platform::writeRegistryString(QStringLiteral("HostID"), hostId))
        WriteLog(QStringLiteral("Не удалось сохранить идентификатор компьютера HostID"));
    return hostId;
}
