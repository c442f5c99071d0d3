/*
 * Builds the profile dialog's widgets in code: its actions, the profile page, the steel page and
 * the notes page. The profile page holds the section fields above a catalogue panel and a
 * bent-profile panel. Every widget the form keeps gets an object name through named. Page buttons
 * run actions through actionButton, so CreateActions must run before any page builder reads those
 * actions. Kind combos are filled by fillKindEntries so that an entry's index matches the kind it
 * pictures. FillProfilesCombo refills cbProfiles from FProfile and then runs cbProfilesChange.
 */
#include "ui/dialogs/ProfileForm.h"

#include "model/Records.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/dialogs/ReadableSizes.h"
#include "ui/dialogs/SizeListView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One blank entry for kind 0 plus one entry for each kind up to PieceItem, so that an entry's
// index equals its kind.
constexpr int KindEntryCount = ProfileKind::PieceItem + 1;

template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *actionButton(QWidget *parent, QAction *action, const char *name)
{
    auto *button = named(new QPushButton(parent), name);
    // Without autoDefault, focusing the button in the dialog does not make it the default button
    // that Enter presses.
    button->setAutoDefault(false);
    // The tooltip is copied from the action once, when the button is made.
    button->setToolTip(action->toolTip());
    BindButtonToAction(button, action);
    return button;
}

QLabel *header(QWidget *parent, const QString &text)
{
    // The label's own font, made bold.
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A read-only list of rows with grid lines, selected by whole rows.
template <typename View = QTableWidget>
View *reportView(QWidget *parent, const char *name, const QList<QPair<QString, int>> &columns)
{
    // View must take (rows, columns, parent) as QTableWidget does. This is how lvSections is built
    // as a TSizeListView. Each column pair gives a caption and a starting width in pixels.
    auto *view = named(new View(0, int(columns.size()), parent), name);
    for (int i = 0; i < columns.size(); ++i) {
        view->setHorizontalHeaderItem(i, new QTableWidgetItem(columns.at(i).first));
        view->setColumnWidth(i, columns.at(i).second);
    }
    view->verticalHeader()->hide();
    // Rows are at least 18 pixels high, or the font height plus 4 when that is more. For example,
    // a 16-pixel font gives 20-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(qMax(18, view->fontMetrics().height() + 4));
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setIconSize(QSize(16, 16));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WidenColumnsToCaptions(view->horizontalHeader());
    KeepColumnsInView(view, view->horizontalHeader());
    return view;
}

// Entry 0 stands for no kind and stays blank; entry i shows picture firstKind + i - 1.
void fillKindEntries(QComboBox *combo, int count, int firstKind)
{
    // With count KindEntryCount and firstKind 1, as for cbProfilesFilter and ordinary cbProfiles,
    // entry i pictures kind i. With count 3 the combo holds the blank entry and two pictures.
    combo->addItem(QString());
    for (int i = 1; i < count; ++i)
        combo->addItem(QIcon(ProfilePicture(quint8(firstKind + i - 1))), QString());
}

}  // namespace

void TfrmProfile::CreateActions()
{
    // Each action is added to the form so its shortcuts work anywhere in the dialog window, not
    // only on a button.
    const auto makeAction = [this](const QString &caption, const char *name) {
        auto *action = named(new QAction(caption, this), name);
        addAction(action);
        return action;
    };
    actApply = makeAction(QStringLiteral("Принять"), "actApply");
    // Both Return and the keypad's Enter key apply when held with Ctrl.
    actApply->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    actCancel = makeAction(QStringLiteral("Отмена"), "actCancel");
    actCancel->setShortcut(Qt::Key_Escape);
    actAddToFavorites = makeAction(QStringLiteral("Добавить в избранное"), "actAddToFavorites");
    actCopyNoteToPos = makeAction(QStringLiteral(">>"), "actCopyNoteToPos");
    actCopyNoteToPos->setToolTip(QStringLiteral(
        "Добавить в примечание в позицию (Ctrl+ левый клик мыши в \"Выборе примечаний\")"));
    actDeletePosNote = makeAction(QStringLiteral("<<"), "actDeletePosNote");
    actDeletePosNote->setToolTip(QStringLiteral(
        "Удалить примечание из позиции (Ctrl+ левый клик мыши в \"Примечаних позиций\")"));
    actCreatePosNote = makeAction(QStringLiteral("Создать пункт..."), "actCreatePosNote");
    actEditPosNote = makeAction(QStringLiteral("Изменить пункт..."), "actEditPosNote");
    actEditNotesList = makeAction(QStringLiteral("Изменить список..."), "actEditNotesList");
}

