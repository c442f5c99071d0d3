/*
 * Gives tests named access to the widgets, actions, dialogs and timer of an already built main
 * window. Each pointer member is looked up once, in declaration order, while the object is
 * constructed. Most go through part(), which searches the window's descendants by object name and
 * ends the whole test process if a name is missing. The two sheet-list windows are found by type
 * instead and may be null. The window must outlive this object, since only a reference to it is
 * kept.
 */
#pragma once

#include "ui/pages/DrawGrid.h"
#include "ui/pages/FastenersPage.h"
#include "ui/pages/MarksPage.h"
#include "ui/pages/OutputPage.h"
#include "ui/pages/PositionsPage.h"
#include "ui/pages/SettingsPage.h"
#include "ui/sheets/ListMakerForm.h"
#include "ui/sheets/SheetsOutputForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>

// The parts of a main window that tests reach, found by their object names
// (the two sheet-list windows by their types) once the window is made.
class MainWindowParts {
public:
    // Keeps a reference, not a copy; every pointer member below is filled in from this window
    // before the constructor body runs.
    explicit MainWindowParts(QWidget &window)
        : FWindow(window)
    {
    }

    // Finds a descendant of the window by object name and type; findChild searches recursively, so
    // parts nested in pages and tabs are reached, and any QObject can be found, not only widgets.
    template <class T>
    T *part(const char *name) const
    {
        // A child with the right name but another type counts as not found, since findChild
        // matches on both.
        T *found = FWindow.findChild<T *>(QLatin1String(name));
        if (!found) {
            // A missing part aborts rather than returning null, so a renamed widget stops the run
            // at once with its name on stderr instead of crashing later on a null pointer.
            std::fprintf(stderr, "The main window has no part named %s\n", name);
            std::abort();
        }
        return found;
    }

private:
    // Gives the first top-level widget of type T, for windows that are not children of the main
    // window; unlike part(), it returns null when none exists.
    template <class T>
    static T *topLevel()
    {
        // Scans only top-level widgets, in the order QApplication reports them; if several of type
        // T are open, the first one found wins.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<T *>(window))
                return found;
        }
        return nullptr;
    }

    // Must stay declared before the pointer members: members are initialised in declaration order,
    // so moving this reference below them would make part() read an unbound reference.
    QWidget &FWindow;

