/*
 * Creates a page as a child of the page control, with a vertical layout that holds the page's
 * inner panel. Subclasses get helpers to show the page, to register actions with the whole window
 * and to ask which grid has focus.
 */
#include "ui/pages/MainPage.h"

#include "ui/pages/DocumentState.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PageActions.h"

#include <QAction>
#include <QTabWidget>
#include <QVBoxLayout>

TMainPage::TMainPage(QTabWidget *pages, const char *name, const char *panelName, TSpecification &document,
                     const TDocumentState &state)
    : QWidget(pages), FPages(pages), FDocument(document), FState(state)
{
    setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(this);
    FPanel = new QWidget(this);
    FPanel->setObjectName(QLatin1String(panelName));
    layout->addWidget(FPanel);
}

void TMainPage::AdjustLayout()
{
    layout()->setContentsMargins(0, 0, 0, 0);
    FPanel->setContentsMargins(5, 5, 5, 5);
}

void TMainPage::ShowPage()
{
    FPages->setCurrentWidget(this);
}

QAction *TMainPage::AddAction(const char *name, const QString &caption, const QString &hint,
                              const QKeySequence &shortcut)
{
    QAction *action = makeAction(this, name, caption, hint, shortcut);
    // Adding the action to the top-level window lets its shortcut fire while another page is
    // shown.
    window()->addAction(action);
    return action;
}

int TMainPage::FocusedTag() const
{
    // Passes whether a file is open, so the result is -1 while no document is open.
    return FocusedGridTag(FPages, FState.FileOpened());
}
