/*
 * Builds the marks page. It holds three TDrawGrids with their models, a toolbar and context menus
 * built over shared actions, and labels for the selected mark and the document totals. A vertical
 * splitter separates the selected mark's panel from the lower results area. The constructor must
 * create commands before grids and grids before the layout, because menus take the actions and the
 * layout places the grids. The positions model reads the selected mark through a callback on
 * dgMarks' row, so refreshing the mark panel is what brings it up to date. DocumentChanged chooses
 * between a full refresh and refreshing only the rows a change reports.
 */
#include "ui/pages/MarksPage.h"

#include "model/Common.h"
#include "model/Specification2.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/pages/DocumentNotifier.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarkPositionsModel.h"
#include "ui/pages/MarksModel.h"
#include "ui/pages/MetalModel.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/PageWidgets.h"
#include "ui/pages/SplitterPanelExtent.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A margin-less vertical layout with 2 pixel spacing, shared by the page panel and each sub-panel.
QVBoxLayout *makeColumn(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

// A row of the given labels and, after them, free space.
QHBoxLayout *makeLabelRow(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(4, 0, 4, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
}

// A total's value label, with a little room after it.
QLabel *makeTotalLabel(const char *name, QWidget *parent)
{
    // The label shows "0" until a refresh writes a total into it.
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(50);
    return label;
}

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TMarksPage::TMarksPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state)
    : TMainPage(pages, "tsMarks", "panMarksBase", document, state)
{
    // The order matters: the grids' context menus use actions made by CreateCommands, and
    // CreateLayout places grids made by CreateMarksGrids.
    CreateCommands();
    CreateMarksGrids();
    CreateLayout();
}

void TMarksPage::CreateMarksGrids()
{
    dgMarks = named(new TDrawGrid(0, Panel()), "dgMarks");
    dgMarks->Tag = MarksGridTag;
    FMarksModel = new TMarksModel(Document(), dgMarks);
    dgMarks->setModel(FMarksModel);
    dgMarks->SetColWidths({85, 85, 81, 82});
    // Grid events are forwarded to the page's handlers, which take the place of slots.
    dgMarks->OnSelectCell = [this](int col, int row, bool &canSelect) { dgMarksSelectCell(col, row, canSelect); };
    dgMarks->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgMarksKeyDown(key, shift); };
    dgMarks->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) { dgMarksKeyUp(key, shift); };
    dgMarks->OnClick = [this] { dgMarksClick(); };
    dgMarks->OnDblClick = [this] { dgMarksDblClick(); };
    dgMarks->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A nullptr entry places a separator between commands, which AddMarksGridCommands also relies
    // on.
    addItems(dgMarks, {actAddNewMark, actMarkDelete, nullptr, actMarkMarkAsHidden});

    dgMarkPositions = named(new TDrawGrid(1, Panel()), "dgMarkPositions");
    // The callback reads dgMarks' current row, so the positions grid always shows the mark under
    // the marks grid's cursor. dgMarks must already exist when the model first asks.
    FMarkPositionsModel = new TMarkPositionsModel(Document(), [this] { return SelectedMark(); }, dgMarkPositions);
    dgMarkPositions->setModel(FMarkPositionsModel);
    dgMarkPositions->FixedTextFlags = Qt::AlignHCenter | Qt::AlignTop;
    dgMarkPositions->horizontalHeader()->setDefaultSectionSize(25);
    // Twelve widths, one per TMarkPositionsModel column; the zero hides GOSTCol.
    dgMarkPositions->SetColWidths({25, 50, 45, 45, 110, 0, 50, 50, 50, 50, 60, 150});
    dgMarkPositions->OnSelectCell = [this](int col, int row, bool &canSelect) {
        dgMarkPositionsSelectCell(col, row, canSelect);
    };
    dgMarkPositions->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgMarkPositionsKeyDown(key, shift); };
    dgMarkPositions->OnDblClick = [this] { dgMarkPositionsDblClick(); };
    dgMarkPositions->setContextMenuPolicy(Qt::ActionsContextMenu);
    addItems(dgMarkPositions, {actMarkAddPositions, actMarkDeletePosition, nullptr, actEnumeration, nullptr,
                               actPseudoMarkCount, actEmptyPositions});

    dgMetal = named(new TDrawGrid(0, Panel()), "dgMetal");
    FMetalModel = new TMetalModel(Document(), dgMetal);
    dgMetal->setModel(FMetalModel);
    dgMetal->SetColWidths({117, 133, 81});
    dgMetal->OnSelectCell = [this](int col, int row, bool &canSelect) { dgMetalSelectCell(col, row, canSelect); };

    // Only these two models take edits, so only their Edited signals are passed on as the page's
    // Edited.
    connect(FMarksModel, &TGridModel::Edited, this, &TMainPage::Edited);
    connect(FMarkPositionsModel, &TGridModel::Edited, this, &TMainPage::Edited);
}

