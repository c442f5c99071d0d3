#pragma once

#include "ui/dialogs/DialogForm.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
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
    // The description column shows every entry of the list and every
    // description of the marks shown whole; the list scrolls sideways for
    // descriptions longer than the entries.
    void FitDescriptionColumn();
    void ShowMarksProperties();
    void lvMarksClick();
    void cbMarkDescriptionChange();
    void edMarkNoteKeyUp();
    void btEditClick();
    QList<QTreeWidgetItem *> SelectedRows() const;
    // Writes the text into every selected mark and into the row's column.
    void WriteSelectedMarks(int column, const QString &text);

    TSpecification *FSpecification;
    QGroupBox *gbDrawing;
    QLineEdit *edDrawingNumber;
    QLineEdit *edDrawingNote;
    QTreeWidget *lvMarks;
    QGroupBox *gbMark;
    QComboBox *cbMarkDescription;
    QPushButton *btEdit;
    QLabel *lblMarkNote;
    QLineEdit *edMarkNote;
    int FDescriptionColumnWidth = 0;  // designed, or as wide as its caption
    bool IsDataChange = false;
};

// The one mark properties dialog of the run, made at start.
extern TfrmMarksPoperties *frmMarksPoperties;