public:
    // Each const pointer is set once at construction; a part created or destroyed afterwards is
    // not reflected here.
    QTabWidget *const pcMain = part<QTabWidget>("pcMain");
    TPositionsPage *const tsPositions = part<TPositionsPage>("tsPositions");
    TMarksPage *const tsMarks = part<TMarksPage>("tsMarks");
    TFastenersPage *const tsMetizes = part<TFastenersPage>("tsMetizes");
    TOutputPage *const tsSpecification = part<TOutputPage>("tsSpecification");
    TSettingsPage *const tsParameters = part<TSettingsPage>("tsParameters");

    // The four grids share one type, so only their object names tell them apart; swapping two
    // names would hand a test the wrong grid without any error.
    TDrawGrid *const dgPositions = part<TDrawGrid>("dgPositions");
    TDrawGrid *const dgMarks = part<TDrawGrid>("dgMarks");
    TDrawGrid *const dgMarkPositions = part<TDrawGrid>("dgMarkPositions");
    TDrawGrid *const dgMetal = part<TDrawGrid>("dgMetal");
    QTreeView *const lvMetizes = part<QTreeView>("lvMetizes");
    QListWidget *const lbLog = part<QListWidget>("lbLog");

    // These three are looked up as plain QWidget, so a widget of any type with that name satisfies
    // the lookup.
    QWidget *const panMark = part<QWidget>("panMark");
    QWidget *const panResultsBase = part<QWidget>("panResultsBase");
    QWidget *const panRequired = part<QWidget>("panRequired");
    QLabel *const panMarkName = part<QLabel>("panMarkName");
    QLabel *const panEnumText = part<QLabel>("panEnumText");
    QLabel *const panMetizesHeader = part<QLabel>("panMetizesHeader");
    QLabel *const lblSpecWeight1 = part<QLabel>("lblSpecWeight1");
    QLabel *const lblSpecWeldWeight = part<QLabel>("lblSpecWeldWeight");
    QLabel *const lblSpecWeight2 = part<QLabel>("lblSpecWeight2");
    QLabel *const lblSpecWeightMetiz = part<QLabel>("lblSpecWeightMetiz");
    QLabel *const lblMarkWeldWeight = part<QLabel>("lblMarkWeldWeight");
    QLabel *const lblMarkWeight = part<QLabel>("lblMarkWeight");
    QLabel *const lblInternetAccess = part<QLabel>("lblInternetAccess");
    QToolBar *const tbMain = part<QToolBar>("tbMain");
    QToolBar *const tbMarks = part<QToolBar>("tbMarks");

    QLineEdit *const edCommonlWeldRatio = part<QLineEdit>("edCommonlWeldRatio");
    QLineEdit *const edCommonExpenseRatio = part<QLineEdit>("edCommonExpenseRatio");
    QLineEdit *const edHeavierRatio = part<QLineEdit>("edHeavierRatio");
    QComboBox *const cbRoundingType = part<QComboBox>("cbRoundingType");
    QComboBox *const cbMetalSampleType = part<QComboBox>("cbMetalSampleType");
    QCheckBox *const chbConsiderMetizInMark = part<QCheckBox>("chbConsiderMetizInMark");
    QGroupBox *const panNetwork = part<QGroupBox>("panNetwork");
    QCheckBox *const chbProxyUse = part<QCheckBox>("chbProxyUse");
    QComboBox *const cbProxyType = part<QComboBox>("cbProxyType");
    QLineEdit *const edProxyHost = part<QLineEdit>("edProxyHost");
    QLineEdit *const edProxyPort = part<QLineEdit>("edProxyPort");
    QCheckBox *const chbProxyAuth = part<QCheckBox>("chbProxyAuth");
    QLineEdit *const edProxyUser = part<QLineEdit>("edProxyUser");
    QLineEdit *const edProxyPass = part<QLineEdit>("edProxyPass");
    QLineEdit *const edDrawingScale = part<QLineEdit>("edDrawingScale");
    QLineEdit *const edDrawingMainStampHeight = part<QLineEdit>("edDrawingMainStampHeight");
    QComboBox *const cbSheetFormat = part<QComboBox>("cbSheetFormat");
    QComboBox *const cbLanguage = part<QComboBox>("cbLanguage");
    QCheckBox *const chbEnableEmptyRows = part<QCheckBox>("chbEnableEmptyRows");
    QCheckBox *const chbItalicFont = part<QCheckBox>("chbItalicFont");
    QTabWidget *const pcNetParams = part<QTabWidget>("pcNetParams");
    QLineEdit *const edUserLogin = part<QLineEdit>("edUserLogin");
    QLineEdit *const edUserPass = part<QLineEdit>("edUserPass");
    QCheckBox *const chbRememberPass = part<QCheckBox>("chbRememberPass");

    QAction *const actNewFile = part<QAction>("actNewFile");
    QAction *const actOpenFile = part<QAction>("actOpenFile");
    QAction *const actSaveFile = part<QAction>("actSaveFile");
    QAction *const actSaveAsFile = part<QAction>("actSaveAsFile");
    QAction *const actCloseFile = part<QAction>("actCloseFile");
    QAction *const actExit = part<QAction>("actExit");
    QAction *const actRedo = part<QAction>("actRedo");
    QAction *const actUndo = part<QAction>("actUndo");
    QAction *const actTabsSwitch = part<QAction>("actTabsSwitch");
    QAction *const actCut = part<QAction>("actCut");
    QAction *const actCopy = part<QAction>("actCopy");
    QAction *const actPaste = part<QAction>("actPaste");
    QAction *const actCutPositionField = part<QAction>("actCutPositionField");
    QAction *const actCopyPositionField = part<QAction>("actCopyPositionField");
    QAction *const actPastePositionField = part<QAction>("actPastePositionField");
    QAction *const actIsTransparent = part<QAction>("actIsTransparent");
    QAction *const actTopOfAllWindows = part<QAction>("actTopOfAllWindows");
    QAction *const actAddNewPosition = part<QAction>("actAddNewPosition");
    QAction *const actAddFewNewPosition = part<QAction>("actAddFewNewPosition");
    QAction *const actDeletePosition = part<QAction>("actDeletePosition");
    QAction *const actPosSetRealArea = part<QAction>("actPosSetRealArea");
    QAction *const actAddNewMark = part<QAction>("actAddNewMark");
    QAction *const actMarkDelete = part<QAction>("actMarkDelete");
    QAction *const actMarkAddPositions = part<QAction>("actMarkAddPositions");
    QAction *const actMarkDeletePosition = part<QAction>("actMarkDeletePosition");
    QAction *const actEnumeration = part<QAction>("actEnumeration");
    QAction *const actPseudoMarkCount = part<QAction>("actPseudoMarkCount");
    QAction *const actEmptyPositions = part<QAction>("actEmptyPositions");
    QAction *const actMarkMarkAsHidden = part<QAction>("actMarkMarkAsHidden");
    QAction *const actForcedUnrounded = part<QAction>("actForcedUnrounded");
    QAction *const actMarkWeldPresense = part<QAction>("actMarkWeldPresense");
    QAction *const actDrawSpecification = part<QAction>("actDrawSpecification");
    QAction *const actDrawSpecificationHTML = part<QAction>("actDrawSpecificationHTML");
    QAction *const actRounding = part<QAction>("actRounding");
    QAction *const actMetalSampleTypeChange = part<QAction>("actMetalSampleTypeChange");
    QAction *const actWANModeSwitcher = part<QAction>("actWANModeSwitcher");
    QAction *const actProxy = part<QAction>("actProxy");
    QAction *const actRememberPass = part<QAction>("actRememberPass");
    QAction *const actMarksProperties = part<QAction>("actMarksProperties");
    QAction *const actShowSheetsOutputForm = part<QAction>("actShowSheetsOutputForm");
    QAction *const actManual = part<QAction>("actManual");
    QAction *const actFeedBack = part<QAction>("actFeedBack");
    QAction *const actGoToWeb = part<QAction>("actGoToWeb");
    QAction *const actChangeHistory = part<QAction>("actChangeHistory");
    QAction *const actAbout = part<QAction>("actAbout");

    // The file dialogs and the timer must be descendants of the window, or construction aborts,
    // even though they are not shown as part of it.
    QFileDialog *const OpenDialog = part<QFileDialog>("OpenDialog");
    QFileDialog *const SaveDialog = part<QFileDialog>("SaveDialog");
    QTimer *const Timer1 = part<QTimer>("Timer1");
    // Found by type alone with no name; findChild returns null if there is no such child, and
    // nothing aborts, so tests must check it.
    TfrmSheetsOutput *const frmSheetsOutput = FWindow.findChild<TfrmSheetsOutput *>();
    // A window of its own.
    TfrmListMaker *const frmListMaker = topLevel<TfrmListMaker>();
};
