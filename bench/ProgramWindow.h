#pragma once

#include "BenchFigures.h"
#include "DocumentGenerator.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "support/TempXdg.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/main/MainForm.h"
#include "ui/main/ProgramStart.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarkPositionsModel.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <pugixml.hpp>

#include <functional>
#include <memory>

// The program as the window bench starts it, and its main window driven as a
// user drives it: keys into the grids, the commands, the position
// properties dialog.
namespace bench {

// What is queued for the window is done: events, timers due, painting. A
// view whose rows changed lays them out on a timer and paints them only on
// the pass after that.
inline void Settle()
{
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Counts the paintings of a widget.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return QObject::eventFilter(watched, event);
    }
};

// The generated document of that many positions, calculated and saved.
inline void SaveGeneratedDocument(int positions, const QString &path)
{
    TSpecification document(std::make_unique<pugi::xml_document>());
    document.Clear();
    TDocumentGenerator(positions).Fill(document);
    document.Calculate(TCalculationOptions());
    Expect(document.SaveToFile(path), QStringLiteral("the document was not saved"));
}

// Fresh per-user folders with a settings file (no first-start box), the
// built program's folder with its Data, and the generated document saved.
class TFolders {
public:
    explicit TFolders(int positions, const QString &documentPath)
    {
        ResetSettings();
        InitFolders(QFileInfo(QStringLiteral(PROGRAM_FILE)).absolutePath());
        QDir().mkpath(UserDataFolder);
        QFile params(UserDataFolder + QStringLiteral("/Params.ini"));
        Expect(params.open(QIODevice::WriteOnly), QStringLiteral("no settings file"));
        params.close();
        Expect(FDocuments.isValid(), QStringLiteral("no temporary folder"));
        Path = documentPath;
        if (Path.isEmpty()) {
            Path = FDocuments.filePath(QStringLiteral("bench.tvk"));
            SaveGeneratedDocument(positions, Path);
        }
    }

    QString Path;

private:
    TempXdg FXdg;
    QTemporaryDir FDocuments;
};

inline QStringList ProgramArguments(const QString &document = QString())
{
    QStringList arguments{QStringLiteral(PROGRAM_FILE)};
    if (!document.isEmpty())
        arguments << document;
    return arguments;
}

// What a document computes, to see that the window shows what the model gives.
inline QString Outcome(const TSpecification &document)
{
    return QStringList{QString::number(document.GlobalPositionsCount()), QString::number(document.Marks_GetCount()),
                       QString::number(document.Metal_GetCount()), QString::number(document.Metiz_GetCount()),
                       FloatToStrDot(document.CommonWeight()), FloatToStrDot(document.CommonWeldWeight()),
                       FloatToStrDot(document.CommonMetalWeight()), FloatToStrDot(document.CommonMetizWeight())}
        .join(QLatin1Char(' '));
}

// The program with the document open, its window active and the positions
// page shown. The once-a-second tick is stopped before it can run, so that
// the bench alone counts the ticks towards an autosave, however long the
// start took (under callgrind, seconds).
class TOpenWindow {
public:
    explicit TOpenWindow(const QString &document)
        : FProgram(std::make_unique<TProgram>(ProgramArguments(document), QStringLiteral(PROGRAM_FILE))),
          Window(FProgram->MainWindow()),
          Pages(Window.findChild<QTabWidget *>(QStringLiteral("pcMain"))),
          PositionsPage(Window.findChild<QWidget *>(QStringLiteral("tsPositions"))),
          MarksPage(Window.findChild<QWidget *>(QStringLiteral("tsMarks"))),
          Grid(Window.findChild<TDrawGrid *>(QStringLiteral("dgPositions"))),
          MarksGrid(Window.findChild<TDrawGrid *>(QStringLiteral("dgMarks"))),
          MarkPositionsGrid(Window.findChild<TDrawGrid *>(QStringLiteral("dgMarkPositions"))),
          Undo(Window.findChild<QAction *>(QStringLiteral("actUndo"))),
          Redo(Window.findChild<QAction *>(QStringLiteral("actRedo"))),
          Copy(Window.findChild<QAction *>(QStringLiteral("actCopy"))),
          Paste(Window.findChild<QAction *>(QStringLiteral("actPaste"))), Painted(Grid->viewport())
    {
        Expect(Pages && PositionsPage && MarksPage && Grid && MarksGrid && MarkPositionsGrid && Undo && Redo && Copy
                   && Paste && frmProfile,
               QStringLiteral("a part of the window is missing"));
        Window.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        Settle();
        Activate();
        ShowPositions();
    }

