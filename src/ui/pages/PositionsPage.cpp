/*
 * Builds the positions page, made of its commands, a grid over a TPositionsModel and a tool bar,
 * and handles the grid's keys, double clicks and cell selection. The constructor's order matters.
 * The actions must exist before the grid's context menu and the tool bar take them, and the grid
 * puts its layout on the panel before the tool bar is inserted at the top. Enter, F2 or a double
 * click go through ActOnPositionCell to renaming or to the properties dialog. Both write the
 * position, update the marks' position info and emit Edited. DocumentChanged refreshes only the
 * touched rows when it can, and otherwise the whole grid.
 */
#include "ui/pages/PositionsPage.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Specification2.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/ActionPictures.h"
#include "ui/pages/DocumentNotifier.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/PageActions.h"
#include "ui/pages/PositionsGridTexts.h"
#include "ui/pages/PositionsModel.h"

#include <QAction>
#include <QHeaderView>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Width of a column that is given no width of its own.
constexpr int DefaultColWidth = 26;

bool IsSheet(const TPosition *p)
{
    // Only a sheet section that is not curved has a width that may be typed in.
    return !p->Profile.IsCurved && p->Profile.Usual.Kind == ProfileKind::Sheet;
}

}  // namespace

TPositionsPage::TPositionsPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state)
    : TMainPage(pages, "tsPositions", "panPositions", document, state)
{
    // The commands come first, since CreateGrid and the tool bar below hand these actions on.
    CreateCommands();
    CreateGrid();
    CreateFieldCommands();

    tbPositions = new QToolBar(Panel());
    tbPositions->setObjectName(QStringLiteral("tbPositions"));
    addItems(tbPositions, {actAddNewPosition, actAddFewNewPosition, actDeletePosition, nullptr, actPosSetRealArea,
                           nullptr, actCutPositionField, actCopyPositionField, actPastePositionField});
    // CreateGrid has put a QVBoxLayout on the panel, so the cast holds; index 0 puts the tool bar
    // above the grid.
    static_cast<QBoxLayout *>(Panel()->layout())->insertWidget(0, tbPositions);
}

