/*
 * Makes line edits take a typed comma as the decimal point and, for watched edits, drop printable
 * keys that cannot be part of a number. A validator turns every comma in the text into a point and
 * accepts the result. The key filter weeds out unwanted characters of each key press before the
 * edit sees them, and Watch installs both.
 */
#include "ui/pages/NumberEdits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace {

// Sees every change of the text, however it came, before the edit shows it.
class TCommaAsPoint : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        Q_UNUSED(position);
        // The input is a reference, so the replacement rewrites the edit's own text. The cursor
        // position needs no change, because one character replaces one.
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        // Any text is accepted after the swap, so this validator never blocks an edit.
        return Acceptable;
    }
};

}  // namespace

void TakeCommaAsPoint(QLineEdit *edit)
{
    // The validator is parented to the edit and is deleted along with it.
    edit->setValidator(new TCommaAsPoint(edit));
}

void TNumberKeyFilter::Watch(QLineEdit *edit)
{
    edit->installEventFilter(this);
    TakeCommaAsPoint(edit);
}

bool TNumberKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    QString kept;
    for (const QChar c : typed) {
        // Non-printable text such as Backspace's is kept, so control keys still work.
        if (!c.isPrint() || c == QLatin1Char('.') || c == QLatin1Char(',')
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept += c;
    }
    // Nothing was dropped, so the edit handles the key itself as usual.
    if (kept == typed)
        return false;
    // Only the kept characters are inserted, and the event is consumed. Typing "a" inserts
    // nothing; "5" never reaches this line.
    static_cast<QLineEdit *>(watched)->insert(kept);
    return true;
}
