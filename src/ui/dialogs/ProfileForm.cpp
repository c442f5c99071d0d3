/*
 * Builds the position properties dialog and keeps one working record, FProfile and FSteel, in step
 * with its controls. The constructor makes the actions, the three pages and the corner buttons,
 * connects the handlers, and only then loads the catalogue, steel grades, notes and favourites, so
 * loading already runs the handlers. GetPositionProperties copies the caller's properties into the
 * working record and lets FillProfileUI push them into the controls. It then runs the dialog
 * modally. The change handlers write each edit back into the record, which is returned on Apply.
 */
#include "ui/dialogs/ProfileForm.h"

#include "model/Common.h"
#include "model/XmlValues.h"
#include "ui/pages/NumberEdits.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// FormDestroy resets this to null when this dialog is destroyed, so the global never keeps
// pointing at a deleted dialog.
TfrmProfile *frmProfile = nullptr;

namespace {

// The grid columns that open the dialog on a page of their own.
int pageOfColumn(int column)
{
    switch (column) {
    case ProfileCol:
    case GOSTCol:
        return 0;
    case SteelCol:
        return 1;
    case NoteCol:
        return 2;
    // Any other column gives -1, and the dialog then opens on whichever page was shown last.
    default:
        return -1;
    }
}

}  // namespace

// The window flags keep a title bar without the default title-bar buttons.
TfrmProfile::TfrmProfile(QWidget *mainWindow)
    : TDialogForm(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The actions come first: the corner buttons are bound to actApply and actCancel below, and
    // ConnectHandlers connects the others.
    CreateActions();
    pcProperties = new QTabWidget(this);
    pcProperties->setObjectName(QStringLiteral("pcProperties"));
    tsProfile = CreateProfilePage();
    tsSteel = CreateSteelPage();
    tsNotes = CreateNotesPage();
    // The order of the tabs gives the page indices 0, 1 and 2 that pageOfColumn returns.
    pcProperties->addTab(tsProfile, QStringLiteral("Профиль"));
    pcProperties->addTab(tsSteel, QStringLiteral("Марка стали"));
    pcProperties->addTab(tsNotes, QStringLiteral("Примечания"));

    // Apply and Cancel lie over the upper right part of the pages.
    auto *buttons = new QDialogButtonBox(pcProperties);
    buttons->setContentsMargins(0, 0, 2, 2);
    btApply = buttons->addButton(QString(), AffirmativeRole);
    btApply->setObjectName(QStringLiteral("btApply"));
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Without auto-default, Enter typed in a field does not press Apply or Cancel.
    for (QPushButton *button : {btApply, btCancel})
        button->setAutoDefault(false);
    BindButtonToAction(btApply, actApply);
    BindButtonToAction(btCancel, actCancel);
    pcProperties->setCornerWidget(buttons, Qt::TopRightCorner);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pcProperties);
    resize(665, 670);

    // Handlers are connected before FormCreate, so making the first catalogue group current in
    // LoadSortament already runs tvSortamentsChange.
    ConnectHandlers();
    FormCreate();
}

TfrmProfile::~TfrmProfile()
{
    // This runs while the child controls still exist, since the base class destructor deletes them
    // later.
    FormDestroy();
}

