#include "ui/dialogs/ReadableSizes.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTableView>

int WidenColumnsToCaptions(QHeaderView *header)
{
    const int before = header->length();
    for (int column = 0; column < header->count(); ++column) {
        const int width = header->sectionSize(column);
        if (!header->isSectionHidden(column) && width > 0 && width < header->sectionSizeHint(column))
            header->resizeSection(column, header->sectionSizeHint(column));
    }
    return header->length() - before;
}

int ViewWidthForColumns(const QAbstractScrollArea *view, int columnsWidth)
{
    int width = columnsWidth + 2 * view->frameWidth();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    return width;
}

void KeepColumnsInView(QAbstractScrollArea *view, const QHeaderView *header)
{
    view->setMinimumWidth(ViewWidthForColumns(view, header->length()));
}

void FitComboToEntries(QComboBox *combo)
{
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int width = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            width += combo->iconSize().width() + 4;
        widest = qMax(widest, width);
    }
    combo->setMinimumWidth(ComboWidthForTextWidth(combo, widest));
    // An editable box's drop-down is otherwise only as wide as the box.
    QAbstractItemView *list = combo->view();
    list->setMinimumWidth(ViewWidthForColumns(list, list->sizeHintForColumn(0)));
}

int ComboWidthForTextWidth(const QComboBox *combo, int textWidth)
{
    int width = textWidth;
    if (const QLineEdit *edit = combo->lineEdit()) {
        // The edit keeps two pixels between its frame and the text on each
        // side, and one for the cursor.
        const QMargins margins = edit->textMargins();
        width += 2 * 2 + 1 + margins.left() + margins.right();
    }
    // The box's frame and arrow beside its field take the same room at any width.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                       combo);
    return width + option.rect.width() - field.width();
}

void FitEditToDigits(QLineEdit *edit, int digits)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QFontMetrics metrics = edit->fontMetrics();
    // The edit keeps two pixels between its frame and the text on each side.
    const QSize text(metrics.horizontalAdvance(QLatin1Char('0')) * digits + 2 * 2, metrics.height());
    const QMargins margins = edit->textMargins();
    const QSize wanted = edit->style()->sizeFromContents(
        QStyle::CT_LineEdit, &option, text + QSize(margins.left() + margins.right(), 0), edit);
    edit->setMaximumWidth(wanted.width());
}

int ColumnWidthForText(const QAbstractItemView *view, const QString &text, bool withPicture)
{
    // The cell as the view's delegate lays it out for its size hint.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (withPicture) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        // A view without an icon size of its own draws small icons.
        const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
        option.decorationPosition = QStyleOptionViewItem::Left;
    }
    const int cell = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view).width();
    // A table's grid line takes a pixel of each column.
    const auto *table = qobject_cast<const QTableView *>(view);
    return cell + (table && table->showGrid() ? 1 : 0);
}

TWidestText::TWidestText(const QFontMetrics &metrics) : FMetrics(metrics), FWidestDigit(QLatin1Char('0'))
{
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(FWidestDigit))
            FWidestDigit = QLatin1Char(digit);
}

void TWidestText::Add(const QString &text)
{
    // One buffer for every text: most of them have a shape seen before.
    FShape.resize(text.size());
    QChar *shape = FShape.data();
    for (const QChar c : text)
        *shape++ = c >= QLatin1Char('0') && c <= QLatin1Char('9') ? FWidestDigit : c;
    if (FMeasured.contains(FShape))
        return;
    FMeasured.insert(FShape);
    const int width = FMetrics.horizontalAdvance(FShape);
    if (width > FWidth) {
        FWidth = width;
        FText = FShape;
    }
}