void TMarksPage::CreateLayout()
{
    auto *splitter = new QSplitter(Qt::Vertical, Panel());
    // The splitter fills the whole page panel with no margins.
    makeColumn(Panel())->addWidget(splitter);

    panMark = named(new QWidget(splitter), "panMark");
    QVBoxLayout *mark = makeColumn(panMark);
    tbMarks = named(new QToolBar(panMark), "tbMarks");
    addItems(tbMarks, {actAddNewMark, actMarkDelete, nullptr, actMarkAddPositions, actMarkDeletePosition, nullptr,
                       actEnumeration, nullptr, actPseudoMarkCount, actEmptyPositions});
    mark->addWidget(tbMarks);
    // The same text that dgMarksSelectCell writes when no mark is selected; a selection appends
    // the mark's name.
    panMarkName = named(makeCaptionPanel(QStringLiteral("Mарка "), panMark), "panMarkName");
    mark->addWidget(panMarkName);
    mark->addWidget(dgMarkPositions, 1);
    panEnumText = named(new QLabel(panMark), "panEnumText");
    panEnumText->setWordWrap(true);
    panEnumText->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    // The label stays hidden until RefreshMarkPanel finds a non-empty enumeration text.
    panEnumText->hide();
    mark->addWidget(panEnumText);
    auto *weld = new QCheckBox(panMark);
    // The check box follows its action, so setting the action's checked state in RefreshMarkPanel
    // and dgMarksSelectCell also updates the box.
    BindCheckBoxToAction(weld, actMarkWeldPresense);
    lblMarkWeldWeight = makeTotalLabel("lblMarkWeldWeight", panMark);
    lblMarkWeight = makeTotalLabel("lblMarkWeight", panMark);
    auto *unrounded = new QCheckBox(panMark);
    BindCheckBoxToAction(unrounded, actForcedUnrounded);
    mark->addLayout(makeLabelRow({weld, lblMarkWeldWeight, new QLabel(QStringLiteral("Вес марки:"), panMark),
                                  lblMarkWeight, unrounded}));

    panResultsBase = named(new QWidget(splitter), "panResultsBase");
    auto *results = new QHBoxLayout(panResultsBase);
    results->setContentsMargins(0, 0, 0, 0);

    panRequired = named(new QWidget(panResultsBase), "panRequired");
    // The marks grid's columns stay beside each other as designed.
    panRequired->setFixedWidth(377 + dgMarks->Widening());
    QVBoxLayout *required = makeColumn(panRequired);
    required->addWidget(makeCaptionPanel(QStringLiteral("Требуется изготовить"), panRequired));
    required->addWidget(dgMarks, 1);
    lblSpecWeight1 = makeTotalLabel("lblSpecWeight1", panRequired);
    required->addLayout(makeLabelRow({new QLabel(QStringLiteral("Итого:"), panRequired), lblSpecWeight1}));
    results->addWidget(panRequired);

    panRequiredMetal = named(new QWidget(panResultsBase), "panRequiredMetal");
    QVBoxLayout *metal = makeColumn(panRequiredMetal);
    metal->addWidget(makeCaptionPanel(QStringLiteral("Выборка металла"), panRequiredMetal));
    metal->addWidget(dgMetal, 1);
    lblSpecWeldWeight = makeTotalLabel("lblSpecWeldWeight", panRequiredMetal);
    lblSpecWeight2 = makeTotalLabel("lblSpecWeight2", panRequiredMetal);
    lblSpecWeightMetiz = makeTotalLabel("lblSpecWeightMetiz", panRequiredMetal);
    metal->addLayout(makeLabelRow({new QLabel(QStringLiteral("Cварка:"), panRequiredMetal), lblSpecWeldWeight,
                                   new QLabel(QStringLiteral("Металл:"), panRequiredMetal), lblSpecWeight2,
                                   new QLabel(QStringLiteral("Метизы:"), panRequiredMetal), lblSpecWeightMetiz}));
    // The marks panel has a fixed width, so the metal panel, with stretch 1, takes all the width
    // that is left.
    results->addWidget(panRequiredMetal, 1);

    // Only the upper mark panel grows with the window; the results area keeps the height set
    // through FResultsHeight, which starts at 181.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    FResultsHeight = new TSplitterPanelExtent(splitter, panResultsBase);
    FResultsHeight->SetExtent(181);
}

TMarksPage::TActions TMarksPage::Actions() const
{
    // The list is matched to the TActions fields by position, so its order must follow their
    // declaration order.
    return {actAddNewMark,      actMarkDelete,     actMarkAddPositions, actMarkDeletePosition, actEnumeration,
            actPseudoMarkCount, actEmptyPositions, actMarkMarkAsHidden, actMarksProperties};
}

