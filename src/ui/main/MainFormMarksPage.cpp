/*
 * Builds the marks page and the fasteners page. CreateMarksPage creates the page's actions before
 * CreateMarksGrids, which attaches them to the grids' context menus. It then places the grids in a
 * vertical splitter: the top pane holds the tool bar, the mark caption, the mark positions grid,
 * the enumeration text and a weld/weight row. The bottom pane holds the marks grid with its total
 * and the metal grid with its weld, metal and fastener totals. Grid events reach the form's
 * handlers through lambdas, and edits in the marks and mark positions models call SetModified.
 */
#include "ui/main/MainForm.h"

#include "ui/dialogs/DialogForm.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/FastenersModel.h"
#include "ui/pages/MarkPositionsModel.h"
#include "ui/pages/MarksModel.h"
#include "ui/pages/MetalModel.h"
#include "ui/pages/SplitterPanelExtent.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A raised panel that shows one centred caption.
QLabel *makeCaptionPanel(const QString &caption, QWidget *parent)
{
    // The label serves as the panel: its frame gives the raised look and its minimum height is 21.
    auto *panel = new QLabel(caption, parent);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setMinimumHeight(21);
    return panel;
}

QVBoxLayout *makeColumn(QWidget *panel)
{
    // Passing the panel installs this layout on it; zero margins and 2-pixel spacing stack the
    // parts tightly.
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return layout;
}

// A row of the given labels and, after them, free space.
QHBoxLayout *makeLabelRow(std::initializer_list<QWidget *> widgets)
{
    // The layout has no parent until addLayout adopts it.
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(4, 0, 4, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // The trailing stretch keeps the widgets packed to the left.
    layout->addStretch();
    return layout;
}

// A total's value label, with a little room after it.
QLabel *makeTotalLabel(QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    // A 50-pixel minimum keeps room for the value as it grows.
    label->setMinimumWidth(50);
    return label;
}

}  // namespace

void TfrmMain::CreateMarksPage()
{
    // None of these actions has a shortcut: the Insert and Delete named in the hints come from the
    // grids' key handlers.
    actAddNewMark = makeAction(this, QStringLiteral("Создать марки..."), QStringLiteral("Создать марки...   (Insert)"),
                               QKeySequence());
    actMarkDelete = makeAction(this, QStringLiteral("Удалить марку"), QStringLiteral("Удалить марку (Delete)"),
                               QKeySequence());
    actMarkAddPositions = makeAction(this, QStringLiteral("Добавить позиции в марку..."),
                                     QStringLiteral("Добавить позиции в марку...   (Insert)"), QKeySequence());
    actMarkDeletePosition = makeAction(this, QStringLiteral("Удалить позицию из марки"),
                                       QStringLiteral("Удалить позицию из марки   (Delete)"), QKeySequence());
    actMarkWeldPresense = makeAction(this, QStringLiteral("На сварку:"), QString(), QKeySequence());
    actForcedUnrounded = makeAction(this, QStringLiteral("Не округлять вес"), QString(), QKeySequence());
    // Both check boxes flip their own state before their command runs.
    actMarkWeldPresense->setCheckable(true);
    actForcedUnrounded->setCheckable(true);
    DocumentActions.append(actAddNewMark);

    // The grids need the actions created above for their context menus, and the layout below needs
    // the grids.
    CreateMarksGrids();

    // The splitter fills panMarksBase through a zero-margin column layout.
    auto *splitter = new QSplitter(Qt::Vertical, panMarksBase);
    makeColumn(panMarksBase)->addWidget(splitter);

    panMark = new QWidget(splitter);
    QVBoxLayout *mark = makeColumn(panMark);
    tbMarks = new QToolBar(panMark);
    tbMarks->addActions({actAddNewMark, actMarkDelete});
    tbMarks->addSeparator();
    tbMarks->addActions({actMarkAddPositions, actMarkDeletePosition});
    mark->addWidget(tbMarks);
    // The caption starts as the same text dgMarksSelectCell writes ahead of a mark name.
    panMarkName = makeCaptionPanel(QStringLiteral("Mарка "), panMark);
    mark->addWidget(panMarkName);
    // A stretch of 1 gives the positions grid all spare height in the top pane.
    mark->addWidget(dgMarkPositions, 1);
    panEnumText = new QLabel(panMark);
    panEnumText->setWordWrap(true);
    panEnumText->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    // The enumeration text starts hidden.
    panEnumText->hide();
    mark->addWidget(panEnumText);
    auto *weld = new QCheckBox(panMark);
    BindCheckBoxToAction(weld, actMarkWeldPresense);
    lblMarkWeldWeight = makeTotalLabel(panMark);
    lblMarkWeight = makeTotalLabel(panMark);
    auto *unrounded = new QCheckBox(panMark);
    BindCheckBoxToAction(unrounded, actForcedUnrounded);
    // The weld check box and its weight come first, then the mark's weight and the unrounded check
    // box, packed left.
    mark->addLayout(makeLabelRow({weld, lblMarkWeldWeight, new QLabel(QStringLiteral("Вес марки:"), panMark),
                                  lblMarkWeight, unrounded}));

    panResultsBase = new QWidget(splitter);
    auto *results = new QHBoxLayout(panResultsBase);
    results->setContentsMargins(0, 0, 0, 0);

    panRequired = new QWidget(panResultsBase);
    // Fixed width: the marks grid's four columns add up to 333 of these 377 pixels.
    panRequired->setFixedWidth(377);
    QVBoxLayout *required = makeColumn(panRequired);
    required->addWidget(makeCaptionPanel(QStringLiteral("Требуется изготовить"), panRequired));
    required->addWidget(dgMarks, 1);
    lblSpecWeight1 = makeTotalLabel(panRequired);
    required->addLayout(makeLabelRow({new QLabel(QStringLiteral("Итого:"), panRequired), lblSpecWeight1}));
    results->addWidget(panRequired);

    panRequiredMetal = new QWidget(panResultsBase);
    QVBoxLayout *metal = makeColumn(panRequiredMetal);
    metal->addWidget(makeCaptionPanel(QStringLiteral("Выборка металла"), panRequiredMetal));
    metal->addWidget(dgMetal, 1);
    lblSpecWeldWeight = makeTotalLabel(panRequiredMetal);
    lblSpecWeight2 = makeTotalLabel(panRequiredMetal);
    lblSpecWeightMetiz = makeTotalLabel(panRequiredMetal);
    metal->addLayout(makeLabelRow({new QLabel(QStringLiteral("Cварка:"), panRequiredMetal), lblSpecWeldWeight,
                                   new QLabel(QStringLiteral("Металл:"), panRequiredMetal), lblSpecWeight2,
                                   new QLabel(QStringLiteral("Метизы:"), panRequiredMetal), lblSpecWeightMetiz}));
    // The metal column takes all width the fixed marks column leaves.
    results->addWidget(panRequiredMetal, 1);

    // On resize the top pane takes the change and the results pane keeps its height.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The results pane's extent is managed through FResultsHeight, starting at 181.
    FResultsHeight = new TSplitterPanelExtent(splitter, panResultsBase);
    FResultsHeight->SetExtent(181);
}