void TfrmProfile::ConnectHandlers()
{
    CloseOnApplyOrCancel(actApply, actCancel);

    // Only the user's click switches the mode: FillProfileUI sets the box
    // from the record without one.
    connect(chbCurved, &QCheckBox::clicked, this, &TfrmProfile::chbCurvedClick);
    // activated fires only on the user's choice, so cbProfilesChange does not run when code sets
    // the index. currentIndexChanged fires in either case, so the actions are refreshed both ways.
    connect(cbProfiles, &QComboBox::activated, this, &TfrmProfile::cbProfilesChange);
    connect(cbProfiles, &QComboBox::currentIndexChanged, this, &TfrmProfile::UpdateActions);
    // textEdited ignores setText, so code that sets the standard's text must call
    // cbProfileGOSTChange itself where the record should follow, as lvSectionsClick does.
    connect(cbProfileGOST, &QLineEdit::textEdited, this, &TfrmProfile::cbProfileGOSTChange);
    // textChanged also fires on setText, so every value that FillProfileUI or CalcBentProfile
    // writes into these edits passes through the handlers into the record.
    connect(edProfileName, &QLineEdit::textChanged, this, &TfrmProfile::edProfileNameChange);
    connect(edWeight, &QLineEdit::textChanged, this, &TfrmProfile::edWeightChange);
    connect(edSteelName, &QLineEdit::textChanged, this, &TfrmProfile::edSteelNameChange);
    connect(edInfo, &QLineEdit::textChanged, this, &TfrmProfile::edInfoChange);

    connect(edHeight, &QLineEdit::textChanged, this, &TfrmProfile::edHeightChange);
    connect(edWidth1, &QLineEdit::textChanged, this, &TfrmProfile::edWidth1Change);
    connect(edWidth2, &QLineEdit::textChanged, this, &TfrmProfile::edWidth2Change);
    connect(edWeightListMetal, &QLineEdit::textChanged, this, &TfrmProfile::edWeightListMetalChange);
    // A check box set from code runs its handler as a click does.
    connect(chbIsEqualRegiments, &QCheckBox::toggled, this, &TfrmProfile::chbIsEqualRegimentsClick);
    connect(cbMetal, &QComboBox::activated, this, &TfrmProfile::cbMetalChange);
    // The five number edits have their typed keys filtered in eventFilter through FilterKeyPress.
    for (QLineEdit *edit : {edWeight, edHeight, edWidth1, edWidth2, edWeightListMetal}) {
        edit->installEventFilter(this);
        // A pasted comma too: the key filter sees typed keys only.
        TakeCommaAsPoint(edit);
    }

    connect(tvSortaments, &QTreeWidget::currentItemChanged, this, &TfrmProfile::tvSortamentsChange);
    connect(lvSections, &QTableWidget::cellClicked, this, &TfrmProfile::lvSectionsClick);
    // A size reached by the keyboard is chosen as a clicked one.
    connect(lvSections, &QTableWidget::currentCellChanged, this, &TfrmProfile::lvSectionsClick);
    // Each change of the filter text rebuilds the sizes list for the current standard.
    connect(edSectionsFilter, &QLineEdit::textChanged, this, &TfrmProfile::tvSortamentsChange);
    connect(lvFavorites, &QTableWidget::cellClicked, this, &TfrmProfile::lvFavoritesClick);
    connect(lvFavorites, &QTableWidget::cellDoubleClicked, this, &TfrmProfile::lvFavoritesDblClick);
    // This lets eventFilter take the Delete key to remove a favourite.
    lvFavorites->installEventFilter(this);
    connect(cbProfilesFilter, &QComboBox::activated, this, &TfrmProfile::RefreshFavorites);
    connect(actAddToFavorites, &QAction::triggered, this, &TfrmProfile::actAddToFavoritesExecute);

    connect(tvSteels, &QTreeWidget::itemClicked, this, &TfrmProfile::tvSteelsClick);

    connect(actCopyNoteToPos, &QAction::triggered, this, &TfrmProfile::actCopyNoteToPosExecute);
    connect(actDeletePosNote, &QAction::triggered, this, &TfrmProfile::actDeletePosNoteExecute);
    connect(actCreatePosNote, &QAction::triggered, this, &TfrmProfile::actCreatePosNoteExecute);
    connect(actEditPosNote, &QAction::triggered, this, &TfrmProfile::actEditPosNoteExecute);
    connect(actEditNotesList, &QAction::triggered, this, &TfrmProfile::actEditNotesListExecute);
    connect(lbNotes, &QListWidget::itemDoubleClicked, this, &TfrmProfile::actCopyNoteToPosExecute);
    for (QListWidget *list : {lbNotes, lbPosNotes}) {
        // Key presses arrive at the list itself and mouse presses at its viewport, so both are
        // watched.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemSelectionChanged, this, &TfrmProfile::UpdateNoteActions);
    }
    // The add-to-favourites action depends on the name and weight, so it is refreshed on each
    // change of either.
    connect(edProfileName, &QLineEdit::textChanged, this, &TfrmProfile::actAddToFavoritesUpdate);
    connect(edWeight, &QLineEdit::textChanged, this, &TfrmProfile::actAddToFavoritesUpdate);
}