void TMarksPage::AdjustLayout()
{
    // The base adjustment runs first, so the zero width set below is applied after it.
    TMainPage::AdjustLayout();
    // The standard column of the mark positions stays hidden.
    dgMarkPositions->setColumnWidth(TMarkPositionsModel::GOSTCol, 0);
}

void TMarksPage::AddMarksGridCommands(std::initializer_list<QAction *> commands)
{
    // A lone nullptr adds the separator that comes before the extra commands.
    addItems(dgMarks, {nullptr});
    addItems(dgMarks, commands);
}

int TMarksPage::ResultsHeight() const
{
    return FResultsHeight->Extent();
}

void TMarksPage::SetResultsHeight(int height)
{
    FResultsHeight->SetExtent(height);
}

int TMarksPage::RequiredWidth() const
{
    return panRequired->width();
}

void TMarksPage::SetRequiredWidth(int width)
{
    // This replaces the fixed width set in CreateLayout with the width from the settings.
    panRequired->setFixedWidth(width);
}

std::array<QHeaderView *, 3> TMarksPage::GridHeaders() const
{
    return {dgMarkPositions->horizontalHeader(), dgMarks->horizontalHeader(), dgMetal->horizontalHeader()};
}

void TMarksPage::DocumentChanged(const TDocumentChange &change)
{
    // A whole calculation may have changed any mark's weights, the takeoff
    // and the totals; an edit step tells which marks and rows it touched.
    const TCalculationReach *changed = ChangedRows(change, Document());
    // With no reach reported, everything is rebuilt. RefreshMetalGrid also calls ShowTotals, so
    // all four totals are covered.
    if (!changed) {
        RefreshMarksGrid();
        RefreshMarkPanel();
        RefreshMetalGrid();
        return;
    }
    FMarksModel->RefreshRows(changed->Marks);
    // The mark panel is reloaded only when the marks grid's current row is among the changed
    // marks.
    if (changed->HasMark(dgMarks->Row()))
        RefreshMarkPanel();
    if (changed->WholeTakeoff)
        FMetalModel->Refresh();
    else
        FMetalModel->RefreshRows(changed->MetalRows);
    // The totals are always rewritten, since any reported change may move them.
    ShowTotals();
}

TMark *TMarksPage::SelectedMark() const
{
    // The grid's row is used directly as the document's mark index, the same index the marks model
    // reaches through index.row() + 1.
    return Document().Marks_GetMarkByIndex(dgMarks->Row());
}

TMarkPosition *TMarksPage::SelectedMarkPosition() const
{
    const PMark mark = SelectedMark();
    return mark ? mark->GetMarkPosition(dgMarkPositions->Row()) : nullptr;
}

void TMarksPage::RefreshMarksGrid()
{
    FMarksModel->Refresh();
    // Only the document total under the marks grid is updated here; the metal totals wait for
    // ShowTotals.
    lblSpecWeight1->setText(FloatToStrTotal(Document().CommonWeight()));
}

void TMarksPage::RefreshMetalGrid()
{
    FMetalModel->Refresh();
    ShowTotals();
}

void TMarksPage::ShowTotals()
{
    lblSpecWeight1->setText(FloatToStrTotal(Document().CommonWeight()));
    lblSpecWeldWeight->setText(FloatToStrTotal(Document().CommonWeldWeight()));
    lblSpecWeight2->setText(FloatToStrTotal(Document().CommonMetalWeight()));
    lblSpecWeightMetiz->setText(FloatToStrTotal(Document().CommonMetizWeight()));
}

void TMarksPage::RefreshMarkPanel()
{
    const PMark mark = SelectedMark();
    if (mark) {
        actMarkWeldPresense->setChecked(mark->WeldPresence());
        lblMarkWeldWeight->setText(FloatToStrTotal(mark->WeldWeight()));
        lblMarkWeight->setText(FloatToStrTotal(mark->Weight()));
        panEnumText->setText(mark->EnumerationText());
    } else {
        lblMarkWeldWeight->setText(QStringLiteral("0"));
        lblMarkWeight->setText(QStringLiteral("0"));
        panEnumText->clear();
    }
    FMarkPositionsModel->Refresh();
    // The header is made taller when the screen's logical dpi is above 96.
    dgMarkPositions->SetHeaderHeight(dgMarkPositions->logicalDpiY() <= 96 ? 27 : 34);
    panEnumText->setVisible(!panEnumText->text().isEmpty());
    bool canSelect = true;
    // Re-running the selection handler on the current cell brings the caption, the editing state
    // and the unrounded check up to date. Because the row passed equals dgMarks->Row(), it also
    // clears IsMarksRowChanged.
    dgMarksSelectCell(dgMarks->Col(), dgMarks->Row(), canSelect);
}
