/*
 * Shows sheet data received as bytes in a window of its own with five tabs: drawings, marks by
 * index, metal, fasteners and plain text. ShowSheets has TSheets parse the data, empties every
 * view, triggers the actions that fill the upper lists and the takeoffs, fits the columns and
 * brings the window up. Selecting a row in the drawing or index list triggers the action that
 * fills the lower list with that group's marks. The text actions copy a list's rows, some with a
 * weight line, into the memo; each list's context menu offers its own text action.
 */
#include "ui/sheets/ListMakerForm.h"

#include "model/Logger.h"
#include "model/Records.h"
#include "platform/widgets/WindowPlacement.h"
#include "sheets/SheetsExport.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString WindowCaption = QStringLiteral("Ведомости");
const QString DuplicatesText = QStringLiteral("В наименованиях марок обнаружены дубликаты!");

QLabel *makePanel(const QString &text, QWidget *parent)
{
    // A raised, framed label used as a caption or a weight line above a list.
    auto *panel = new QLabel(text, parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setMargin(3);
    return panel;
}

QWidget *buttonRow(QWidget *parent, std::initializer_list<QAction *> actions)
{
    // One push button per action, kept to the left by the trailing stretch; BindButtonToAction
    // ties each button to its action.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QAction *action : actions) {
        auto *button = new QPushButton(row);
        BindButtonToAction(button, action);
        layout->addWidget(button);
    }
    layout->addStretch();
    return row;
}

// A list with its caption panel above it, as one part of a splitter or page.
QWidget *captionedList(QWidget *parent, QLabel *panel, QTableWidget *list)
{
    auto *part = new QWidget(parent);
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    panel->setParent(part);
    list->setParent(part);
    layout->addWidget(panel);
    layout->addWidget(list);
    return part;
}

QList<QStringList> listRows(const QTableWidget *list)
{
    // An absent item gives an empty string, so each row has exactly columnCount texts in column
    // order.
    QList<QStringList> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column) {
            const QTableWidgetItem *item = list->item(row, column);
            texts.append(item ? item->text() : QString());
        }
        rows.append(texts);
    }
    return rows;
}

QString selectedFirstColumnText(const QTableWidget *list)
{
    // The row is taken from the first selected item, which with single row selection is the one
    // selected row; the result is empty when nothing is selected or the first cell is absent.
    const QList<QTableWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return QString();
    const QTableWidgetItem *first = list->item(selected.first()->row(), 0);
    return first ? first->text() : QString();
}

bool hasSelectedRow(const QTableWidget *list)
{
    return !list->selectedItems().isEmpty();
}

}  // namespace

TfrmListMaker::TfrmListMaker(QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window), FMainWindow(mainWindow), FSheets(std::make_unique<TSheets>())
{
    setWindowTitle(WindowCaption);
    // An open list window does not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    CreateActions();
    CreatePages();
    resize(800, 560);
    // With every list still empty, this disables all the selection and text actions.
    UpdateActions();
}

TfrmListMaker::~TfrmListMaker() = default;

void TfrmListMaker::CreateActions()
{
    const auto make = [this](const QString &caption, void (TfrmListMaker::*execute)()) {
        auto *action = new QAction(caption, this);
        connect(action, &QAction::triggered, this, execute);
        return action;
    };
    // The six actions without a caption get no buttons: ShowSheets and the selection signals
    // trigger them.
    actGetSheetsList = make(QString(), &TfrmListMaker::actGetSheetsListExecute);
    actGetDrawingsList = make(QString(), &TfrmListMaker::actGetDrawingsListExecute);
    actGetMetals = make(QString(), &TfrmListMaker::actGetMetalsExecute);
    actGetMetizes = make(QString(), &TfrmListMaker::actGetMetizesExecute);
    actGetDrawingByNumber = make(QString(), &TfrmListMaker::actGetDrawingByNumberExecute);
    actGetSheetByIndex = make(QString(), &TfrmListMaker::actGetSheetByIndexExecute);
    actGetMetalsToText = make(QStringLiteral("Вывод металла"), &TfrmListMaker::actGetMetalsToTextExecute);

    // These are connected to lambdas rather than members, because some of them also append a
    // weight panel's text after the rows.
    actGetDrawingsToText = new QAction(QStringLiteral("Вывод списка чертежей"), this);
    actGetDrawingToText = new QAction(QStringLiteral("Вывод марок"), this);
    actGetSheetsToText = new QAction(QStringLiteral("Вывод списка индексов"), this);
    actGetSheetToText = new QAction(QStringLiteral("Вывод марок индекса"), this);
    actGetMetizesToText = new QAction(QStringLiteral("Вывод метизов"), this);
    connect(actGetDrawingsToText, &QAction::triggered, this, [this] {
        ListItemsToMemo(lvDrawings);
        AddMemoLine(panAllDrawingsWeight->text());
    });
    connect(actGetDrawingToText, &QAction::triggered, this, [this] { ListItemsToMemo(lvDrawing); });
    connect(actGetSheetsToText, &QAction::triggered, this, [this] { ListItemsToMemo(lvSheets); });
    connect(actGetSheetToText, &QAction::triggered, this, [this] {
        ListItemsToMemo(lvSheet);
        AddMemoLine(panIndex->text());
    });
    connect(actGetMetizesToText, &QAction::triggered, this, [this] {
        ListItemsToMemo(lvMetizes);
        AddMemoLine(panAllMetizesWeight->text());
    });
}

