#include "ui/main/MainForm.h"

#include "model/GlobalPositionsList.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/main/DrawGrid.h"
#include "ui/main/PositionsGridTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int PositionsGridTag = 1001;
constexpr int DefaultRowHeight = 18;
constexpr int DefaultColWidth = 26;
constexpr std::array<int, PositionsGridColCount> InitialColWidths = {26, 84, 125, 126, 58, 57, 68, 86, 98, 59};

const QColor CurrentRowColor(0xF1, 0xF1, 0xF1);
const QColor DuplicateNameColor(0xFF, 0x00, 0x00);
const QColor EmptyCellColor(0xFF, 0xCC, 0xCC);

QAction *makeSeparator(QObject *owner)
{
    auto *separator = new QAction(owner);
    separator->setSeparator(true);
    return separator;
}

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
    dgPositions->setObjectName(QStringLiteral("dgPositions"));
    // The clipboard commands tell the focused grid by its tag.
    dgPositions->setProperty("Tag", PositionsGridTag);
    dgPositions->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    dgPositions->SetDefaultRowHeight(DefaultRowHeight);
    for (int col = 0; col < PositionsGridColCount; ++col)
        dgPositions->setColumnWidth(col, InitialColWidths[col]);
    dgPositions->setContextMenuPolicy(Qt::ActionsContextMenu);
    dgPositions->addActions({actAddNewPosition, actAddFewNewPosition, actDeletePosition, makeSeparator(dgPositions),
                             actCutPositionField, actCopyPositionField, actPastePositionField});

    dgPositions->OnDrawCell = [this](QPainter &canvas, int col, int row, const QRect &rect, bool fixed) {
        dgPositionsDrawCell(canvas, col, row, rect, fixed);
    };
    dgPositions->OnSelectCell = [this](int col, int row) { dgPositionsSelectCell(col, row); };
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
    dgPositions->SetRowCount(qMax(GlobalPositionsCount() + 1, 2));
    dgPositions->Repaint();
}

void TfrmMain::dgPositionsDrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &Rect, bool AFixed)
{
    QFont font = dgPositions->font();
    font.setBold(false);
    Canvas.setFont(font);
    if (AFixed) {
        DrawPositionsHeader(Canvas, ACol, ARow, Rect);
        return;
    }
    const TPosition *p = GetGlobalPosition(ARow);
    if (!p)
        return;

    Canvas.fillRect(Rect, ARow == dgPositions->Row() ? CurrentRowColor : dgPositions->palette().color(QPalette::Base));
    Canvas.setPen(Qt::black);
    const QString text = PositionCellText(p, ACol);
    QRect textRect = Rect;
    Qt::Alignment alignment = Qt::AlignCenter;
    switch (ACol) {
    case 1:
        if (p->HasDuplicate) {
            Canvas.setPen(DuplicateNameColor);
            font.setBold(true);
            Canvas.setFont(font);
        }
        break;
    case 2:
        if (const quint8 kind = GetProfileKind(p); kind != ProfileKind::None)
            Canvas.drawPixmap(Rect.topLeft() + QPoint(2, 1), ProfilePicture(kind));
        textRect.setLeft(Rect.left() + 20);
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
        break;
    case 6:
    case 7:
        PaintEmptyCell(Canvas, Rect, text);
        break;
    case 8:
        textRect.setLeft(Rect.left() + 2);
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
        break;
    default:
        break;
    }
    Canvas.drawText(textRect, int(alignment) | Qt::TextSingleLine, text);
}

void TfrmMain::DrawPositionsHeader(QPainter &Canvas, int ACol, int ARow, const QRect &Rect)
{
    Canvas.fillRect(Rect, dgPositions->palette().color(QPalette::Button));
    Canvas.setPen(Qt::black);
    QString text;
    if (ARow == 0)
        text = PositionsGridCaption(ACol);
    else if (ACol == 0 && GlobalPositionsCount() > 0)
        text = QString::number(ARow);
    Canvas.drawText(Rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void TfrmMain::PaintEmptyCell(QPainter &Canvas, const QRect &Rect, const QString &text)
{
    if (text.isEmpty())
        Canvas.fillRect(Rect, EmptyCellColor);
}