void TfrmProfile::FormCreate()
{
    // Each load runs once per dialog, here at creation; later openings reuse what was read, and
    // showEvent refreshes the favourites view.
    LoadSortament();
    LoadSteels();
    LoadNotes();
    LoadFavorites();
    UpdateActions();
}

void TfrmProfile::showEvent(QShowEvent *event)
{
    // This runs on every opening, before the base class shows the window.
    RefreshFavorites();
    TDialogForm::showEvent(event);
}

void TfrmProfile::FormDestroy()
{
    // The favourites are saved before FFavorites is cleared.
    SaveFavorites();
    FFavorites.clear();
    if (frmProfile == this)
        frmProfile = nullptr;
}

std::optional<TPositionProperties> TfrmProfile::GetPositionProperties(const QString &APosName,
                                                                      const TPositionProperties &AProperties,
                                                                      int ATabIndex)
{
    setWindowTitle(QStringLiteral("Свойства позиции ") + APosName);
    CenterOverMainWindow();
    const int page = pageOfColumn(ATabIndex);
    if (page >= 0)
        pcProperties->setCurrentIndex(page);

    // These are the working copies that the change handlers update while the dialog is open; the
    // caller's properties stay untouched, and only Apply returns the copies.
    FProfile = AProperties.Profile;
    FSteel = AProperties.Steel;
    // The incoming text gives one note per line, kept sorted in the position's list.
    SetSortedEntries(lbPosNotes, SplitTextLines(AProperties.Note));
    // Filling the controls runs their change handlers, which write back into FProfile and FSteel,
    // so the record must be set before this call.
    FillProfileUI();
    // Cancel returns nothing; the edited working record stays in the members until the next
    // opening overwrites it.
    if (exec() != QDialog::Accepted)
        return std::nullopt;

    TPositionProperties result;
    result.Profile = FProfile;
    result.Steel = FSteel;
    // Every note is followed by CR LF, the last one too: notes "A" and "B" give "A\r\nB\r\n", and
    // an empty list gives an empty Note.
    for (int i = 0; i < lbPosNotes->count(); ++i)
        result.Note += lbPosNotes->item(i)->text() + QStringLiteral("\r\n");
    return result;
}

void TfrmProfile::SetEditText(QLineEdit *edit, const QString &text)
{
    // setText emits textChanged only when the text differs, so for an equal text the signal is
    // sent by hand and the handler still writes the record.
    if (edit->text() == text)
        Q_EMIT edit->textChanged(text);
    else
        edit->setText(text);
}

double TfrmProfile::EditAmount(const QLineEdit *edit, int digit)
{
    return AmountAsWritten(StrToFloatRounded(edit->text(), digit));
}

void TfrmProfile::SetReadOnlyStandardFields(bool readOnly)
{
    edProfileName->setReadOnly(readOnly);
    edWeight->setReadOnly(readOnly);
}

