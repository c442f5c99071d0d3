/*
 * Builds the version history window: a single list that fills the whole window with no margins,
 * one entry per line that HistoryLines returns, in a fixed-pitch font.
 */
#include "ui/dialogs/HistoryForm.h"

#include "ui/dialogs/HistoryText.h"

#include <QListWidget>
#include <QVBoxLayout>

TfrmHistory *frmHistory = nullptr;

TfrmHistory::TfrmHistory(QWidget *mainWindow)
    : TScreenCentredForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("История изменений"));

    lbHistory = new QListWidget(this);
    lbHistory->setObjectName(QStringLiteral("lbHistory"));
    // With the typewriter hint, a fallback font is also fixed-pitch, so every character keeps one
    // width.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    lbHistory->setFont(font);
    lbHistory->addItems(HistoryLines());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbHistory);
    SetDesignedSize(QSize(781, 568));
}
