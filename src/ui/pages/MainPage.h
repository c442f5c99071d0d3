#pragma once

#include "model/DocumentChange.h"

#include <QKeySequence>
#include <QWidget>

class QAction;
class QTabWidget;
class TDocumentState;
class TSpecification;

// A page of the main window's page control, over the window's one document.
// The page's controls go into its inner panel. A page changes the document
// only through its commands and grids, and hands every change to the window,
// which ends it (Edited: the document is modified; Recalculated: what the
// file does not keep) and tells every page what it changed.
class TMainPage : public QWidget {
    Q_OBJECT

public:
    // The window adds the page to its pages as a tab.
    TMainPage(QTabWidget *pages, const char *name, const char *panelName, TSpecification &document,
              const TDocumentState &state);

    QWidget *Panel() const { return FPanel; }
    // The window's layout of a page: no margin of its own, the panel's five pixels.
    virtual void AdjustLayout();
    // This page becomes the shown one.
    void ShowPage();

signals:
    void Edited(const TDocumentChange &change);
    void Recalculated(const TDocumentChange &change);

protected:
    TSpecification &Document() const { return FDocument; }
    const TDocumentState &State() const { return FState; }
    QTabWidget *Pages() const { return FPages; }
    // An action of the page that works from its shortcut on every page: the
    // window holds it too.
    QAction *AddAction(const char *name, const QString &caption, const QString &hint,
                       const QKeySequence &shortcut = QKeySequence());
    // The focused grid's tag, or -1 or 0 (FocusedGridTag).
    int FocusedTag() const;

private:
    QTabWidget *FPages;
    QWidget *FPanel;
    TSpecification &FDocument;
    const TDocumentState &FState;
};