void TPositionsPage::CreateCommands()
{
    actAddNewPosition =
        AddAction("actAddNewPosition", QStringLiteral("Создать позицию..."), QStringLiteral("Создать позицию (Insert)"));
    actAddFewNewPosition = AddAction("actAddFewNewPosition", QStringLiteral("Создать несколько позиций..."),
                                     QStringLiteral("Создать несколько позиций..."));
    actDeletePosition = AddAction("actDeletePosition", QStringLiteral("Удалить позицию"),
                                  QStringLiteral("Удалить позицию   (Delete)"));
    // Their captions follow the grid's current column.
    actCutPositionField =
        AddAction("actCutPositionField", QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    actCopyPositionField =
        AddAction("actCopyPositionField", QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actPastePositionField =
        AddAction("actPastePositionField", QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // The same text serves as caption and hint.
    const QString realArea = QStringLiteral("Задать фактическую площадь позиции из листа");
    actPosSetRealArea = AddAction("actPosSetRealArea", realArea, realArea);

    actAddNewPosition->setIcon(ActionPicture(TActionPicture::Add));
    actAddFewNewPosition->setIcon(ActionPicture(TActionPicture::AddSeveral));
    actDeletePosition->setIcon(ActionPicture(TActionPicture::Delete));
    actPosSetRealArea->setIcon(ActionPicture(TActionPicture::RealArea));
    connect(actAddNewPosition, &QAction::triggered, this, &TPositionsPage::actAddNewPositionExecute);
    connect(actAddFewNewPosition, &QAction::triggered, this, &TPositionsPage::actAddFewNewPositionExecute);
    connect(actDeletePosition, &QAction::triggered, this, &TPositionsPage::actDeletePositionExecute);
    connect(actPosSetRealArea, &QAction::triggered, this, &TPositionsPage::actPosSetRealAreaExecute);
}

void TPositionsPage::CreateGrid()
{
    dgPositions = new TDrawGrid(1, Panel());
    dgPositions->setObjectName(QStringLiteral("dgPositions"));
    // The tag that the field commands' update rules compare FocusedTag against.
    dgPositions->Tag = PositionsGridTag;
    // The grid is the model's parent, and the model reads the same document that the page changes.
    FModel = new TPositionsModel(Document(), dgPositions);
    dgPositions->setModel(FModel);
    // Width and length typed into the grid reach the page's listeners as the page's own Edited.
    connect(FModel, &TGridModel::Edited, this, &TMainPage::Edited);
    dgPositions->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    // Ten widths, one per column, from the row numbers to the references.
    dgPositions->SetColWidths({26, 84, 125, 126, 58, 57, 68, 86, 98, 59});
    dgPositions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgPositions->setTabKeyNavigation(true);
    dgPositions->setContextMenuPolicy(Qt::ActionsContextMenu);
    addItems(dgPositions, {actAddNewPosition, actAddFewNewPosition, actDeletePosition, nullptr, actCutPositionField,
                           actCopyPositionField, actPastePositionField});

    dgPositions->OnSelectCell = [this](int col, int row, bool &canSelect) {
        dgPositionsSelectCell(col, row, canSelect);
    };
    dgPositions->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgPositionsKeyDown(key, shift); };
    dgPositions->OnDblClick = [this] { dgPositionsDblClick(); };

    auto *layout = new QVBoxLayout(Panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dgPositions);

    // Each time this page becomes the current tab, the grid takes the focus.
    connect(Pages(), &QTabWidget::currentChanged, this, [this] {
        if (Pages()->currentWidget() == this)
            tsPositionsEnter();
    });
}

TPositionsPage::TActions TPositionsPage::Actions() const
{
    // The same actions in the order of TActions' fields.
    return {actAddNewPosition,   actAddFewNewPosition, actDeletePosition,   actPosSetRealArea,
            actCutPositionField, actCopyPositionField, actPastePositionField};
}

QHeaderView *TPositionsPage::GridHeader() const
{
    return dgPositions->horizontalHeader();
}

int TPositionsPage::ColumnsWidening() const
{
    return dgPositions->Widening();
}

void TPositionsPage::DocumentChanged(const TDocumentChange &change)
{
    // A whole calculation may have changed any position's duplicates and
    // references; an edit step tells which positions it touched.
    if (const TCalculationReach *changed = ChangedRows(change, Document()))
        FModel->RefreshRows(changed->Positions);
    else
        RefreshPositionsGrid();
}

void TPositionsPage::RefreshPositionsGrid()
{
    FModel->Refresh();
}

void TPositionsPage::UpdateActions()
{
    // All four update rules run together, so the state and captions of every command follow the
    // current cell.
    actDeletePositionUpdate();
    actPosSetRealAreaUpdate();
    actCopyPositionFieldUpdate();
    actPastePositionFieldUpdate();
}

void TPositionsPage::tsPositionsEnter()
{
    dgPositions->setFocus();
}

void TPositionsPage::dgPositionsSelectCell(int ACol, int ARow, bool &CanSelect)
{
    // Every cell may be selected; only its editing is decided here.
    Q_UNUSED(CanSelect);
    // With no positions, no cell is editable.
    if (Document().GlobalPositionsCount() == 0) {
        dgPositions->SetEditing(false);
        return;
    }
    const TPosition *p = Document().GetGlobalPosition(ARow);
    switch (ACol) {
    case WidthCol:
        // Width is editable only for a sheet; a row without a position keeps the editing state it
        // had.
        if (p)
            dgPositions->SetEditing(IsSheet(p));
        break;
    case LengthCol:
        // Length is editable unless IsPieceItem reports the position as a piece item.
        dgPositions->SetEditing(!IsPieceItem(p));
        break;
    default:
        dgPositions->SetEditing(false);
        break;
    }
    // The grid is repainted so that the new editing state shows.
    dgPositions->Repaint();
}

void TPositionsPage::dgPositionsKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    // The in-place editor takes its own keys: none of these reach the grid
    // while it is open.
    PPosition p = Document().GetGlobalPosition(dgPositions->Row());
    // Keys on a row without a position do nothing, Insert included.
    if (!p)
        return;
    switch (Key) {
    case Qt::Key_Insert:
        actAddNewPosition->trigger();
        break;
    case Qt::Key_Delete:
        // Delete is ignored while Shift, Alt or Ctrl is held, and it runs only through an enabled
        // delete command.
        if (!(Shift & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier)) && actDeletePosition->isEnabled())
            actDeletePosition->trigger();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        ActOnPositionCell(p, dgPositions->Col());
        break;
    default:
        break;
    }
}

