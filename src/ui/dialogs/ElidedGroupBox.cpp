#include "ui/dialogs/ElidedGroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

QString TElidedGroupBox::ShownTitle() const
{
    // The style places the title between equal margins; with no text, its
    // place is only the space that it keeps after the text.
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.text.clear();
    const QRect empty = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const int room = qMax(0, width() - 2 * empty.left() - empty.width());
    // Every letter is a pixel wide at least: a title of more letters than
    // the room's pixels does not fit, and what lies past them is not shown.
    return fontMetrics().elidedText(title().left(room + 1), Qt::ElideRight, room);
}

QSize TElidedGroupBox::minimumSizeHint() const
{
    // What the contents need, the title's height among them, but not its width.
    return QWidget::minimumSizeHint();
}

void TElidedGroupBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.text = ShownTitle();
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
