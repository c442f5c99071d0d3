#pragma once

#include <QGroupBox>

// A group box whose title may be far longer than the box, such as the names
// of thousands of marks: the box shows what fits, ending in "…", and only
// that part is measured when it is painted. The title never widens the box.
class TElidedGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    // The part of the title that the box shows at its width.
    QString ShownTitle() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
