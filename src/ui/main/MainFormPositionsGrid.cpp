#include "ui/main/MainForm.h"

#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/main/DrawGrid.h"
#include "ui/main/PositionsGridTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int DefaultColWidth = 26;
constexpr std::array<int, PositionsGridColCount> InitialColWidths = {26, 84, 125, 126, 58, 57, 68, 86, 98, 59};

const QColor DuplicateNameColor(0xFF, 0x00, 0x00);
const QColor EmptyCellColor(0xFF, 0xCC, 0xCC);

}  // namespace

void TfrmMain::CreatePositionsGrid()
{
    actAddNewPosition =
        makeAction(this, QStringLiteral("Создать позицию..."), QStringLiteral("Создать позицию (Insert)"));
    actAddFewNewPosition = makeAction(this, QStringLiteral("Создать несколько позиций..."),
                                      QStringLiteral("Создать несколько позиций..."));
    actDeletePosition =
        makeAction(this, QStringLiteral("Удалить позицию"), QStringLiteral("Удалить позицию   (Delete)"));
    // Their captions follow the grid's current column.
    actCutPositionField = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    actCopyPositionField = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actPastePositionField = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    DocumentActions.append({actAddNewPosition, actAddFewNewPosition, actDeletePosition, actCutPositionField,
                            actCopyPositionField, actPastePositionField});

    dgPositions = new TDrawGrid(PositionsGridColCount, 1, panPositions);
    dgPositions->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    for (int col = 0; col < PositionsGridColCount; ++col)
        dgPositions->setColumnWidth(col, InitialColWidths[col]);
    dgPositions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgPositions->setTabKeyNavigation(true);
    dgPositions->setContextMenuPolicy(Qt::ActionsContextMenu);
    dgPositions->addActions({actAddNewPosition, actAddFewNewPosition, actDeletePosition, makeSeparator(dgPositions),
                             actCutPositionField, actCopyPositionField, actPastePositionField});

    dgPositions->OnDrawCell = [this](int col, int row) { return dgPositionsDrawCell(col, row); };
    dgPositions->OnFixedCellText = [this](int col, int row) { return DrawPositionsHeader(col, row); };
    dgPositions->OnSelectCell = [this](int col, int row, bool &canSelect) {
        dgPositionsSelectCell(col, row, canSelect);
    };
    dgPositions->OnGetEditText = [this](int col, int row) { return dgPositionsGetEditText(col, row); };
    dgPositions->OnSetEditText = [this](int col, int row, const QString &value) {
        dgPositionsSetEditText(col, row, value);
    };
    dgPositions->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgPositionsKeyDown(key, shift); };
    dgPositions->OnDblClick = [this] { dgPositionsDblClick(); };

    auto *layout = new QVBoxLayout(panPositions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dgPositions);

    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() == tsPositions)
            tsPositionsEnter();
    });
}

void TfrmMain::tsPositionsEnter()
{
    dgPositions->setFocus();
}

void TfrmMain::RefreshPositionsGrid()
{
    dgPositions->SetRowCount(FSpecification->GlobalPositionsCount() + 1);
    dgPositions->Repaint();
}

std::optional<TGridCell> TfrmMain::dgPositionsDrawCell(int ACol, int ARow) const
{
    const TPosition *p = FSpecification->GetGlobalPosition(ARow);
    if (!p)
        return std::nullopt;
    TGridCell cell;
    cell.Text = PositionCellText(p, ACol);
    switch (ACol) {
    case 1:
        if (p->HasDuplicate) {
            cell.TextColor = DuplicateNameColor;
            cell.Bold = true;
        }
        break;
    case 2:
        cell.Picture = ProfilePicture(GetProfileKind(p));
        cell.PictureOffset = QPoint(2, 1);
        cell.TextLeft = 20;
        cell.Alignment = Qt::AlignLeft;
        break;
    case 6:
    case 7:
        PaintEmptyCell(cell);
        break;
    case 8:
        cell.TextLeft = 2;
        cell.Alignment = Qt::AlignLeft;
        break;
    default:
        break;
    }
    return cell;
}

QString TfrmMain::DrawPositionsHeader(int ACol, int ARow) const
{
    if (ARow == 0)
        return PositionsGridCaption(ACol);
    return ACol == 0 && FSpecification->GlobalPositionsCount() > 0 ? QString::number(ARow) : QString();
}

void TfrmMain::PaintEmptyCell(TGridCell &Cell)
{
    if (Cell.Text.isEmpty())
        Cell.Background = EmptyCellColor;
}