void TfrmProfile::FillProfileUI()
{
    const bool curved = FProfile.IsCurved;
    // setChecked does not emit clicked, so chbCurvedClick is not run from here.
    chbCurved->setChecked(curved);
    panSection->setEnabled(!curved);
    panSection->setVisible(!curved);
    panCurvedSection->setEnabled(curved);
    panCurvedSection->setVisible(curved);
    // A bent profile's name and weight are the calculator's, whatever the
    // last opening left.
    SetReadOnlyStandardFields(curved);

    if (curved) {
        // The values as they came: each text set below runs its change
        // handler, and the flange width handlers copy one flange to the
        // other while the equal-flanges box still shows the last profile.
        const TCurved c = FProfile.Curved;
        // The metal is matched by name, ignoring case; with no match, the index -1 leaves the
        // combo without a choice. setCurrentIndex does not emit activated, so the record's metal
        // name, thickness and radius stay as they came.
        int metal = -1;
        for (int i = 0; i < cbMetal->count() && metal < 0; ++i)
            if (cbMetal->itemText(i).compare(c.PrivateName, Qt::CaseInsensitive) == 0)
                metal = i;
        cbMetal->setCurrentIndex(metal);
        SetEditText(edHeight, FloatToStrBlank(c.Height));
        SetEditText(edWidth1, FloatToStrBlank(c.Width1));
        SetEditText(edWidth2, FloatToStrBlank(c.Width2));
        // If the state changes, toggled runs chbIsEqualRegimentsClick, which for equal flanges
        // copies the first width into the second and makes the second read-only.
        chbIsEqualRegiments->setChecked(c.IsEqualRegiments);
        SetEditText(edWeightListMetal, FloatToStrBlank(c.WeightListMetal));
        cbProfileGOST->setText(c.GOST);
        // Each edit handler above recalculated with partly set values; this last call computes the
        // name, weight and note from all of them.
        CalcBentProfile();
    } else {
        SetEditText(edProfileName, FProfile.Usual.Name);
        cbProfileGOST->setText(FProfile.Usual.GOST);
        SetEditText(edWeight, FloatToStrBlank(FProfile.Usual.Weight));
        // The note label is used for bent profiles only.
        lblNote->clear();
    }
    SetEditText(edSteelName, FSteel.Name);
    SetEditText(edInfo, FSteel.Info);
    FillProfilesCombo();
}

void TfrmProfile::chbCurvedClick()
{
    const bool curved = chbCurved->isChecked();
    // The record follows the box first, since cbProfilesChange and the edit handlers test
    // FProfile.IsCurved.
    FProfile.IsCurved = curved;
    // Every switch into bent mode starts without a kind.
    if (curved)
        SelectProfileKind(0);
    panSection->setEnabled(!curved);
    panSection->setVisible(!curved);
    panCurvedSection->setEnabled(curved);
    SetReadOnlyStandardFields(curved);
    // The controls are refilled from the record for the new mode.
    FillProfileUI();
}

void TfrmProfile::SelectProfileKind(int kind)
{
    cbProfiles->setCurrentIndex(kind);
    cbProfilesChange();
}

void TfrmProfile::cbProfilesChange()
{
    // No current entry (index -1) is taken as entry 0.
    const int entry = qMax(cbProfiles->currentIndex(), 0);
    if (!FProfile.IsCurved) {
        // For a catalogue section, the combo index is stored as the kind itself.
        FProfile.Usual.Kind = quint8(entry);
        UpdateActions();
        return;
    }
    TCurved &c = FProfile.Curved;
    // Entry 1 stands for one flange and entry 2 for two flanges; any other entry is stored as its
    // index, so entry 0 gives kind 0.
    c.Kind = entry == 1 ? ProfileKind::BentOneFlange : entry == 2 ? ProfileKind::BentTwoFlanges : quint8(entry);
    // For any kind other than the two bent ones, the calculation returns at once and leaves the
    // shown values as they are.
    CalcBentProfile();
    panCurvedSection->setVisible(c.Kind != ProfileKind::None);
    if (c.Kind == ProfileKind::None) {
        // With no kind, the name and weight are emptied, and their handlers write the empty values
        // into the record too.
        SetEditText(edProfileName, QString());
        SetEditText(edWeight, QString());
    } else {
        const bool twoFlanges = c.Kind == ProfileKind::BentTwoFlanges;
        // A one-flange profile has no second flange to match. Unchecking runs
        // chbIsEqualRegimentsClick, which clears the record's flag and makes the second width
        // writable again.
        if (!twoFlanges)
            chbIsEqualRegiments->setChecked(false);
        for (QWidget *w : {static_cast<QWidget *>(chbIsEqualRegiments), static_cast<QWidget *>(lblWidth2),
                           static_cast<QWidget *>(edWidth2)}) {
            w->setEnabled(twoFlanges);
            w->setVisible(twoFlanges);
        }
        if (twoFlanges) {
            chbIsEqualRegiments->setChecked(c.IsEqualRegiments);
            // With equal flanges, the second width shows the first; otherwise it shows the
            // record's own second width.
            SetEditText(edWidth2, chbIsEqualRegiments->isChecked() ? edWidth1->text() : FloatToStrBlank(c.Width2));
        }
    }
    UpdateActions();
}

