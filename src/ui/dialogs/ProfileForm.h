#pragma once

#include "model/Favorites.h"
#include "model/Records.h"
#include "model/Sortament.h"
#include "ui/dialogs/DialogForm.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMouseEvent;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TfrmProfile;

// The one position properties dialog, created at start.
extern TfrmProfile *frmProfile;

// The position properties dialog: the section of a position (a catalogue
// section, typed or taken from the catalogue or the favourites, or a bent
// profile of the calculator), its steel grade and its notes. Created once;
// it reads the catalogue, steel grades, notes and favourites then and writes
// the favourites back when it is destroyed.
class TfrmProfile : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmProfile(QWidget *mainWindow);
    ~TfrmProfile() override;

    // Opens the dialog on the page that the grid column ATabIndex belongs to
    // (2, 3 section; 7 steel; 8 notes; others keep the last page). The edited
    // properties when the dialog was closed with Apply, nothing when it was
    // cancelled; their Note holds the notes in alphabetical order, each
    // followed by a line break, as the incoming Note holds one note per line.
    std::optional<TPositionProperties> GetPositionProperties(const QString &APosName,
                                                             const TPositionProperties &AProperties, int ATabIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Building the window.
    void CreateActions();
    QWidget *CreateProfilePage();
    QWidget *CreateSectionFields();
    QWidget *CreateCataloguePanel();
    QWidget *CreateCurvedPanel();
    QWidget *CreateSteelPage();
    QWidget *CreateNotesPage();
    void ConnectHandlers();
    void FormCreate();
    void FormDestroy();

    // The working record shown in the controls.
    void FillProfileUI();
    void FillProfilesCombo();
    // Sets an edit's text and runs its change handler, also for an equal text.
    static void SetEditText(QLineEdit *edit, const QString &text);
    // An edit's number as the record keeps it: rounded to the digit of
    // RoundValue, as the document file holds it.
    static double EditAmount(const QLineEdit *edit, int digit);
    void SetReadOnlyStandardFields(bool readOnly);
    void chbCurvedClick();
    void cbProfilesChange();
    void SelectProfileKind(int kind);
    void cbProfileGOSTChange();
    void edProfileNameChange();
    void edWeightChange();
    void edSteelNameChange();
    void edInfoChange();
    void UpdateActions();
    void actApplyUpdate();

    // The bent-profile calculator.
    void CalcBentProfile();
    QChar FilterNumberKey(QChar key, const QLineEdit *edit, bool allowPoint) const;
    bool FilterKeyPress(QLineEdit *edit, QEvent *event);
    void edHeightChange();
    void edWidth1Change();
    void edWidth2Change();
    void edWeightListMetalChange();
    void chbIsEqualRegimentsClick();
    void cbMetalChange();

    // The catalogue.
    void LoadSortament();
    // The catalogue tree, the size list and the favourites show every name of
    // the catalogue whole.
    void FitListsToCatalogue();
    void tvSortamentsChange();
    void lvSectionsClick();
    const TSortamentItem *SelectedSortamentItem() const;

    // The favourites.
    void LoadFavorites();
    void SaveFavorites();
    void RefreshFavorites();
    void AddFavoriteItem(const TSortamentFavorites &favorite);
    void FitFavoriteColumns();
    void lvFavoritesClick();
    void lvFavoritesDblClick();
    void lvFavoritesDeleteKey();
    void actAddToFavoritesExecute();
    void actAddToFavoritesUpdate();

    // Steel grades and notes.
    void LoadSteels();
    void tvSteelsClick();
    void LoadNotes();
    // The two note lists keep their entries in alphabetical order.
    static void SetSortedEntries(QListWidget *list, const QStringList &entries);
    static void AddSortedEntry(QListWidget *list, const QString &entry);
    QStringList StandardNotes() const;
    void actCopyNoteToPosExecute();
    void actDeletePosNoteExecute();
    void actCreatePosNoteExecute();
    void actEditPosNoteExecute();
    void actEditNotesListExecute();
    void UpdateNoteActions();
    bool NoteListMousePress(QObject *watched, QMouseEvent *event);

    // Page 0 "Профиль".
    QTabWidget *pcProperties = nullptr;
    QWidget *tsProfile = nullptr;
    QWidget *tsSteel = nullptr;
    QWidget *tsNotes = nullptr;
    QPushButton *btApply = nullptr;
    QPushButton *btCancel = nullptr;
    QCheckBox *chbCurved = nullptr;
    QComboBox *cbProfiles = nullptr;
    QLineEdit *edProfileName = nullptr;
    QLineEdit *cbProfileGOST = nullptr;
    QLineEdit *edWeight = nullptr;
    QLabel *lblMeasure = nullptr;
    QLabel *lblPow = nullptr;
    QPushButton *btAddToFavorites = nullptr;
    QLabel *lblNote = nullptr;

    // The catalogue panel: pages "Каталог" and "Избранное".
    QWidget *panSection = nullptr;
    QTabWidget *pcSections = nullptr;
    QTreeWidget *tvSortaments = nullptr;
    QLineEdit *edSectionsFilter = nullptr;
    QTableWidget *lvSections = nullptr;
    QComboBox *cbProfilesFilter = nullptr;
    QTableWidget *lvFavorites = nullptr;

    // The bent-profile panel.
    QGroupBox *panCurvedSection = nullptr;
    QLineEdit *edWeightListMetal = nullptr;
    QComboBox *cbMetal = nullptr;
    QLineEdit *edHeight = nullptr;
    QLineEdit *edWidth1 = nullptr;
    QLabel *lblWidth2 = nullptr;
    QLineEdit *edWidth2 = nullptr;
    QCheckBox *chbIsEqualRegiments = nullptr;

    // Page 1 "Марка стали".
    QLineEdit *edSteelName = nullptr;
    QLineEdit *edInfo = nullptr;
    QTreeWidget *tvSteels = nullptr;

    // Page 2 "Примечания".
    QListWidget *lbNotes = nullptr;
    QListWidget *lbPosNotes = nullptr;

    QAction *actApply = nullptr;
    QAction *actCancel = nullptr;
    QAction *actAddToFavorites = nullptr;
    QAction *actCopyNoteToPos = nullptr;
    QAction *actDeletePosNote = nullptr;
    QAction *actCreatePosNote = nullptr;
    QAction *actEditPosNote = nullptr;
    QAction *actEditNotesList = nullptr;

    TProfile FProfile;
    TSteel FSteel;
    TFavoritesList FFavorites;
    // False when the favourites file could not be read: it is then kept as it is.
    bool FFavoritesWritable = true;
    // The catalogue that tvSortaments shows; its item nodes refer to it.
    TSortamentCatalogue FSortament;
    // The favourites' column widths that the catalogue's names need; the
    // favourites of the user's own may widen them further.
    std::array<int, 3> FFavoriteWidths{};
};