QWidget *TfrmProfile::CreateProfilePage()
{
    // Uses actAddToFavorites through CreateSectionFields, so CreateActions must already have run,
    // and pcProperties must exist as the page's parent.
    auto *page = new QWidget(pcProperties);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(CreateSectionFields());
    // panSection is the catalogue panel. panCurvedSection holds the bent-profile fields in a group
    // box, with a stretch that keeps them at its top.
    panSection = CreateCataloguePanel();
    panCurvedSection = named(new QGroupBox(QStringLiteral(" Параметры гнутого профиля "), page), "panCurvedSection");
    auto *curvedLayout = new QVBoxLayout(panCurvedSection);
    curvedLayout->addWidget(CreateCurvedPanel());
    curvedLayout->addStretch();
    // The two panels share one place; one of them is shown at a time. With
    // neither shown (a bent profile without its kind) the fields stay on top.
    layout->addWidget(panSection, 1);
    layout->addWidget(panCurvedSection, 1);
    layout->addStretch();
    return page;
}

QWidget *TfrmProfile::CreateSectionFields()
{
    // Made without a parent. The caller's layout takes it over.
    auto *panel = new QWidget;
    chbCurved = named(new QCheckBox(QStringLiteral("Создать свой гнутый профиль"), panel), "chbCurved");
    cbProfiles = named(new QComboBox(panel), "cbProfiles");
    cbProfiles->setIconSize(QSize(16, 16));
    // All kind entries fit in the popup without scrolling.
    cbProfiles->setMaxVisibleItems(KindEntryCount);
    cbProfiles->setFixedWidth(56);
    edProfileName = named(new QLineEdit(panel), "edProfileName");
    cbProfileGOST = named(new QLineEdit(panel), "cbProfileGOST");
    edWeight = named(new QLineEdit(panel), "edWeight");
    edWeight->setFixedWidth(90);
    lblMeasure = named(new QLabel(QStringLiteral("кг/м"), panel), "lblMeasure");
    lblPow = named(new QLabel(QStringLiteral("2"), panel), "lblPow");
    QFont small = lblPow->font();
    // lblPow is drawn at 70% of the font size and top-aligned, so it sits raised just after
    // lblMeasure.
    small.setPointSizeF(small.pointSizeF() * 0.7);
    lblPow->setFont(small);
    lblPow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btAddToFavorites = actionButton(panel, actAddToFavorites, "btAddToFavorites");
    lblNote = named(new QLabel(panel), "lblNote");

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the check box across all four columns. Row 1 holds the kind combo, name and
    // standard. Row 2 holds the weight row, spanning columns 1 to 3.
    grid->addWidget(chbCurved, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Профиль:"), panel), 1, 0);
    grid->addWidget(cbProfiles, 1, 1);
    grid->addWidget(edProfileName, 1, 2);
    grid->addWidget(cbProfileGOST, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Вес:"), panel), 2, 0);
    auto *weightRow = new QHBoxLayout;
    weightRow->setSpacing(2);
    weightRow->addWidget(edWeight);
    weightRow->addWidget(lblMeasure);
    weightRow->addWidget(lblPow);
    weightRow->addSpacing(16);
    weightRow->addWidget(lblNote);
    weightRow->addStretch();
    weightRow->addWidget(btAddToFavorites);
    grid->addLayout(weightRow, 2, 1, 1, 3);
    // The name and standard fields share the spare width equally.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

QWidget *TfrmProfile::CreateCataloguePanel()
{
    auto *panel = named(new QWidget, "panSection");
    pcSections = named(new QTabWidget(panel), "pcSections");

    auto *splitter = new QSplitter(Qt::Horizontal, pcSections);
    tvSortaments = named(new QTreeWidget(splitter), "tvSortaments");
    tvSortaments->setHeaderHidden(true);
    tvSortaments->setIconSize(QSize(16, 16));
    tvSortaments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // In the catalogue tab the sortament tree gets three parts of the width for each part given to
    // the size list.
    tvSortaments->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The size list with its filter: a standard may have over a thousand sizes.
    auto *sizes = new QWidget(splitter);
    edSectionsFilter = named(new QLineEdit(sizes), "edSectionsFilter");
    edSectionsFilter->setPlaceholderText(QStringLiteral("Фильтр"));
    edSectionsFilter->setClearButtonEnabled(true);
    lvSections = reportView<TSizeListView>(sizes, "lvSections",
                                           {{QStringLiteral("Профиль"), 90}, {QStringLiteral("Вес, кг"), 70}});
    auto *sizesLayout = new QVBoxLayout(sizes);
    sizesLayout->setContentsMargins(0, 0, 0, 0);
    sizesLayout->addWidget(edSectionsFilter);
    sizesLayout->addWidget(lvSections, 1);
    splitter->addWidget(tvSortaments);
    splitter->addWidget(sizes);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    pcSections->addTab(splitter, QStringLiteral("Каталог"));

    auto *favorites = new QWidget(pcSections);
    cbProfilesFilter = named(new QComboBox(favorites), "cbProfilesFilter");
    cbProfilesFilter->setIconSize(QSize(16, 16));
    // One entry fewer than the combo holds fits without scrolling.
    cbProfilesFilter->setMaxVisibleItems(KindEntryCount - 1);
    cbProfilesFilter->setFixedWidth(56);
    // Entry index equals kind, which RefreshFavorites relies on when it compares the filter index
    // with a favourite's Kind.
    fillKindEntries(cbProfilesFilter, KindEntryCount, 1);
    lvFavorites = reportView(favorites, "lvFavorites",
                             {{QStringLiteral("Профиль"), 75}, {QStringLiteral("ГОСТ, ТУ"), 125}, {QStringLiteral("Вес"), 75}});
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Фильтр по типу профилей:"), favorites));
    filterRow->addWidget(cbProfilesFilter);
    filterRow->addStretch();
    auto *favoritesLayout = new QVBoxLayout(favorites);
    favoritesLayout->addLayout(filterRow);
    favoritesLayout->addWidget(lvFavorites, 1);
    favoritesLayout->addWidget(new QLabel(QStringLiteral("Для удаления строки используйте клавишу Delete"), favorites));
    pcSections->addTab(favorites, QStringLiteral("Избранное"));
    // The section tabs open on the favourites tab.
    pcSections->setCurrentIndex(1);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcSections);
    return panel;
}

QWidget *TfrmProfile::CreateCurvedPanel()
{
    auto *panel = new QWidget;
    edWeightListMetal = named(new QLineEdit(panel), "edWeightListMetal");
    cbMetal = named(new QComboBox(panel), "cbMetal");
    cbMetal->setIconSize(QSize(16, 16));
    const QIcon sheet(ProfilePicture(ProfileKind::Sheet));
    // Sheet thicknesses, each listed with the sheet picture.
    for (const char *thickness : {"2", "2.5", "3", "4", "5", "6", "7", "8", "9", "10", "12"})
        cbMetal->addItem(sheet, QLatin1String(thickness));
    // No thickness is chosen until the user or other code picks one.
    cbMetal->setCurrentIndex(-1);
    edHeight = named(new QLineEdit(panel), "edHeight");
    edWidth1 = named(new QLineEdit(panel), "edWidth1");
    edWidth2 = named(new QLineEdit(panel), "edWidth2");
    lblWidth2 = named(new QLabel(QStringLiteral("Верхняя полка:"), panel), "lblWidth2");
    chbIsEqualRegiments = named(new QCheckBox(QStringLiteral("Одинаковые полки"), panel), "chbIsEqualRegiments");
    // The five input fields share one fixed width of 90 pixels.
    for (QWidget *field : {static_cast<QWidget *>(edWeightListMetal), static_cast<QWidget *>(cbMetal),
                           static_cast<QWidget *>(edHeight), static_cast<QWidget *>(edWidth1),
                           static_cast<QWidget *>(edWidth2)})
        field->setFixedWidth(90);

    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Вес листа (1 кв.м при t=1 мм):"), panel), 0, 0);
    grid->addWidget(edWeightListMetal, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Толщина листа:"), panel), 1, 0);
    grid->addWidget(cbMetal, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Высота, h:"), panel), 2, 0);
    grid->addWidget(edHeight, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Нижняя полка:"), panel), 3, 0);
    grid->addWidget(edWidth1, 3, 1);
    grid->addWidget(lblWidth2, 4, 0);
    grid->addWidget(edWidth2, 4, 1);
    grid->addWidget(chbIsEqualRegiments, 5, 1);
    // The empty third column takes the spare width, keeping labels and fields to the left.
    grid->setColumnStretch(2, 1);
    return panel;
}

QWidget *TfrmProfile::CreateSteelPage()
{
    auto *page = new QWidget(pcProperties);
    edSteelName = named(new QLineEdit(page), "edSteelName");
    edInfo = named(new QLineEdit(page), "edInfo");
    tvSteels = named(new QTreeWidget(page), "tvSteels");
    tvSteels->setHeaderHidden(true);
    tvSteels->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *selected = new QHBoxLayout;
    // The info field gets twice the spare width of the grade name.
    selected->addWidget(edSteelName, 1);
    selected->addWidget(edInfo, 2);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(header(page, QStringLiteral("Выбранная марка стали")));
    layout->addLayout(selected);
    layout->addWidget(header(page, QStringLiteral("Доступные марки стали")));
    layout->addWidget(tvSteels, 1);
    return page;
}

QWidget *TfrmProfile::CreateNotesPage()
{
    auto *page = new QWidget(pcProperties);
    lbNotes = named(new QListWidget(page), "lbNotes");
    lbPosNotes = named(new QListWidget(page), "lbPosNotes");
    // Each list allows one selected entry. The note actions act on the current entry only when it
    // is selected.
    for (QListWidget *list : {lbNotes, lbPosNotes})
        list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *standard = new QVBoxLayout;
    standard->addWidget(header(page, QStringLiteral("Выбор примечаний")));
    standard->addWidget(lbNotes, 1);
    standard->addWidget(actionButton(page, actEditNotesList, "btEditNotesList"));
    // Stretches above and below keep the two transfer buttons centred between the lists.
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(actionButton(page, actCopyNoteToPos, "btCopyNoteToPos"));
    middle->addWidget(actionButton(page, actDeletePosNote, "btDeletePosNote"));
    middle->addStretch();
    auto *position = new QVBoxLayout;
    position->addWidget(header(page, QStringLiteral("Примечания позиции")));
    position->addWidget(lbPosNotes, 1);
    auto *positionButtons = new QHBoxLayout;
    positionButtons->addWidget(actionButton(page, actCreatePosNote, "btCreatePosNote"));
    positionButtons->addWidget(actionButton(page, actEditPosNote, "btEditPosNote"));
    position->addLayout(positionButtons);

    auto *layout = new QHBoxLayout(page);
    // The two lists share the spare width equally; the button column keeps its natural width.
    layout->addLayout(standard, 1);
    layout->addLayout(middle);
    layout->addLayout(position, 1);
    return page;
}

void TfrmProfile::FillProfilesCombo()
{
    cbProfiles->clear();
    // A bent section is offered only the blank entry and the two bent kinds, starting at
    // BentOneFlange.
    if (FProfile.IsCurved) {
        fillKindEntries(cbProfiles, 3, ProfileKind::BentOneFlange);
        const quint8 kind = FProfile.Curved.Kind;
        const bool bent = kind == ProfileKind::BentOneFlange || kind == ProfileKind::BentTwoFlanges;
        // A bent kind maps to entry kind - 10. Any other kind selects the blank entry 0.
        cbProfiles->setCurrentIndex(bent ? kind - 10 : 0);
    } else {
        fillKindEntries(cbProfiles, KindEntryCount, 1);
        // Entry i stands for kind i, so the stored kind is used directly as the index.
        cbProfiles->setCurrentIndex(FProfile.Usual.Kind);
    }
    // Runs cbProfilesChange directly once the entries and the index are in place.
    cbProfilesChange();
}