QTableWidget *TfrmListMaker::CreateList(QWidget *page, const QList<QPair<QString, int>> &columns,
                                        const QList<int> &centred)
{
    auto *list = new QTableWidget(0, int(columns.size()), page);
    for (int column = 0; column < columns.size(); ++column) {
        auto *header = new QTableWidgetItem(columns.at(column).first);
        if (centred.contains(column))
            header->setTextAlignment(Qt::AlignCenter);
        list->setHorizontalHeaderItem(column, header);
        list->setColumnWidth(column, columns.at(column).second);
    }
    // AppendRow reads this back to centre the cells of the same columns as their captions.
    list->setProperty("centredColumns", QVariant::fromValue(centred));
    list->verticalHeader()->hide();
    // Rows are at least 18 pixels high, or the font height plus 4 if that is more.
    list->verticalHeader()->setDefaultSectionSize(qMax(18, fontMetrics().height() + 4));
    list->horizontalHeader()->setStretchLastSection(false);
    WidenColumnsToCaptions(list->horizontalHeader());
    KeepColumnsInView(list, list->horizontalHeader());
    // The widths are taken after WidenColumnsToCaptions and KeepColumnsInView have run, and
    // FitColumns never makes a column narrower than this.
    QList<int> designed;
    for (int column = 0; column < list->columnCount(); ++column)
        designed.append(list->columnWidth(column));
    list->setProperty("designedWidths", QVariant::fromValue(designed));
    list->setShowGrid(true);
    list->setWordWrap(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single row selection lets selectedFirstColumnText take the row from any selected item.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint &position) { ShowListMenu(list, position); });
    return list;
}

