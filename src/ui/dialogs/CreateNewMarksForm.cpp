/*
 * Turns a prefix and a list of numbers and ranges into names for new marks. Every change to either
 * editor runs edMarksPrefixChange, which rebuilds FNames and the list from nothing. A malformed
 * list shows its error in red and leaves no names. "Создать" is enabled only while FNames holds
 * names. GetNamesForNewMarks resets the numbers, runs the dialog modally and returns the names
 * when it is accepted.
 */
#include "ui/dialogs/CreateNewMarksForm.h"

#include "model/Common.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmCreateFewMarks *frmCreateFewMarks = nullptr;

namespace {

// The list's grid cell is the viewport width divided by this count.
constexpr int ListColumns = 4;

// Only blanks, commas, dashes and digits may appear, so a letter or any other sign is refused as a
// whole.
bool isNumberListCharacter(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-')
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

}  // namespace

TfrmCreateFewMarks::TfrmCreateFewMarks(QWidget *mainWindow)
    : TDialogForm(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Создание марок"));

    edMarksPrefix = new QLineEdit(this);
    edMarksPrefix->setObjectName(QStringLiteral("edMarksPrefix"));
    edMarksNumeration = new QLineEdit(this);
    edMarksNumeration->setObjectName(QStringLiteral("edMarksNumeration"));
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    QPalette red = lblError->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblError->setPalette(red);
    lbMarksList = new QListWidget(this);
    lbMarksList->setObjectName(QStringLiteral("lbMarksList"));
    // Without focus, Tab moves only between the editors and the buttons.
    lbMarksList->setFocusPolicy(Qt::NoFocus);
    // Entries run down the columns, four columns to the width.
    lbMarksList->setFlow(QListView::TopToBottom);
    lbMarksList->setWrapping(true);
    lbMarksList->setResizeMode(QListView::Adjust);
    lbMarksList->setUniformItemSizes(true);

    auto *edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("Префикс:"), this), 0, 0);
    edits->addWidget(edMarksPrefix, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Номера:"), this), 1, 0);
    edits->addWidget(edMarksNumeration, 1, 1);
    edits->addWidget(lblError, 2, 1);
    auto *buttons = new QDialogButtonBox(this);
    // Starts disabled below and is enabled only when the list yields names.
    actCreateMarks = AddButtonAction(this, buttons, AffirmativeRole, QStringLiteral("Создать"),
                                     QStringLiteral("actCreateMarks"), CtrlEnter);
    actCancel = AddButtonAction(this, buttons, QDialogButtonBox::RejectRole, QStringLiteral("Отмена"),
                                QStringLiteral("actCancel"), {QKeySequence(Qt::Key_Escape)});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addWidget(new QLabel(QStringLiteral("Список создаваемых марок:"), this));
    layout->addWidget(lbMarksList, 1);
    layout->addWidget(buttons);
    SetDesignedSize(QSize(471, 323));
    actCreateMarks->setEnabled(false);

    connect(edMarksPrefix, &QLineEdit::textChanged, this, &TfrmCreateFewMarks::edMarksPrefixChange);
    connect(edMarksNumeration, &QLineEdit::textChanged, this, &TfrmCreateFewMarks::edMarksPrefixChange);
    CloseOnApplyOrCancel(actCreateMarks, actCancel);
}

QString TfrmCreateFewMarks::GetNamesForNewMarks()
{
    CenterOverMainWindow();
    // The prefix stays from the last use; the numbers start empty.
    edMarksNumeration->clear();
    lbMarksList->clear();
    FNames.clear();
    actCreateMarks->setEnabled(false);
    lblError->setText(QStringLiteral(" "));
    if (exec() != QDialog::Accepted)
        return QString();
    return TrimControls(FNames.join(QStringLiteral("\r\n")));
}

void TfrmCreateFewMarks::FormActivate()
{
    edMarksPrefix->setFocus();
}

void TfrmCreateFewMarks::edMarksPrefixChange()
{
    // Each keystroke starts from an empty result, so no names from an earlier text survive.
    lblError->clear();
    lbMarksList->clear();
    FNames.clear();
    actCreateMarks->setEnabled(false);
    const QString numbers = edMarksNumeration->text();
    if (numbers.isEmpty())
        return;
    if (!std::all_of(numbers.cbegin(), numbers.cend(), isNumberListCharacter)) {
        SetMarksError(QStringLiteral("Недопустимые символы!"));
        return;
    }
    // Blanks and commas both become "|", then runs of "|" and of "-" shrink to one. Traced with
    // "1-3, 7  9--10": "1-3,|7||9--10", then "1-3||7||9--10", then "1-3|7|9--10", then
    // "1-3|7|9-10". That gives the tokens "1-3", "7" and "9-10".
    QString normal = ReplaceUntilGone(numbers, QStringLiteral(" "), QStringLiteral("|"));
    normal = ReplaceUntilGone(normal, QStringLiteral(","), QStringLiteral("|"));
    normal = ReplaceUntilGone(normal, QStringLiteral("||"), QStringLiteral("|"));
    normal = ReplaceUntilGone(normal, QStringLiteral("--"), QStringLiteral("-"));
    FStl1 = SplitTextLines(normal.replace(QLatin1Char('|'), QStringLiteral("\r\n")));
    const QString prefix = edMarksPrefix->text();
    // Each name as the file keeps it, without blanks at its ends, so that the
    // check for marks that exist compares the names that will be stored.
    const auto addName = [this, &prefix](const QString &number) { FNames.append(TrimControls(prefix + number)); };
    for (const QString &token : std::as_const(FStl1)) {
        // A token without a dash is one number, kept as typed: "007" gives the prefix followed by
        // "007".
        if (!token.contains(QLatin1Char('-'))) {
            addName(token);
            continue;
        }
        // "-5" has no start and is refused.
        if (token.startsWith(QLatin1Char('-'))) {
            SetMarksError(QStringLiteral("Неверный диапазон!"));
            return;
        }
        // Only the first two parts are read, so in "1-3-5" the "5" plays no part.
        FStl2 = token.split(QLatin1Char('-'));
        const int first = StrToIntSafe(FStl2.value(0));
        const int last = StrToIntSafe(FStl2.value(1));
        // Equal or reversed bounds are refused: "5-5" and "7-3" both fail.
        if (first >= last) {
            SetMarksError(QStringLiteral("Некорректно заданы границы диапазона!"));
            return;
        }
        // Counted in 64 bits, so the difference cannot overflow. "1-1000" gives 1000 names and
        // passes, while "1-1001" is refused.
        if (qint64(last) - first + 1 > MaxNamesInRange) {
            SetMarksError(QStringLiteral("Слишком большой диапазон!"));
            return;
        }
        // Range numbers are written without leading zeros: "08-10" gives 8, 9 and 10.
        for (int number = first; number <= last; ++number)
            addName(QString::number(number));
    }
    const QFontMetrics metrics(lbMarksList->font());
    // Four cells to the viewport's width, each one line of the font plus 2 pixels high.
    lbMarksList->setGridSize(QSize(lbMarksList->viewport()->width() / ListColumns, metrics.height() + 2));
    lbMarksList->addItems(FNames);
    actCreateMarks->setEnabled(!FNames.isEmpty());
}

void TfrmCreateFewMarks::SetMarksError(const QString &text)
{
    // Tokens before the faulty one may already have added names, and they are dropped here. The
    // list stays empty because items are added only after every token passes.
    FNames.clear();
    lblError->setText(text);
}
