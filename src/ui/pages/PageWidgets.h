#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// A raised panel that shows one centred caption.
QLabel *makeCaptionPanel(const QString &caption, QWidget *parent);

QComboBox *comboWith(QWidget *parent, const QStringList &items);

// The captions of a row of a settings grid.
struct TGridRow {
    QLabel *Caption;
    QLabel *Unit;
};

// A row of the grid: the caption, the control and, when given, its unit.
// A control narrower than its column (an edit for one number) keeps beside
// its caption, with its unit right after it.
TGridRow addRow(QGridLayout *grid, const QString &caption, QWidget *control, const QString &unit = QString());
// A control over the whole width of the grid.
void addWideRow(QGridLayout *grid, QWidget *control);
// The panel's column layout, made when it has none.
QVBoxLayout *panelLayout(QWidget *panel);

// The edits of a ratio, scale or height: room for ten digits.
inline constexpr int NumberDigits = 10;

// Shows the item of that index; a value outside the list shows none.
void setComboIndex(QComboBox *combo, int index);
