/*
 * Keyboard search of the size list. Keys typed within the keyboard interval are collected, and the
 * typed text and each row's first-column text both go through SizeSearchText. The first row whose
 * text, or one of its words, starts with the typed text becomes current.
 */
#include "ui/dialogs/SizeListView.h"

#include <QApplication>

namespace {

// Cyrillic letters that size designations use where a Latin one looks the same.
QChar latinLookAlike(QChar c)
{
    // The two strings are matched by position, so they must keep the same length and order.
    static const QString cyrillic = QStringLiteral("авекмнорстух");
    static const QString latin = QStringLiteral("abekmhopctyx");
    const qsizetype i = cyrillic.indexOf(c);
    return i < 0 ? c : latin.at(i);
}

bool beginsAtWord(QStringView size, QStringView typed)
{
    for (qsizetype start = 0; start >= 0 && start < size.size();) {
        if (size.mid(start).startsWith(typed))
            return true;
        // The next try starts just after the next space. For example, "bolt m16x40" with "m16"
        // fails at 0, then matches at 5.
        start = size.indexOf(QLatin1Char(' '), start);
        if (start >= 0)
            ++start;
    }
    return false;
}

}  // namespace

QString SizeSearchText(QStringView text)
{
    QString result = text.toString().toLower();
    for (QChar &c : result)
        c = c == QLatin1Char(',') ? QLatin1Char('.') : latinLookAlike(c);
    return result;
}

void TSizeListView::keyboardSearch(const QString &search)
{
    // As in Qt's own views, an empty search starts the next one anew.
    if (search.isEmpty() || !FSinceLastKey.isValid() || FSinceLastKey.elapsed() > QApplication::keyboardInputInterval())
        FTyped.clear();
    FSinceLastKey.start();
    FTyped += search;
    const QString typed = SizeSearchText(FTyped);
    if (typed.isEmpty())
        return;
    for (int row = 0; row < rowCount(); ++row) {
        if (!beginsAtWord(SizeSearchText(item(row, 0)->text()), typed))
            continue;
        setCurrentCell(row, 0);
        scrollTo(currentIndex());
        return;
    }
}
