#include "ui/main/MainForm.h"

#include "model/GlobalPositionsList.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/sheets/SheetsOutputForm.h"
#include "sheets/SheetsRequestText.h"

#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>

#include <pugixml.hpp>

void TfrmMain::BuildSheetsData(QByteArray &stream)
{
    // Reading other documents goes through the process-wide positions list
    // and heavier ratio; the open document gets its own back however the
    // gathering ends. Meanwhile no autosave may write the open document with
    // them, even from inside a message box of a file that fails to load.
    const double heavierRatio = GetHeavierRatio();
    const bool timerActive = Timer1->isActive();
    Timer1->stop();
    SelectPositionsList(false);
    const auto restore = qScopeGuard([this, heavierRatio, timerActive] {
        SelectPositionsList(true);
        SetHeavierRatio(heavierRatio);
        if (timerActive)
            Timer1->start();
    });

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
        document.LoadFromFile(RecentWorkDirectoryForSheets + QLatin1Char('/') + item->text(0));
        marks.append(document.Sheets_GetMarksList());
        metals.append(document.Sheets_GetMetal());
        metizes.append(document.Sheets_GetMetizes());
    }
    document.Clear();
    stream.append(SheetsRequestText(marks, metals, metizes));
}