void TPositionsPage::dgPositionsDblClick()
{
    // A double click acts as Return on the current cell.
    int key = Qt::Key_Return;
    dgPositionsKeyDown(key, Qt::NoModifier);
}

void TPositionsPage::ActOnPositionCell(TPosition *p, int ACol)
{
    // The name column opens renaming, and the section, GOST, steel and note columns open the
    // properties dialog for that column. Width, length, mass and references do nothing here.
    switch (ACol) {
    case NameCol:
        RenamePosition(p);
        break;
    case ProfileCol:
    case GOSTCol:
    case SteelCol:
    case NoteCol:
        EditPositionProperties(p, ACol);
        break;
    default:
        break;
    }
}

void TPositionsPage::RenamePosition(TPosition *p)
{
    const QString name = TrimControls(frmQuery->Query(QStringLiteral("Изменение имени позиции"), p->Name, QString()));
    // An empty answer or the unchanged name cancels the rename.
    if (name.isEmpty() || name == p->Name)
        return;
    if (Document().GlobalPositionExists(name)) {
        ShowWarning(QStringLiteral("Позиция с именем \"") + name + QStringLiteral("\" уже есть в списке!"));
        // After the warning, the main window is made active again.
        window()->activateWindow();
        return;
    }
    p->Name = name;
    // Sorting may move the position, so the current row is found again by its name, at its index +
    // 1.
    Document().SortGlobalPositions();
    dgPositions->SetRow(Document().GlobalPositionIndex(name) + 1);
    dgPositions->Repaint();
    // Marks keep the old name: its mark positions leave their marks here.
    Document().UpdateMarksPositionsInfo();
    emit Edited(TDocumentChange::OfPositionList());
}

void TPositionsPage::EditPositionProperties(TPosition *p, int ACol)
{
    TProfile &profile = p->Profile;
    TPositionProperties properties;
    properties.Profile = profile;
    // The dialog gets the grade of whichever section is active, curved or usual.
    properties.Steel = profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel;
    properties.Note = GetPositionNote(p);
    const std::optional<TPositionProperties> result = frmProfile->GetPositionProperties(p->Name, properties, ACol);
    // An empty result means nothing was accepted, and the position stays unchanged.
    if (!result)
        return;
    profile = result->Profile;
    // The new section is calculated before the chosen grade is written. The grade then goes into
    // the curved or usual part, whichever the new section uses.
    CalculatePosition(p, CalculationOptionsFromSettings());
    (profile.IsCurved ? profile.Curved.Steel : profile.Usual.Steel) = result->Steel;
    SetPositionNote(p, result->Note);
    // Mark positions whose position is gone leave their marks with every
    // applied change; when one does, more than the position has changed.
    const bool marksChanged = Document().UpdateMarksPositionsInfo();
    emit Edited(marksChanged ? TDocumentChange::WholeDocument() : TDocumentChange::OfPosition(p));
}