void TfrmListMaker::CreatePages()
{
    pcMain = new QTabWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcMain);

    // The lower lists of both pages share these columns, filled from MarkListRow.
    const QList<QPair<QString, int>> markColumns{
        {QStringLiteral("Марка"), 75},     {QStringLiteral("Кол-во"), 50},    {QStringLiteral("Наименование"), 150},
        {QStringLiteral("Вес, шт."), 70},  {QStringLiteral("Общий вес"), 80}, {QStringLiteral("Чертеж"), 70},
        {QStringLiteral("Примечание"), 150}};
    const QList<int> markCentred{1, 3, 4, 5};

    // "Чертежи": the drawings, and the marks of the selected one.
    tsDrawings = new QWidget(pcMain);
    lvDrawings = CreateList(tsDrawings,
                            {{QStringLiteral("Чертеж"), 70}, {QStringLiteral("Наименование"), 350},
                             {QStringLiteral("Вес"), 100}, {QStringLiteral("Примечание"), 120}},
                            {2});
    lvDrawing = CreateList(tsDrawings, markColumns, markCentred);
    panAllDrawingsWeight = makePanel(QStringLiteral("Общий вес:"), tsDrawings);
    panDrawingWeight = makePanel(QString(), tsDrawings);
    auto *drawingsSplitter = new QSplitter(Qt::Vertical, tsDrawings);
    drawingsSplitter->addWidget(captionedList(drawingsSplitter, panAllDrawingsWeight, lvDrawings));
    drawingsSplitter->addWidget(captionedList(drawingsSplitter, panDrawingWeight, lvDrawing));
    auto *drawingsLayout = new QVBoxLayout(tsDrawings);
    drawingsLayout->addWidget(buttonRow(tsDrawings, {actGetDrawingsToText, actGetDrawingToText}));
    drawingsLayout->addWidget(drawingsSplitter);
    pcMain->addTab(tsDrawings, QStringLiteral("Чертежи"));

    // "Марки": the index groups, and the marks of the selected one.
    tsMarks = new QWidget(pcMain);
    lvSheets = CreateList(tsMarks,
                          {{QStringLiteral("Индекс"), 100}, {QStringLiteral("Вес"), 100},
                           {QStringLiteral("Примечание"), 250}},
                          {1});
    lvSheet = CreateList(tsMarks, markColumns, markCentred);
    panIndex = makePanel(QString(), tsMarks);
    auto *sheetsSplitter = new QSplitter(Qt::Vertical, tsMarks);
    sheetsSplitter->addWidget(
        captionedList(sheetsSplitter, makePanel(QStringLiteral("Списки по индексам"), tsMarks), lvSheets));
    sheetsSplitter->addWidget(captionedList(sheetsSplitter, panIndex, lvSheet));
    auto *marksLayout = new QVBoxLayout(tsMarks);
    marksLayout->addWidget(buttonRow(tsMarks, {actGetSheetsToText, actGetSheetToText}));
    marksLayout->addWidget(sheetsSplitter);
    pcMain->addTab(tsMarks, QStringLiteral("Марки"));

    // "Металл" and "Метизы": the merged takeoffs.
    tsMetals = new QWidget(pcMain);
    lvMetals = CreateList(tsMetals,
                          {{QStringLiteral("Профиль"), 130}, {QStringLiteral("ГОСТ"), 150}, {QStringLiteral("Вес, кг"), 85},
                           {QStringLiteral("Марка стали"), 130}, {QStringLiteral("ГОСТ стали"), 150}},
                          {2});
    panAllMetalsWeight = makePanel(QStringLiteral("Общий вес:"), tsMetals);
    auto *metalsLayout = new QVBoxLayout(tsMetals);
    metalsLayout->addWidget(buttonRow(tsMetals, {actGetMetalsToText}));
    metalsLayout->addWidget(captionedList(tsMetals, panAllMetalsWeight, lvMetals));
    pcMain->addTab(tsMetals, QStringLiteral("Металл"));

    tsMetizes = new QWidget(pcMain);
    lvMetizes = CreateList(tsMetizes,
                           {{QStringLiteral("Наименование"), 100}, {QStringLiteral("ГОСТ"), 150},
                            {QStringLiteral("Вес 1 шт., кг"), 80}, {QStringLiteral("Кол-во"), 60},
                            {QStringLiteral("Вес, кг"), 75}, {QStringLiteral("Марка стали"), 80},
                            {QStringLiteral("ГОСТ стали"), 130}},
                           {2, 3, 4});
    panAllMetizesWeight = makePanel(QStringLiteral("Общий вес:"), tsMetizes);
    auto *metizesLayout = new QVBoxLayout(tsMetizes);
    metizesLayout->addWidget(buttonRow(tsMetizes, {actGetMetizesToText}));
    metizesLayout->addWidget(captionedList(tsMetizes, panAllMetizesWeight, lvMetizes));
    pcMain->addTab(tsMetizes, QStringLiteral("Метизы"));

    tsText = new QWidget(pcMain);
    Memo = new QPlainTextEdit(tsText);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter gives the memo Ctrl+A; see eventFilter.
    Memo->installEventFilter(this);
    auto *textLayout = new QVBoxLayout(tsText);
    textLayout->addWidget(Memo);
    pcMain->addTab(tsText, QStringLiteral("Текст"));

    // One menu serves all lists; it is cleared and refilled with a single action each time it
    // opens.
    pmLists = new QMenu(this);

    // The enabled states follow first: a disabled action does not run.
    for (QTableWidget *list : {lvDrawings, lvSheets})
        connect(list, &QTableWidget::itemSelectionChanged, this, &TfrmListMaker::UpdateActions);
    // This also fires when ClearViews empties the list; the action is disabled by then, so no
    // lookup runs.
    connect(lvDrawings, &QTableWidget::itemSelectionChanged, actGetDrawingByNumber, &QAction::trigger);
    connect(lvSheets, &QTableWidget::itemSelectionChanged, actGetSheetByIndex, &QAction::trigger);
}

