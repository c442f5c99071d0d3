#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

// The texts of a shown window that the user cannot read whole at the size
// the window has: labels, buttons, check boxes, group titles, tab captions,
// column headers and the entries of drop-down lists whose width is smaller
// than the text's (QFontMetrics::horizontalAdvance), or whose line does not
// fit the height; and columns that lie beyond the visible part of their
// list. Each is described as "what 'text': needs N, gets M".
namespace readable {

inline QString plain(const QString &text)
{
    QString result = text;
    // A mnemonic's "&" is not shown; "&&" shows one.
    result.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    result.remove(QLatin1Char('&'));
    result.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return result;
}

inline int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // A caption's lines may end in "\r\n"; the "\r" is not shown.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
    return widest;
}

inline QString shortfall(const QString &what, const QString &text, int needs, int gets)
{
    return QStringLiteral("%1 '%2': needs %3, gets %4").arg(what, text).arg(needs).arg(gets);
}

inline void checkLabel(const QLabel *label, QStringList &cut)
{
    if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
        return;
    const QString text = label->buddy() ? plain(label->text()) : label->text();
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                        -label->margin());
    const int needs = widestLine(metrics, text);
    if (needs > room.width())
        cut << shortfall(QStringLiteral("label"), text, needs, room.width());
    const int height = metrics.height() * int(text.count(QLatin1Char('\n')) + 1);
    if (height > room.height())
        cut << shortfall(QStringLiteral("label height"), text, height, room.height());
}

inline void checkButton(const QAbstractButton *button, QStringList &cut)
{
    const QString text = plain(button->text());
    if (text.isEmpty())
        return;
    QStyle::SubElement contents;
    if (qobject_cast<const QPushButton *>(button))
        contents = QStyle::SE_PushButtonContents;
    else if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect room = button->style()->subElementRect(contents, &option, button);
    const QFontMetrics metrics(button->font());
    int needs = metrics.horizontalAdvance(text);
    if (!button->icon().isNull())
        needs += button->iconSize().width() + 4;
    if (needs > room.width())
        cut << shortfall(QStringLiteral("button"), text, needs, room.width());
    if (metrics.height() > button->height())
        cut << shortfall(QStringLiteral("button height"), text, metrics.height(), button->height());
}

inline void checkGroupBox(const QGroupBox *box, QStringList &cut)
{
    if (box->title().trimmed().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    // The style sizes the title's place to the text; the box may cut it.
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect shown = title.intersected(box->rect());
    if (title.width() > shown.width())
        cut << shortfall(QStringLiteral("group title"), plain(box->title()), title.width(), shown.width());
}

inline void checkTabBar(const QTabBar *bar, QStringList &cut)
{
    const QFontMetrics metrics(bar->font());
    QStyleOptionTab option;
    option.initFrom(bar);
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString text = plain(bar->tabText(i));
        int needs = metrics.horizontalAdvance(text) + space;
        if (!bar->tabIcon(i).isNull())
            needs += bar->iconSize().width() + 4;
        const QRect shown = bar->tabRect(i).intersected(bar->rect());
        if (needs > shown.width())
            cut << shortfall(QStringLiteral("tab"), text, needs, shown.width());
    }
}

inline void checkHeader(const QHeaderView *header, QStringList &cut)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    QStyleOptionHeader option;
    option.initFrom(header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    const int visibleWidth = header->viewport()->width();
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        const QString text = header->model()->headerData(logical, Qt::Horizontal).toString();
        QFont font = header->font();
        const QVariant fontData = header->model()->headerData(logical, Qt::Horizontal, Qt::FontRole);
        if (fontData.canConvert<QFont>())
            font = fontData.value<QFont>().resolve(font);
        const QFontMetrics metrics(font);
        const int needs = widestLine(metrics, text) + 2 * margin;
        const int gets = header->sectionSize(logical);
        if (needs > gets)
            cut << shortfall(QStringLiteral("column header"), text, needs, gets);
        const int height = metrics.height() * int(text.count(QLatin1Char('\n')) + 1);
        if (height > header->height())
            cut << shortfall(QStringLiteral("column header height"), text, height, header->height());
        // A column beyond the list's visible width is behind its scroll bar.
        const int end = header->sectionViewportPosition(logical) + gets;
        if (end > visibleWidth)
            cut << shortfall(QStringLiteral("column"), text, end, visibleWidth);
    }
}

inline void checkComboBox(const QComboBox *combo, QStringList &cut)
{
    // An editable box holds what the user types, as any edit does.
    if (combo->isEditable())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = false;
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                       combo);
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.isEmpty())
            continue;
        int needs = metrics.horizontalAdvance(text);
        if (!combo->itemIcon(i).isNull())
            needs += combo->iconSize().width() + 4;
        if (needs > field.width())
            cut << shortfall(QStringLiteral("list entry"), text, needs, field.width());
    }
}

