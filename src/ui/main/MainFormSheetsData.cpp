#include "ui/main/MainForm.h"

#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/sheets/SheetsOutputForm.h"
#include "sheets/SheetsRequestText.h"
#include "ui/main/OptionsFromSettings.h"

#include <QTreeWidget>

#include <pugixml.hpp>

void TfrmMain::BuildSheetsData(QByteArray &stream)
{
    // The files are read into a document of the gathering's own: the open
    // document stays as it is, an autosave from inside an error box included.
    const TCalculationOptions options = CalculationOptionsFromSettings();
    QStringList marks;
    QStringList metals;
    QStringList metizes;
    TSpecification document(std::make_unique<pugi::xml_document>());
    const QTreeWidget *files = frmSheetsOutput->lvTVKFiles;
    for (int i = 0; i < files->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = files->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        // A file that fails to load has shown its error and adds empty rows.
        document.LoadFromFile(RecentWorkDirectoryForSheets + QLatin1Char('/') + item->text(0), options);
        marks.append(document.Sheets_GetMarksList());
        metals.append(document.Sheets_GetMetal());
        metizes.append(document.Sheets_GetMetizes());
    }
    stream.append(SheetsRequestText(marks, metals, metizes));
}