void TfrmMain::CreateMarksGrids()
{
    dgMarks = new TDrawGrid(0, panMarksBase);
    // Each model keeps a reference to *FSpecification, so the specification must exist before this
    // call.
    FMarksModel = new TMarksModel(*FSpecification, dgMarks);
    dgMarks->setModel(FMarksModel);
    dgMarks->SetColWidths({85, 85, 81, 82});
    dgMarks->OnSelectCell = [this](int col, int row, bool &canSelect) { dgMarksSelectCell(col, row, canSelect); };
    dgMarks->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgMarksKeyDown(key, shift); };
    dgMarks->OnKeyUp = [this](int key, Qt::KeyboardModifiers shift) { dgMarksKeyUp(key, shift); };
    dgMarks->OnClick = [this] { dgMarksClick(); };
    dgMarks->OnDblClick = [this] { dgMarksDblClick(); };
    // ActionsContextMenu shows the actions added to the grid as its right-click menu.
    dgMarks->setContextMenuPolicy(Qt::ActionsContextMenu);
    dgMarks->addActions({actAddNewMark, actMarkDelete});

    dgMarkPositions = new TDrawGrid(1, panMarksBase);
    // The positions model is given SelectedMark as a function, so each time it reads the mark it
    // gets the one current in the marks grid.
    FMarkPositionsModel = new TMarkPositionsModel(*FSpecification, [this] { return SelectedMark(); }, dgMarkPositions);
    dgMarkPositions->setModel(FMarkPositionsModel);
    dgMarkPositions->FixedTextFlags = Qt::AlignHCenter | Qt::AlignTop;
    // Columns beyond the widths listed below get 25 pixels.
    dgMarkPositions->horizontalHeader()->setDefaultSectionSize(25);
    // Twelve widths; column 5 gets a width of 0.
    dgMarkPositions->SetColWidths({25, 50, 45, 45, 110, 0, 50, 50, 50, 50, 60, 150});
    dgMarkPositions->OnSelectCell = [this](int col, int row, bool &canSelect) {
        dgMarkPositionsSelectCell(col, row, canSelect);
    };
    dgMarkPositions->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgMarkPositionsKeyDown(key, shift); };
    dgMarkPositions->OnDblClick = [this] { dgMarkPositionsDblClick(); };
    dgMarkPositions->setContextMenuPolicy(Qt::ActionsContextMenu);
    dgMarkPositions->addActions({actMarkAddPositions, actMarkDeletePosition});

    dgMetal = new TDrawGrid(0, panMarksBase);
    FMetalModel = new TMetalModel(*FSpecification, dgMetal);
    dgMetal->setModel(FMetalModel);
    dgMetal->SetColWidths({117, 133, 81});
    // The metal grid handles only cell selection: no key, click or context-menu handlers.
    dgMetal->OnSelectCell = [this](int col, int row, bool &canSelect) { dgMetalSelectCell(col, row, canSelect); };

    // Both models are cast to their common base to share one list; only these two report edits,
    // the metal model is not connected.
    for (TGridModel *model : {static_cast<TGridModel *>(FMarksModel), static_cast<TGridModel *>(FMarkPositionsModel)})
        connect(model, &TGridModel::Edited, this, [this](const TDocumentChange &change) { SetModified(change); });
}

void TfrmMain::CreateMetizesPage()
{
    QVBoxLayout *layout = makeColumn(panMetizes);
    panMetizesHeader = makeCaptionPanel(QString(), panMetizes);
    layout->addWidget(panMetizesHeader);

    // A tree view used as a flat list: no root decoration, whole-row selection, no editing, fixed
    // header sections.
    lvMetizes = new QTreeView(panMetizes);
    FFastenersModel = new TFastenersModel(*FSpecification, lvMetizes);
    lvMetizes->setModel(FFastenersModel);
    lvMetizes->setRootIsDecorated(false);
    lvMetizes->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMetizes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMetizes->header()->setSectionsClickable(false);
    lvMetizes->header()->setSectionsMovable(false);
    lvMetizes->header()->setStretchLastSection(false);
    // Six widths, one for each column set in the loop below.
    const int widths[] = {150, 150, 50, 100, 100, 200};
    for (int col = 0; col < 6; ++col)
        lvMetizes->setColumnWidth(col, widths[col]);
    layout->addWidget(lvMetizes, 1);
}
