#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringView>
#include <QTableWidget>

// A size designation as the size list compares it with what the user types:
// letter case, a decimal comma and Cyrillic letters that look like Latin
// ones ("х", "М") do not count.
QString SizeSearchText(QStringView text);

// The catalogue's list of sizes. Letters typed within the keyboard interval
// of each other jump to the first listed size that begins with them, or one
// of whose words does ("м16" finds "Болт М16x40").
class TSizeListView : public QTableWidget {
    Q_OBJECT

public:
    using QTableWidget::QTableWidget;
    void keyboardSearch(const QString &search) override;

private:
    QString FTyped;
    QElapsedTimer FSinceLastKey;
};