void TfrmListMaker::UpdateActions()
{
    // The fill actions of ShowSheets are left out, so they always stay enabled; lookups need a
    // selected row and text output needs a non-empty list.
    actGetDrawingByNumber->setEnabled(hasSelectedRow(lvDrawings));
    actGetSheetByIndex->setEnabled(hasSelectedRow(lvSheets));
    actGetDrawingsToText->setEnabled(lvDrawings->rowCount() > 0);
    actGetDrawingToText->setEnabled(lvDrawing->rowCount() > 0);
    actGetSheetsToText->setEnabled(lvSheets->rowCount() > 0);
    actGetSheetToText->setEnabled(lvSheet->rowCount() > 0);
    actGetMetalsToText->setEnabled(lvMetals->rowCount() > 0);
    actGetMetizesToText->setEnabled(lvMetizes->rowCount() > 0);
}

void TfrmListMaker::AppendRow(QTableWidget *list, const QStringList &texts, int pictureKind)
{
    const QList<int> centred = list->property("centredColumns").value<QList<int>>();
    const int row = list->rowCount();
    list->insertRow(row);
    // Texts beyond the column count are dropped, and missing ones leave the cell without an item.
    for (int column = 0; column < texts.size() && column < list->columnCount(); ++column) {
        auto *item = new QTableWidgetItem(texts.at(column));
        if (centred.contains(column))
            item->setTextAlignment(Qt::AlignCenter);
        list->setItem(row, column, item);
    }
    // A positive kind puts that profile picture before the first column's text; 0 or below leaves
    // the row without one.
    if (pictureKind > 0)
        list->item(row, 0)->setIcon(ProfilePicture(quint8(pictureKind)));
}

void TfrmListMaker::ShowSheets(const QByteArray &Data)
{
    // On bad data only the error box shows: the views keep what they held and the window is not
    // brought up.
    if (!FSheets->GetIncomingData(Data)) {
        ShowError(QStringLiteral("Данные с ведомостями некорректны или повреждены!"));
        return;
    }
    ClearViews();
    // None of these four is ever disabled by UpdateActions, so trigger always runs them; the sheet
    // and drawing lists do not clear themselves and rely on ClearViews above.
    actGetSheetsList->trigger();
    actGetDrawingsList->trigger();
    actGetMetals->trigger();
    actGetMetizes->trigger();
    // Columns are fitted only after filling, as FitColumnsToData measures the rows now in the
    // lists.
    FitColumnsToData();

    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Active before the duplicates box, so that the box is this window's own.
    ActivateWindowNow(this);

    // A reference, so the heading is prepended to the list TSheets holds.
    QStringList &report = FSheets->SLCommon();
    // Duplicate mark names are warned about and then shown on the text tab under the warning;
    // otherwise the drawings tab opens.
    if (!report.isEmpty()) {
        ShowWarning(DuplicatesText);
        report.prepend(DuplicatesText);
        pcMain->setCurrentWidget(tsText);
        SetMemoLines(report);
    } else {
        pcMain->setCurrentWidget(tsDrawings);
    }
}

void TfrmListMaker::ClearViews()
{
    // Only rows are removed; the weight panels keep their texts as they are.
    for (QTableWidget *list : {lvDrawings, lvDrawing, lvSheets, lvSheet, lvMetals, lvMetizes})
        list->setRowCount(0);
    Memo->clear();
    setWindowTitle(WindowCaption);
    UpdateActions();
}

void TfrmListMaker::FitColumns(QTableWidget *list, const QList<QStringList> &rows, bool withPicture)
{
    const QList<int> designed = list->property("designedWidths").value<QList<int>>();
    for (int column = 0; column < list->columnCount(); ++column) {
        // TWidestText finds the widest of the column's texts in the list's font; an empty result
        // keeps the designed width.
        TWidestText widest(list->fontMetrics());
        for (const QStringList &row : rows)
            if (column < row.size())
                widest.Add(row.at(column));
        const int needs =
            widest.Text().isEmpty() ? 0 : ColumnWidthForText(list, widest.Text(), withPicture && column == 0);
        // A designed 70 with text needing 95 gives 95, while text needing 40 keeps 70.
        list->setColumnWidth(column, qMax(designed.at(column), needs));
    }
}

