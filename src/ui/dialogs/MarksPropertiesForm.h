#pragma once

#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/ReadableSizes.h"

#include <QList>
#include <QStringList>

#include <optional>

class QComboBox;
class QGroupBox;
class TElidedGroupBox;
class QLabel;
class QLineEdit;
class QTreeView;
class TMarkRowsModel;
class TSpecification;

// The drawing number and note of the document and the descriptions and
// notes of its marks. Every edit goes into the document at once.
class TfrmMarksPoperties : public TDialogForm {
    Q_OBJECT

public:
    TfrmMarksPoperties(QWidget *mainWindow, TSpecification *specification);

    // Shows the dialog over the main window; true when a drawing or mark
    // property was edited while it was open.
    bool EditProperties();

protected:
    void FormActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadMarksDescriptions();
    void SetDescriptions(QStringList descriptions);
    // The widest of the list's entries and the marks' descriptions, and the
    // widest of the marks' notes, measured anew, shown whole.
    void MeasureTexts();
    // The description and note columns and the description box show the
    // widest description and note whole, the dialog grown to show them and
    // the name column. Where its screen is too narrow for that, each gives up
    // as little as it can, the widest first: the columns then elide and the
    // box scrolls.
    void ShowWidestTexts();
    void ShowMarksProperties();
    void lvMarksClick();
    void cbMarkDescriptionChange();
    void edMarkNoteKeyUp();
    void btEditClick();
    // The selected rows, in row order.
    QList<int> SelectedRows() const;
    // Writes the text into every selected mark, and shows it in their rows,
    // whole where there is room.
    void WriteSelectedMarks(int column, const QString &text);

    TSpecification *FSpecification;
    TMarkRowsModel *FMarkRows;
    QGroupBox *gbDrawing;
    QLineEdit *edDrawingNumber;
    QLineEdit *edDrawingNote;
    QTreeView *lvMarks;
    TElidedGroupBox *gbMark;
    QComboBox *cbMarkDescription;
    QPushButton *btEdit;
    QLabel *lblMarkNote;
    QLineEdit *edMarkNote;
    // Designed, or as wide as their captions.
    int FDescriptionColumnWidth = 0;
    int FNoteColumnWidth = 0;
    // Of the entries and the marks' descriptions and notes when the dialog
    // was filled, and of every description and note written since.
    std::optional<TWidestText> FWidestDescription;
    std::optional<TWidestText> FWidestNote;
    bool IsDataChange = false;
};

// The one mark properties dialog of the run, made at start.
extern TfrmMarksPoperties *frmMarksPoperties;