// The conditional picks which record field takes the text: the bent profile's shown name or the
// section's name.
void TfrmProfile::edProfileNameChange()
{
    (FProfile.IsCurved ? FProfile.Curved.PublicName : FProfile.Usual.Name) = edProfileName->text();
}

void TfrmProfile::cbProfileGOSTChange()
{
    (FProfile.IsCurved ? FProfile.Curved.GOST : FProfile.Usual.GOST) = cbProfileGOST->text();
}

void TfrmProfile::edWeightChange()
{
    if (FProfile.IsCurved)
        FProfile.Curved.Weight = EditAmount(edWeight, -3);
    else
        // A piece item's weight is taken as typed.
        FProfile.Usual.Weight = EditAmount(edWeight, FProfile.Usual.Kind == ProfileKind::PieceItem ? 1 : -3);
}

void TfrmProfile::edSteelNameChange()
{
    // Only the trimmed text enters the record; the edit keeps any spaces as typed.
    FSteel.Name = edSteelName->text().trimmed();
}

void TfrmProfile::edInfoChange()
{
    FSteel.Info = edInfo->text().trimmed();
}

void TfrmProfile::UpdateActions()
{
    actApplyUpdate();
    actAddToFavoritesUpdate();
    UpdateNoteActions();
}

void TfrmProfile::actApplyUpdate()
{
    const int entry = cbProfiles->currentIndex();
    const bool curved = FProfile.IsCurved;
    // A catalogue section can always be applied; a bent profile only once entry 1 or 2 gives it
    // one or two flanges.
    actApply->setEnabled(!curved || entry == 1 || entry == 2);
    lblNote->setVisible(curved);
    // The combo index is compared with kind values, since the index is the kind.
    lblPow->setVisible(entry == ProfileKind::Sheet);
    // Piece items are counted in pieces, every other kind in kilograms per metre.
    lblMeasure->setText(entry == ProfileKind::PieceItem ? QStringLiteral("шт.") : QStringLiteral("кг/м"));
}

bool TfrmProfile::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press is consumed only when NoteListMousePress handles it; any other press goes on
    // to the watched object.
    if (event->type() == QEvent::MouseButtonPress)
        return NoteListMousePress(watched, static_cast<QMouseEvent *>(event));
    if (event->type() != QEvent::KeyPress)
        return TDialogForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == lvFavorites && key == Qt::Key_Delete) {
        lvFavoritesDeleteKey();
        return true;
    }
    // Enter with any modifier held is left to the list.
    if (watched == lbNotes && (key == Qt::Key_Return || key == Qt::Key_Enter)
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        actCopyNoteToPosExecute();
        return true;
    }
    // Delete is consumed even when the action is disabled, so the list never receives it.
    if (watched == lbPosNotes && key == Qt::Key_Delete) {
        if (actDeletePosNote->isEnabled())
            actDeletePosNoteExecute();
        return true;
    }
    // The remaining watched line edits are the five number edits.
    if (auto *edit = qobject_cast<QLineEdit *>(watched))
        return FilterKeyPress(edit, event);
    return TDialogForm::eventFilter(watched, event);
}

bool TfrmProfile::NoteListMousePress(QObject *watched, QMouseEvent *event)
{
    // A left click with Ctrl held moves the clicked note at once.
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::ControlModifier)
        return false;
    // Mouse presses arrive at the viewports, so the watched object is matched against them rather
    // than the lists.
    QListWidget *list = watched == lbNotes->viewport() ? lbNotes : watched == lbPosNotes->viewport() ? lbPosNotes : nullptr;
    QListWidgetItem *item = list ? list->itemAt(event->position().toPoint()) : nullptr;
    if (!item)
        return false;
    // The clicked note becomes current before the action runs.
    list->setCurrentItem(item);
    if (list == lbNotes)
        actCopyNoteToPosExecute();
    else
        actDeletePosNoteExecute();
    // Returning true keeps the list from handling the press and changing the selection.
    return true;
}