    // The window active again, as after a dialog, so that keys reach it.
    void Activate()
    {
        Window.activateWindow();
        Expect(QTest::qWaitForWindowActive(&Window), QStringLiteral("the window did not become active"));
    }

    TSpecification &Document() const { return *Window.Specification(); }

    void ShowPositions()
    {
        Pages->setCurrentWidget(PositionsPage);
        Settle();
    }

    // That cell of the positions grid current, the focus there, and the
    // commands' states as they are for it.
    void GoToPosition(int col, int row)
    {
        Grid->setFocus();
        Grid->SetCurrentCell(col, row);
        Window.UpdateActions();
        Settle();
    }

    // The length cell of the position in that row, or of the next part
    // with a length (fasteners have none), current, the focus there.
    void GoToLength(int row)
    {
        while (IsPieceItem(Document().GetGlobalPosition(row)))
            row = row % Document().GlobalPositionsCount() + 1;
        GoToPosition(LengthCol, row);
    }

    // The row of a part of a catalogue section (neither a fastener nor
    // bent) from that row on.
    int CatalogueSectionRow(int row) const
    {
        const auto plain = [](const TPosition *p) { return !IsPieceItem(p) && !p->Profile.IsCurved; };
        while (!plain(Document().GetGlobalPosition(row)))
            row = row % Document().GlobalPositionsCount() + 1;
        return row;
    }

    // The keys of a text typed into the current cell of the grid, which
    // opens its editor.
    void TypeIntoCell(TDrawGrid *grid, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        Expect(grid->EditorMode(), QStringLiteral("typing did not open the editor"));
    }

    void TypeLength(double length) { TypeIntoCell(Grid, FloatToStrBlank(length)); }

    PPosition CurrentPosition() const { return Document().GetGlobalPosition(Grid->Row()); }

    // The marks page with the first count of a mark position of the mark
    // in the middle current, the focus there.
    void GoToMarkPositionCount()
    {
        Activate();
        Pages->setCurrentWidget(MarksPage);
        Settle();
        int row = Document().Marks_GetCount() / 2;
        while (Document().Marks_GetMarkByIndex(row)->PositionsCount() == 0)
            row = row % Document().Marks_GetCount() + 1;
        MarksGrid->setFocus();
        MarksGrid->SetCurrentCell(0, row);
        Settle();
        MarkPositionsGrid->setFocus();
        MarkPositionsGrid->SetCurrentCell(TMarkPositionsModel::CountTCol, 1);
        Settle();
    }

    // Once the position properties dialog that the next step opens is
    // shown: that steel grade typed and then the click (click), which gets
    // the Apply button.
    void WhenPropertiesShown(const QString &steel, std::function<void(QPushButton *)> click)
    {
        QTimer::singleShot(0, frmProfile, [steel, click] {
            Expect(QTest::qWaitForWindowActive(frmProfile), QStringLiteral("the properties dialog was not shown"));
            auto *steelName = frmProfile->findChild<QLineEdit *>(QStringLiteral("edSteelName"));
            auto *apply = frmProfile->findChild<QPushButton *>(QStringLiteral("btApply"));
            Expect(steelName && apply, QStringLiteral("a part of the properties dialog is missing"));
            steelName->setText(steel);
            Expect(apply->isEnabled(), QStringLiteral("the properties cannot be applied"));
            click(apply);
        });
    }

private:
    std::unique_ptr<TProgram> FProgram;

public:
    TfrmMain &Window;
    QTabWidget *Pages;
    QWidget *PositionsPage;
    QWidget *MarksPage;
    TDrawGrid *Grid;
    TDrawGrid *MarksGrid;
    TDrawGrid *MarkPositionsGrid;
    QAction *Undo;
    QAction *Redo;
    QAction *Copy;
    QAction *Paste;
    TPaintCounter Painted;
};

// The first start of a process loads what every later one finds loaded
// (fonts, styles, plugins): it is neither timed nor counted.
inline void WarmUp()
{
    const TProgram program(ProgramArguments(), QStringLiteral(PROGRAM_FILE));
    Settle();
}

}  // namespace bench