// The item options a list's delegate paints a cell with.
class CellOption : public QStyledItemDelegate {
public:
    static QStyleOptionViewItem of(const QAbstractItemView *view, const QModelIndex &index)
    {
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        option.decorationSize = view->iconSize().isValid()
                                    ? view->iconSize()
                                    : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                                            view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
        option.decorationPosition = QStyleOptionViewItem::Left;
        option.decorationAlignment = Qt::AlignCenter;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = view->textElideMode();
        option.widget = view;
        CellOption().initStyleOption(&option, index);
        option.rect = view->visualRect(index);
        return option;
    }
};

}  // namespace readable

// The cells of a list's column whose text the list cuts, in every row, shown
// or scrolled away, and in every branch of a tree (expanded first: a
// collapsed branch has no place to measure): the style draws a cell's text
// in its text rectangle less a margin on each side, and elides what is
// wider.
inline void CutCells(const QAbstractItemView *view, int column, const QModelIndex &parent, QStringList &cut)
{
    const QAbstractItemModel *model = view->model();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, column, parent);
        CutCells(view, column, model->index(row, 0, parent), cut);
        const QStyleOptionViewItem option = readable::CellOption::of(view, index);
        if (option.text.isEmpty())
            continue;
        const QRect room = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        const int needs = option.fontMetrics.horizontalAdvance(option.text);
        if (needs > room.width() - 2 * margin)
            cut << readable::shortfall(QStringLiteral("cell"), option.text, needs, room.width() - 2 * margin);
    }
}

inline QStringList CutCells(const QAbstractItemView *view, int column)
{
    QStringList cut;
    CutCells(view, column, QModelIndex(), cut);
    return cut;
}

// The entries of a one-column list, such as a drop-down's, wider than the
// list's visible width: the list lays each out as wide as it needs.
inline QStringList CutListEntries(const QAbstractItemView *view)
{
    QStringList cut;
    const int room = view->viewport()->width();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        const int needs = view->sizeHintForIndex(index).width();
        if (needs > room)
            cut << readable::shortfall(QStringLiteral("list entry"), index.data().toString(), needs, room);
    }
    return cut;
}

// The edit's text when it does not show whole: the edit keeps two pixels
// between its frame and the text on each side, and a pixel for the cursor.
inline QStringList CutEditText(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    const int room = contents.width() - 2 * 2 - 1;
    const int needs = edit->fontMetrics().horizontalAdvance(edit->text());
    if (needs > room)
        return {readable::shortfall(QStringLiteral("edit"), edit->text(), needs, room)};
    return {};
}

inline QStringList CutTexts(QWidget *window)
{
    // Texts changed a moment ago are laid out first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut;
    // A window smaller than its layout needs lays its controls over each other.
    const QSize needs = window->minimumSizeHint();
    if (window->layout() && (window->width() < needs.width() || window->height() < needs.height()))
        cut << readable::shortfall(QStringLiteral("window"), window->windowTitle(), needs.width(), window->width())
                   + QStringLiteral(" x %1, gets %2").arg(needs.height()).arg(window->height());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisibleTo(window) || !widget->isVisible())
            continue;
        if (const auto *label = qobject_cast<QLabel *>(widget))
            readable::checkLabel(label, cut);
        else if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            readable::checkButton(button, cut);
        else if (const auto *box = qobject_cast<QComboBox *>(widget))
            readable::checkComboBox(box, cut);
        else if (const auto *bar = qobject_cast<QTabBar *>(widget))
            readable::checkTabBar(bar, cut);
        else if (const auto *header = qobject_cast<QHeaderView *>(widget))
            readable::checkHeader(header, cut);
        if (const auto *group = qobject_cast<QGroupBox *>(widget))
            readable::checkGroupBox(group, cut);
    }
    return cut;
}

// The rows of a test at the two fonts texts are checked at: the platform's
// own and the larger one that the common desktops set (column "pointSize",
// 0 for the platform's).
inline void AddFontRows()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("platform font") << 0;
    QTest::newRow("desktop font of 11 points") << 11;
}

// The program's font at a point size (0: the platform's) while it lives.
class ScopedFontSize {
public:
    explicit ScopedFontSize(int pointSize) : FPlatformFont(QApplication::font())
    {
        QFont font = FPlatformFont;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ScopedFontSize() { QApplication::setFont(FPlatformFont); }
    ScopedFontSize(const ScopedFontSize &) = delete;
    ScopedFontSize &operator=(const ScopedFontSize &) = delete;

private:
    QFont FPlatformFont;
};

// Fails the test with the texts that are cut.
#define QVERIFY_READABLE(window)                                                                                  \
    do {                                                                                                          \
        const QStringList cutTexts = CutTexts(window);                                                            \
        QVERIFY2(cutTexts.isEmpty(), qPrintable(cutTexts.join(QStringLiteral("; "))));                            \
    } while (false)
