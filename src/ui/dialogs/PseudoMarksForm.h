#pragma once

#include "ui/dialogs/DialogForm.h"

#include <QStringList>

#include <optional>

class QSpinBox;
class QTableWidget;

// The pseudo-marks of one mark: the sub-marks it is shipped as («Б1-1»,
// «Б1-2», ...), each with its own count.
class TfrmPseudoMarks : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmPseudoMarks(QWidget *mainWindow);

    // Edits the counts, given and returned joined by "|" (the empty text for
    // no pseudo-marks); nothing when cancelled.
    std::optional<QString> EditPseudoMarks(const QString &AMarkName, const QString &APseudoMarksCountList);

private:
    void LoadPseudoMarkList(const QString &countList);
    void sePseudoMarksCountChange();
    // Shows the names and counts of the entries.
    void RefreshGrid();
    QString dgPseudoMarksGetEditText(int row) const;
    void dgPseudoMarksSetEditText(int row, const QString &text);

    static constexpr int MaxPseudoMarks = 50;

    QSpinBox *sePseudoMarksCount;
    QTableWidget *dgPseudoMarks;
    QAction *actApply;
    QAction *actCancel;
    QString FMarkName;
    QStringList FPseudoMarkList;  // always 50 entries: the counts as texts
};

// The one pseudo-marks dialog of the run, made at start.
extern TfrmPseudoMarks *frmPseudoMarks;
