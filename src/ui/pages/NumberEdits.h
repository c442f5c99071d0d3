#pragma once

#include <QObject>

class QLineEdit;

// Numbers are written with the point, in files and for the drawing service
// alike, and read so; Russian users type the comma. In these edits a comma,
// typed or pasted, shows and counts as the point.
void TakeCommaAsPoint(QLineEdit *edit);

// The number edits of the settings take digits and the decimal point (a
// typed comma too); other printable keys are dropped. Control keys pass;
// pasted text is not filtered, though its commas become the point too.
class TNumberKeyFilter : public QObject {
public:
    using QObject::QObject;

    void Watch(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
