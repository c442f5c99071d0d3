/*
 * Sets the extent of one splitter part, deferring it until the splitter is shown: SetExtent
 * applies it at once when the splitter is visible and otherwise keeps it pending, and the Show
 * filter then applies and clears it.
 */
#include "ui/pages/SplitterPanelExtent.h"

#include <QEvent>
#include <QSplitter>

TSplitterPanelExtent::TSplitterPanelExtent(QSplitter *splitter, QWidget *panel)
    : QObject(splitter), FSplitter(splitter), FPanel(panel)
{
    splitter->installEventFilter(this);
}

int TSplitterPanelExtent::Extent() const
{
    if (FPendingExtent >= 0)
        return FPendingExtent;
    return FSplitter->orientation() == Qt::Vertical ? FPanel->height() : FPanel->width();
}

void TSplitterPanelExtent::SetExtent(int extent)
{
    if (FSplitter->isVisible())
        Apply(extent);
    else
        FPendingExtent = extent;
}

bool TSplitterPanelExtent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FSplitter && event->type() == QEvent::Show && FPendingExtent >= 0) {
        Apply(FPendingExtent);
        FPendingExtent = -1;
    }
    return false;
}

// The part takes its extent, the rest going to the other parts in the shares
// they had.
void TSplitterPanelExtent::Apply(int extent)
{
    QList<int> sizes = FSplitter->sizes();
    const qsizetype index = FSplitter->indexOf(FPanel);
    int total = 0;
    for (const int size : std::as_const(sizes))
        total += size;
    const int others = total - sizes.at(index);
    // The other parts keep their shares: sizes {300, 100} with part 1 set to 200 give total 400,
    // rest 200 and the other part 300*200/300 = 200; with no other size, rest is split evenly.
    const int rest = qMax(total - extent, 0);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (i != index)
            sizes[i] = others > 0 ? int(qint64(sizes.at(i)) * rest / others) : rest / int(sizes.size() - 1);
    }
    sizes[index] = extent;
    FSplitter->setSizes(sizes);
}
