#pragma once

#include <QObject>

class QSplitter;
class QWidget;

// The height or width of one part of a splitter as the window's sizes know
// it. A splitter on a page that was never shown has no layout yet, so the
// extent waits until the splitter is shown and counts as the part's extent
// until then.
class TSplitterPanelExtent : public QObject {
public:
    TSplitterPanelExtent(QSplitter *splitter, QWidget *panel);

    int Extent() const;
    void SetExtent(int extent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply(int extent);

    QSplitter *FSplitter;
    QWidget *FPanel;
    int FPendingExtent = -1;
};