void TfrmListMaker::FitColumnsToData()
{
    // The lower lists are measured for the marks of every drawing and index,
    // so that their columns stay as they are whichever one is chosen.
    const auto marksRows = [](const auto &groups) {
        // Rows for the marks of every group, whatever is selected, in the form MarkListRow gives
        // the lower lists.
        QList<QStringList> rows;
        for (const auto &group : groups)
            for (const Sheets::TMarkSample *mark : group->MarksList)
                rows.append(MarkListRow(*mark));
        return rows;
    };
    FitColumns(lvDrawings, listRows(lvDrawings), false);
    FitColumns(lvDrawing, marksRows(FSheets->Drawings()), false);
    FitColumns(lvSheets, listRows(lvSheets), false);
    FitColumns(lvSheet, marksRows(FSheets->Sheets()), false);
    // Only the metal and fastener rows carry pictures, so only their first column is widened for
    // one.
    FitColumns(lvMetals, listRows(lvMetals), true);
    FitColumns(lvMetizes, listRows(lvMetizes), true);

    // The window grows to show the widest list's columns, within its screen;
    // made narrower, its lists scroll sideways.
    int wanted = 0;
    int kept = 0;
    for (const QTableWidget *list : {lvDrawings, lvDrawing, lvSheets, lvSheet, lvMetals, lvMetizes}) {
        wanted = qMax(wanted, ViewWidthForColumns(list, list->horizontalHeader()->length()));
        kept = qMax(kept, list->minimumWidth());
    }
    // The window's minimum width plus what the widest list wants beyond the largest list minimum:
    // a hint of 400, wanted 900 and kept 200 ask for 1100, capped by WidthWithinScreen; the window
    // only ever grows here.
    const int fitting = qMin(minimumSizeHint().width() + wanted - kept, WidthWithinScreen(this));
    if (fitting > width())
        resize(fitting, height());
}

void TfrmListMaker::actGetSheetsListExecute()
{
    // Appends without clearing, since ShowSheets empties the list first.
    for (const auto &sheet : FSheets->Sheets())
        AppendRow(lvSheets, SheetsListRow(*sheet));
    UpdateActions();
}

void TfrmListMaker::actGetDrawingsListExecute()
{
    // With no drawings the total weight panel is left untouched.
    if (FSheets->Drawings().empty())
        return;
    for (const auto &drawing : FSheets->Drawings())
        AppendRow(lvDrawings, DrawingsListRow(*drawing));
    panAllDrawingsWeight->setText(QStringLiteral("Общий вес по чертежам: ") + FSheets->AllDrawingsWeight());
    UpdateActions();
}

void TfrmListMaker::actGetMetalsExecute()
{
    // Unlike the drawing and index lists, the takeoffs clear themselves before filling.
    lvMetals->setRowCount(0);
    for (const auto &metal : FSheets->Metals())
        AppendRow(lvMetals, MetalListRow(*metal), metal->CalcData.Kind);
    if (!FSheets->Metals().empty())
        panAllMetalsWeight->setText(QStringLiteral("Общий вес: ") + FSheets->AllMetalsWeight());
    UpdateActions();
}

void TfrmListMaker::actGetMetizesExecute()
{
    lvMetizes->setRowCount(0);
    for (const auto &metiz : FSheets->Metizes())
        AppendRow(lvMetizes, MetizListRow(*metiz), ProfileKind::PieceItem);
    if (!FSheets->Metizes().empty())
        panAllMetizesWeight->setText(QStringLiteral("Общий вес: ") + FSheets->AllMetizesWeight());
    UpdateActions();
}

bool TfrmListMaker::FillMarksList(QTableWidget *list, const Sheets::TMarkList *marks, const QString &notFoundText,
                                  const QString &emptyText)
{
    // The list is emptied first, so a failed lookup leaves it empty after its warning; a null list
    // means the group was not found, an empty group is refused too, and true means rows were
    // added.
    list->setRowCount(0);
    if (!marks) {
        ShowWarning(notFoundText);
        return false;
    }
    if (marks->empty()) {
        ShowWarning(emptyText);
        return false;
    }
    // Painting is held off while the rows go in.
    list->setUpdatesEnabled(false);
    for (const Sheets::TMarkSample *mark : *marks)
        AppendRow(list, MarkListRow(*mark));
    list->setUpdatesEnabled(true);
    return true;
}

