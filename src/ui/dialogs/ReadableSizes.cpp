#include "ui/dialogs/ReadableSizes.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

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

void KeepColumnsInView(QAbstractScrollArea *view, const QHeaderView *header)
{
    int width = header->length() + 2 * view->frameWidth();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    view->setMinimumWidth(width);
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