void TfrmListMaker::actGetDrawingByNumberExecute()
{
    const Sheets::TDrawing *drawing = FSheets->GetDrawingByNumber(selectedFirstColumnText(lvDrawings));
    // drawing is read only when FillMarksList returns true, which needs a non-null list and so a
    // found drawing.
    if (FillMarksList(lvDrawing, drawing ? &drawing->MarksList : nullptr,
                      QStringLiteral("Не могу получить чертеж по Номеру!"),
                      QStringLiteral("В указанном чертеже нет элементов!")))
        panDrawingWeight->setText(QStringLiteral("Чертеж ") + drawing->NumberSt + QStringLiteral(". Вес: ")
                                  + drawing->WeightSt);
    UpdateActions();
}

void TfrmListMaker::actGetSheetByIndexExecute()
{
    const Sheets::TSheet *sheet = FSheets->GetSheetByIndex(selectedFirstColumnText(lvSheets));
    // As for drawings: the index text of the selected row picks the sheet, and the caption is set
    // only when marks were listed.
    if (FillMarksList(lvSheet, sheet ? &sheet->MarksList : nullptr,
                      QStringLiteral("Не могу получить ведомость элементов по индексу!"),
                      QStringLiteral("В указанной ведомости нет элементов!")))
        panIndex->setText(QStringLiteral("Общий вес по индексу \"") + sheet->Index + QStringLiteral("\": ")
                          + sheet->CommonWeightSt);
    UpdateActions();
}

void TfrmListMaker::ListItemsToMemo(QTableWidget *list)
{
    // The memo is emptied even when the list gives no lines; only when there are lines does the
    // text tab open with the memo focused.
    Memo->clear();
    const QStringList lines = ListItemsToLines(listRows(list));
    if (lines.isEmpty())
        return;
    SetMemoLines(lines);
    pcMain->setCurrentWidget(tsText);
    Memo->setFocus();
}

void TfrmListMaker::actGetMetalsToTextExecute()
{
    ListItemsToMemo(lvMetals);
    if (!FSheets->Metals().empty()) {
        // The rows are read back from the memo, edited by AddKindSymbols with the metal list and
        // written back.
        QStringList lines = Memo->toPlainText().split(QLatin1Char('\n'));
        AddKindSymbols(lines, FSheets->Metals());
        SetMemoLines(lines);
    }
    // The total weight line is appended even when the list gave no rows.
    AddMemoLine(panAllMetalsWeight->text());
}

void TfrmListMaker::SetMemoLines(const QStringList &lines)
{
    // Replaces the whole memo text with the lines joined by newlines.
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmListMaker::AddMemoLine(const QString &line)
{
    Memo->appendPlainText(line);
}

QAction *TfrmListMaker::TextActionOf(const QTableWidget *list) const
{
    if (list == lvDrawings)
        return actGetDrawingsToText;
    if (list == lvDrawing)
        return actGetDrawingToText;
    if (list == lvSheets)
        return actGetSheetsToText;
    if (list == lvSheet)
        return actGetSheetToText;
    // The metal and fastener lists offer their own exports.
    return list == lvMetals ? actGetMetalsToText : actGetMetizesToText;
}

void TfrmListMaker::ShowListMenu(QTableWidget *list, const QPoint &position)
{
    pmLists->clear();
    pmLists->addAction(TextActionOf(list));
    // The requested position is in viewport coordinates, so the viewport maps it to the screen.
    pmLists->popup(list->viewport()->mapToGlobal(position));
}

void TfrmListMaker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar keeps its place and its panels.
    if (event->spontaneous())
        return;
    // winId creates the native window, so CenterFormOver places a window that already has one.
    winId();
    CenterFormOver(FMainWindow, this);
    // On a show by code, the lower panels start from their plain captions until a row is chosen.
    panDrawingWeight->setText(QStringLiteral("Чертеж"));
    panIndex->setText(QStringLiteral("Список по индексу"));
}

bool TfrmListMaker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+A selects the whole memo and the key goes no further; other keys reach the memo as
        // usual.
        if (key->key() == Qt::Key_A && key->modifiers().testFlag(Qt::ControlModifier)) {
            Memo->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
