// The main window at scale, driven offscreen as a user drives it, for
// documents of 1,000 and 10,000 positions (bench/DocumentGenerator.h): the
// program started empty and with the document to a ready window, beside the
// model's load alone; a length typed into the positions grid and committed
// with Enter until the grid is repainted, once merged into the last undo
// step and once keeping its own; undo and redo; switching from the
// positions page to the marks page; how long the autosave holds the window;
// the memory after 100 and after all kept edits; a position deleted with the
// Delete key, another steel grade applied in the position properties dialog,
// a copied position pasted 50 times in a row (one undo step), and the undo
// of each of these and of a typed mark position count. Each size runs in
// processes of its own; instruction counts come from callgrind runs of one
// step each.
//
//   window_bench                     1,000 and 10,000 positions, the tables and the targets
//   window_bench 2000 5000           other sizes
//   window_bench --processes 5       each size in five processes (default 3)
//   window_bench --once              one run of each step instead of medians
//   window_bench --kept-edits 100    fewer kept edits for the memory figures (default 1,000)
//   window_bench --no-instructions   no callgrind runs
//   window_bench --size 2000         one size in this process: its line of figures
//   window_bench --size 2000 --step edit_kept
//                                    that step once, on one thread, for callgrind:
//       valgrind --tool=callgrind --toggle-collect='*StepEditKept(*' window_bench --size 2000 --step edit_kept
//   window_bench --smoke             1,000 positions, each step once: checks what the window shows, not times

#include "BenchFigures.h"
#include "MachineLoad.h"
#include "ProgramWindow.h"

#include "platform/ProcessorLoad.h"
#include "support/FixedClock.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QThreadPool>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace bench;

// ---- Figures of one size ----

struct TFigures {
    double Positions = 0;
    double Marks = 0;
    double StartMs = 0;       // the program started without a document, to a painted window
    double LoadMs = 0;        // the model's load of the file alone
    double OpenMs = 0;        // the program started with the document, to a painted window
    double EditMergedMs = 0;  // Enter after a typed length, to the repainted grid
    double EditKeptMs = 0;
    double UndoMs = 0;  // of a typed length
    double RedoMs = 0;
    double PageSwitchMs = 0;  // positions page to marks page, painted
    double AutosaveMs = 0;    // the autosave tick that takes the copy
    double KeptEditKb = 0;    // memory per kept one-field edit
    double PeakAfter100Mb = 0;
    double PeakAfterAllMb = 0;
    double DeleteMs = 0;  // the Delete key on a position, to the repainted grid
    double UndoDeleteMs = 0;
    double ApplyMs = 0;  // the click on Apply in the position properties dialog, to the repainted grid
    double UndoApplyMs = 0;
    double PasteMs = 0;      // one paste of a copied position, of 50 in a row
    double UndoPasteMs = 0;  // the 50 pasted positions taken back
    double UndoMarkPositionsMs = 0;  // of a typed mark position count
};

constexpr TField<TFigures> Fields[] = {
    {"positions", &TFigures::Positions},
    {"marks", &TFigures::Marks},
    {"start", &TFigures::StartMs},
    {"load", &TFigures::LoadMs},
    {"open", &TFigures::OpenMs},
    {"edit_merged", &TFigures::EditMergedMs},
    {"edit_kept", &TFigures::EditKeptMs},
    {"undo", &TFigures::UndoMs},
    {"redo", &TFigures::RedoMs},
    {"page_switch", &TFigures::PageSwitchMs},
    {"autosave", &TFigures::AutosaveMs},
    {"kept_edit_kb", &TFigures::KeptEditKb},
    {"peak_100_mb", &TFigures::PeakAfter100Mb},
    {"peak_all_mb", &TFigures::PeakAfterAllMb},
    {"delete", &TFigures::DeleteMs},
    {"undo_delete", &TFigures::UndoDeleteMs},
    {"apply", &TFigures::ApplyMs},
    {"undo_apply", &TFigures::UndoApplyMs},
    {"paste", &TFigures::PasteMs},
    {"undo_paste", &TFigures::UndoPasteMs},
    {"undo_mark_positions", &TFigures::UndoMarkPositionsMs},
};

// The steps one at a time, as --step names them and callgrind counts them:
// counting is on while the step's function (Step...) runs. The Apply step
// waits in the dialog it opens: its counts start again from nothing at the
// click on Apply, so that what is counted is what is timed.
struct TStep {
    const char *Name;
    const char *Function;
    double TFigures::*Time;
    const char *CountedFrom = nullptr;  // the function on whose entering the counts are zeroed
};

constexpr TStep Steps[] = {
    {"start", "StepStart", &TFigures::StartMs},
    {"load", "StepLoad", &TFigures::LoadMs},
    {"open", "StepOpen", &TFigures::OpenMs},
    {"edit_merged", "StepEditMerged", &TFigures::EditMergedMs},
    {"edit_kept", "StepEditKept", &TFigures::EditKeptMs},
    {"undo", "StepUndo", &TFigures::UndoMs},
    {"redo", "StepRedo", &TFigures::RedoMs},
    {"page_switch", "StepPageSwitch", &TFigures::PageSwitchMs},
    {"autosave", "StepAutosave", &TFigures::AutosaveMs},
    {"delete", "StepDelete", &TFigures::DeleteMs},
    {"undo_delete", "StepUndoDelete", &TFigures::UndoDeleteMs},
    {"apply", "StepApply", &TFigures::ApplyMs, "StepApplyClick"},
    {"undo_apply", "StepUndoApply", &TFigures::UndoApplyMs},
    {"paste", "StepPaste", &TFigures::PasteMs},
    {"undo_paste", "StepUndoPaste", &TFigures::UndoPasteMs},
    {"undo_mark_positions", "StepUndoMarkPositions", &TFigures::UndoMarkPositionsMs},
};

constexpr int AutosaveIntervalTicks = 600;
constexpr int PastesInARow = 50;
// The two steel grades that the Apply step gives a position in turn.
const QString AppliedSteels[] = {QStringLiteral("C345"), QStringLiteral("C390")};

// ---- The steps, each a function of its own for callgrind ----
// Built without sibling calls (bench/CMakeLists.txt): a step's last call
// made as a jump would run after callgrind saw the step end.

[[gnu::noipa]] std::unique_ptr<TProgram> StepStart()
{
    auto program = std::make_unique<TProgram>(ProgramArguments(), QStringLiteral(PROGRAM_FILE));
    Settle();
    return program;
}

[[gnu::noipa]] std::unique_ptr<TProgram> StepOpen(const QString &path)
{
    auto program = std::make_unique<TProgram>(ProgramArguments(path), QStringLiteral(PROGRAM_FILE));
    // The document opens once the window is on the screen; a start that
    // never opens it is reported by the check after the step.
    const QDeadlineTimer deadline(30000);
    while (!program->MainWindow().DocumentState().FileOpened() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    Settle();
    return program;
}

[[gnu::noipa]] void StepLoad(TSpecification &document, const QString &path)
{
    document.LoadFromFile(path, TCalculationOptions());
}

void CommitEdit()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
}

// A command run, its window's work done.
void Run(QAction *command)
{
    command->trigger();
    Settle();
}

[[gnu::noipa]] void StepEditMerged()
{
    CommitEdit();
}

[[gnu::noipa]] void StepEditKept()
{
    CommitEdit();
}

[[gnu::noipa]] void StepUndo(QAction *undo)
{
    Run(undo);
}

[[gnu::noipa]] void StepRedo(QAction *redo)
{
    Run(redo);
}

[[gnu::noipa]] void StepPageSwitch(QTabWidget *pages, QWidget *page)
{
    pages->setCurrentWidget(page);
    Settle();
}

[[gnu::noipa]] void StepAutosave(TfrmMain &window)
{
    window.AutoSaveTick();
}

void DeleteKey(TDrawGrid *grid)
{
    QTest::keyClick(grid, Qt::Key_Delete);
    Settle();
}

[[gnu::noipa]] void StepDelete(TDrawGrid *grid)
{
    DeleteKey(grid);
}

[[gnu::noipa]] void StepUndoDelete(QAction *undo)
{
    Run(undo);
}

// Enter on the current cell of the positions grid opens the position
// properties dialog, whose Apply ends the step.
[[gnu::noipa]] void StepApply(TDrawGrid *grid)
{
    QTest::keyClick(grid, Qt::Key_Return);
    Settle();
}

[[gnu::noipa]] void StepApplyClick(QPushButton *apply, QElapsedTimer &sinceClick)
{
    sinceClick.start();
    apply->click();
}

[[gnu::noipa]] void StepUndoApply(QAction *undo)
{
    Run(undo);
}

[[gnu::noipa]] void StepPaste(QAction *paste)
{
    Run(paste);
}

[[gnu::noipa]] void StepUndoPaste(QAction *undo)
{
    Run(undo);
}

[[gnu::noipa]] void StepUndoMarkPositions(QAction *undo)
{
    Run(undo);
}

// ---- One size ----

class TSizeRun {
public:
    TSizeRun(int positions, const QString &documentPath, const TRunPlan &plan, bool smoke)
        : FFolders(positions, documentPath), FPlan(plan), FSmoke(smoke)
    {
    }

    // Every step, timed, and the memory figures.
    TFigures Measure(int keptEdits)
    {
        TFigures figures;
        WarmUp();
        figures.StartMs = MedianMs(FPlan, [&] { FProgram = StepStart(); }, [&] { CheckStarted(); });
        figures.OpenMs = MedianMs(FPlan, [&] { FProgram = StepOpen(FFolders.Path); }, [&] { CheckOpened(); });
        figures.LoadMs = MedianMs(FPlan, [&] {
            TSpecification document(std::make_unique<pugi::xml_document>());
            StepLoad(document, FFolders.Path);
        });

        TOpenWindow window(FFolders.Path);
        figures.Positions = window.Document().GlobalPositionsCount();
        figures.Marks = window.Document().Marks_GetCount();
        MeasureEdits(window, figures);
        MeasureKeptEdits(window, keptEdits, figures);
        CheckShowsDocument(window);
        // After the memory figures, which these would raise.
        MeasureListSteps(window, figures);
        MeasureApply(window, figures);
        MeasureUndoMarkPositions(window, figures);
        CheckShowsDocument(window);
        return figures;
    }

    // One step once, after what it needs, on one thread: for callgrind.
    // Every step comes after one of its kind that is not counted.
    void RunStep(const QString &name)
    {
        if (name == QLatin1String("start") || name == QLatin1String("open")) {
            WarmUp();
            if (name == QLatin1String("start"))
                StepStart();
            else
                StepOpen(FFolders.Path);
            return;
        }
        if (name == QLatin1String("load")) {
            TSpecification document(std::make_unique<pugi::xml_document>());
            StepLoad(document, FFolders.Path);
            return;
        }
        TOpenWindow window(FFolders.Path);
        window.GoToLength(window.Document().GlobalPositionsCount() / 2);
        const double length = window.CurrentPosition()->Length;
        KeptEdit(window, length + 1);
        if (name == QLatin1String("edit_merged")) {
            window.TypeLength(length + 2);
            CommitEdit();
            window.TypeLength(length + 3);
            StepEditMerged();
        } else if (name == QLatin1String("edit_kept")) {
            KeptEdit(window, length + 2);
            FClock.advance(1000);
            window.TypeLength(length + 3);
            StepEditKept();
        } else if (name == QLatin1String("undo")) {
            KeptEdit(window, length + 2);
            Run(window.Undo);
            StepUndo(window.Undo);
        } else if (name == QLatin1String("redo")) {
            Run(window.Undo);
            Run(window.Redo);
            Run(window.Undo);
            StepRedo(window.Redo);
        } else if (name == QLatin1String("page_switch")) {
            SwitchPagesOnce(window);
            StepPageSwitch(window.Pages, window.MarksPage);
        } else if (name == QLatin1String("autosave")) {
            TickToAutosave(window);
            window.Window.AutoSaveTick();
            AwaitAutosave(window);
            TickToAutosave(window);
            StepAutosave(window.Window);
            AwaitAutosave(window);
        } else if (name == QLatin1String("delete")) {
            const QString deleted = DeletedName(window);
            DeletePosition(window, deleted);
            Run(window.Undo);
            FClock.advance(1000);
            GoToName(window, deleted);
            StepDelete(window.Grid);
        } else if (name == QLatin1String("undo_delete")) {
            const QString deleted = DeletedName(window);
            DeletePosition(window, deleted);
            Run(window.Undo);
            DeletePosition(window, deleted);
            StepUndoDelete(window.Undo);
        } else if (name == QLatin1String("apply")) {
            const int row = window.CatalogueSectionRow(window.Document().GlobalPositionsCount() / 2 + 1);
            ApplySteel(window, row, AppliedSteels[0]);
            FClock.advance(1000);
            window.GoToPosition(SteelCol, row);
            QElapsedTimer sinceClick;
            window.WhenPropertiesShown(AppliedSteels[1], [&](QPushButton *apply) { StepApplyClick(apply, sinceClick); });
            StepApply(window.Grid);
        } else if (name == QLatin1String("undo_apply")) {
            const int row = window.CatalogueSectionRow(window.Document().GlobalPositionsCount() / 2 + 1);
            ApplySteel(window, row, AppliedSteels[0]);
            Run(window.Undo);
            ApplySteel(window, row, AppliedSteels[1]);
            StepUndoApply(window.Undo);
        } else if (name == QLatin1String("paste")) {
            CopyPosition(window);
            Run(window.Paste);
            StepPaste(window.Paste);
        } else if (name == QLatin1String("undo_paste")) {
            CopyPosition(window);
            for (int paste = 0; paste < PastesInARow; ++paste)
                Run(window.Paste);
            Run(window.Undo);
            Run(window.Redo);
            StepUndoPaste(window.Undo);
        } else if (name == QLatin1String("undo_mark_positions")) {
            window.GoToMarkPositionCount();
            TypeMarkPositionCount(window, 3);
            Run(window.Undo);
            TypeMarkPositionCount(window, 4);
            StepUndoMarkPositions(window.Undo);
        } else {
            Fail(QStringLiteral("no step named %1").arg(name));
        }
    }

private:
    // Typed lengths, merged and kept, their undo and redo, the page switch
    // and the autosave.
    void MeasureEdits(TOpenWindow &window, TFigures &figures)
    {
        window.GoToLength(window.Document().GlobalPositionsCount() / 2);
        const double length = window.CurrentPosition()->Length;

        // Quick edits merge into the step of the first; each run types the
        // other of two lengths.
        KeptEdit(window, length + 1);
        FStepsBefore = window.Document().RedoUndo_Count();
        FPaintedBefore = window.Painted.Count;
        double typed = length + 1;
        const auto typeNext = [&] {
            typed = typed == length ? length + 1 : length;
            window.TypeLength(typed);
            NoteCalculations(window);
        };
        figures.EditMergedMs = MedianMs(
            EditPlan(), [&] { StepEditMerged(); }, [&] { CheckEdit(window, typed, 0); }, typeNext);
        figures.EditKeptMs = MedianMs(
            EditPlan(), [&] { StepEditKept(); }, [&] { CheckEdit(window, typed, 1); },
            [&] {
                FClock.advance(1000);
                typeNext();
            });

        const double edited = window.CurrentPosition()->Length;
        const int current = window.Document().RedoUndo_CurrentIndex();
        figures.UndoMs = MedianMs(
            EditPlan(), [&] { StepUndo(window.Undo); },
            [&] {
                Expect(window.Document().RedoUndo_CurrentIndex() == current - 1 && window.CurrentPosition()->Length != edited,
                       QStringLiteral("undo did not go back a step"));
                CheckCalculatedOnce(window);
                Run(window.Redo);
            },
            [&] { NoteCalculations(window); });
        figures.RedoMs = MedianMs(
            EditPlan(), [&] { StepRedo(window.Redo); },
            [&] {
                Expect(window.Document().RedoUndo_CurrentIndex() == current && window.CurrentPosition()->Length == edited,
                       QStringLiteral("redo did not give the edit back"));
                CheckCalculatedOnce(window);
            },
            [&] {
                Run(window.Undo);
                NoteCalculations(window);
            });
        CheckShowsDocument(window);

        figures.PageSwitchMs = MedianMs(EditPlan(), [&] { StepPageSwitch(window.Pages, window.MarksPage); }, [&] {
            Expect(window.Pages->currentWidget() == window.MarksPage, QStringLiteral("the marks page is not shown"));
            window.ShowPositions();
        });

        figures.AutosaveMs = MedianMs(FPlan, [&] { StepAutosave(window.Window); }, [&] { AwaitAutosave(window); },
                                      [&] { TickToAutosave(window); });
    }

    // Delete and its undo, the 50 pastes and their undo.
    void MeasureListSteps(TOpenWindow &window, TFigures &figures)
    {
        window.ShowPositions();
        const QString deleted = DeletedName(window);
        const int positions = window.Document().GlobalPositionsCount();
        const auto checkDeleted = [&] {
            Expect(!window.Document().GlobalPositionExists(deleted)
                       && window.Document().GlobalPositionsCount() == positions - 1,
                   QStringLiteral("Delete did not delete the position"));
            CheckCalculatedOnce(window);
            CheckRepainted(window);
            CheckShowsDocument(window);
        };
        const auto checkBack = [&] {
            Expect(window.Document().GlobalPositionExists(deleted) && window.Document().GlobalPositionsCount() == positions,
                   QStringLiteral("undo did not give the deleted position back"));
            CheckCalculatedOnce(window);
            CheckRepainted(window);
            CheckShowsDocument(window);
        };
        figures.DeleteMs = MedianMs(
            EditPlan(), [&] { StepDelete(window.Grid); },
            [&] {
                checkDeleted();
                Run(window.Undo);
            },
            [&] {
                FClock.advance(1000);
                GoToName(window, deleted);
                NoteCalculations(window);
            });
        figures.UndoDeleteMs = MedianMs(EditPlan(), [&] { StepUndoDelete(window.Undo); }, checkBack, [&] {
            DeletePosition(window, deleted);
            NoteCalculations(window);
        });

        CopyPosition(window);
        const int step = window.Document().RedoUndo_CurrentIndex();
        const TRunPlan pastes{PastesInARow, 0, PastesInARow};
        figures.PasteMs = MedianMs(
            pastes, [&] { StepPaste(window.Paste); },
            [&] {
                CheckCalculatedOnce(window);
                CheckRepainted(window);
                CheckShowsDocument(window);
            },
            [&] { NoteCalculations(window); });
        Expect(window.Document().GlobalPositionsCount() == positions + PastesInARow
                   && window.Document().RedoUndo_CurrentIndex() == step + 1,
               QStringLiteral("the pastes did not make one undo step of %1 positions").arg(PastesInARow));
        figures.UndoPasteMs = MedianMs(
            EditPlan(), [&] { StepUndoPaste(window.Undo); },
            [&] {
                Expect(window.Document().GlobalPositionsCount() == positions,
                       QStringLiteral("undo did not take the pasted positions back"));
                CheckCalculatedOnce(window);
                CheckRepainted(window);
                CheckShowsDocument(window);
                Run(window.Redo);
            },
            [&] { NoteCalculations(window); });
        Run(window.Undo);
    }

    // Another steel grade applied to a part, and the undo of that.
    void MeasureApply(TOpenWindow &window, TFigures &figures)
    {
        window.ShowPositions();
        const int row = window.CatalogueSectionRow(window.Document().GlobalPositionsCount() / 2 + 1);
        const QString name = window.Document().GetGlobalPosition(row)->Name;
        int turn = 0;
        const auto checkSteel = [&](const QString &steel) {
            Expect(window.Document().FindGlobalPosition(name)->Profile.Usual.Steel.Name == steel,
                   QStringLiteral("the position does not have the steel grade %1").arg(steel));
            CheckCalculatedOnce(window);
            CheckRepainted(window);
            CheckShowsDocument(window);
        };
        figures.ApplyMs = MedianOfMs(
            EditPlan(),
            [&] {
                QElapsedTimer sinceClick;
                window.WhenPropertiesShown(AppliedSteels[turn % 2],
                                           [&](QPushButton *apply) { StepApplyClick(apply, sinceClick); });
                StepApply(window.Grid);
                return MsSince(sinceClick);
            },
            [&] { checkSteel(AppliedSteels[turn++ % 2]); },
            [&] {
                FClock.advance(1000);
                window.GoToPosition(SteelCol, row);
                NoteCalculations(window);
            });
        QString before;
        figures.UndoApplyMs = MedianMs(
            EditPlan(), [&] { StepUndoApply(window.Undo); }, [&] { checkSteel(before); },
            [&] {
                before = window.Document().FindGlobalPosition(name)->Profile.Usual.Steel.Name;
                ApplySteel(window, row, AppliedSteels[turn++ % 2]);
                NoteCalculations(window);
            });
    }

    void MeasureUndoMarkPositions(TOpenWindow &window, TFigures &figures)
    {
        window.GoToMarkPositionCount();
        qint32 before = 0;
        figures.UndoMarkPositionsMs = MedianMs(
            EditPlan(), [&] { StepUndoMarkPositions(window.Undo); },
            [&] {
                Expect(SelectedMarkPosition(window)->Count_T == before,
                       QStringLiteral("undo did not give the mark position count back"));
                CheckCalculatedOnce(window);
                CheckShowsDocument(window);
            },
            [&] {
                before = SelectedMarkPosition(window)->Count_T;
                TypeMarkPositionCount(window, before == 3 ? 4 : 3);
                NoteCalculations(window);
            });
        window.ShowPositions();
    }

    TRunPlan EditPlan() const { return {FPlan.MinRuns, FPlan.BudgetNs, std::min(FPlan.MaxRuns, 60)}; }

    // A length typed and committed a second after the last edit.
    void KeptEdit(TOpenWindow &window, double length)
    {
        FClock.advance(1000);
        window.TypeLength(length);
        CommitEdit();
    }

    void SwitchPagesOnce(TOpenWindow &window)
    {
        window.Pages->setCurrentWidget(window.MarksPage);
        Settle();
        window.ShowPositions();
    }

    // A position in the middle of the list, which marks name.
    static QString DeletedName(TOpenWindow &window)
    {
        int row = window.Document().GlobalPositionsCount() / 3;
        while (window.Document().GetGlobalPosition(row)->ReferenceCount == 0)
            row = row % window.Document().GlobalPositionsCount() + 1;
        return window.Document().GetGlobalPosition(row)->Name;
    }

    static void GoToName(TOpenWindow &window, const QString &name)
    {
        window.GoToPosition(NameCol, window.Document().GlobalPositionIndex(name) + 1);
    }

    // Deleted with the Delete key a second after the last edit.
    void DeletePosition(TOpenWindow &window, const QString &name)
    {
        FClock.advance(1000);
        GoToName(window, name);
        DeleteKey(window.Grid);
    }

    // Another steel grade applied in the properties of the position in that
    // row, a second after the last edit.
    void ApplySteel(TOpenWindow &window, int row, const QString &steel)
    {
        FClock.advance(1000);
        window.GoToPosition(SteelCol, row);
        window.WhenPropertiesShown(steel, [](QPushButton *apply) { apply->click(); });
        QTest::keyClick(window.Grid, Qt::Key_Return);
        Settle();
    }

    // A position of the middle copied; the pastes that follow make one undo step.
    void CopyPosition(TOpenWindow &window)
    {
        window.GoToPosition(NameCol, window.Document().GlobalPositionsCount() / 2);
        Run(window.Copy);
        window.Window.UpdateActions();
        FClock.advance(1000);
    }

    static TMarkPosition *SelectedMarkPosition(TOpenWindow &window)
    {
        const TMark *mark = window.Document().Marks_GetMarkByIndex(window.MarksGrid->Row());
        return mark->GetMarkPosition(window.MarkPositionsGrid->Row());
    }

    // A count typed into the current mark position a second after the last edit.
    void TypeMarkPositionCount(TOpenWindow &window, int count)
    {
        FClock.advance(1000);
        window.MarkPositionsGrid->setFocus();
        window.TypeIntoCell(window.MarkPositionsGrid, QString::number(count));
        CommitEdit();
        Expect(SelectedMarkPosition(window)->Count_T == count,
               QStringLiteral("the typed mark position count was not stored"));
    }

    void CheckEdit(TOpenWindow &window, double typed, int newSteps)
    {
        if (!FSmoke)
            return;
        const int steps = window.Document().RedoUndo_Count();
        Expect(window.CurrentPosition()->Length == typed, QStringLiteral("the typed length was not stored"));
        const QModelIndex cell = window.Grid->currentIndex();
        Expect(cell.data().toString() == FloatToStrBlank(typed), QStringLiteral("the grid does not show the typed length"));
        Expect(window.Painted.Count > FPaintedBefore, QStringLiteral("the grid was not repainted"));
        Expect(FStepsBefore < 0 || steps == FStepsBefore + newSteps,
               newSteps ? QStringLiteral("a kept edit did not keep its undo step")
                        : QStringLiteral("a quick edit did not merge into the last undo step"));
        CheckCalculatedOnce(window);
        FPaintedBefore = window.Painted.Count;
        FStepsBefore = steps;
    }

    // The document's calculations and the grid's paintings before a step,
    // for CheckCalculatedOnce and CheckRepainted.
    void NoteCalculations(TOpenWindow &window)
    {
        FCalculations = window.Document().Calculations();
        FPaintedBefore = window.Painted.Count;
    }

    // The step repainted the positions grid before it ended.
    void CheckRepainted(TOpenWindow &window)
    {
        if (FSmoke)
            Expect(window.Painted.Count > FPaintedBefore, QStringLiteral("the grid was not repainted"));
    }

    // The step calculated the document once.
    void CheckCalculatedOnce(TOpenWindow &window)
    {
        if (FSmoke)
            Expect(window.Document().Calculations() == FCalculations + 1,
                   QStringLiteral("the step calculated the document %1 times").arg(window.Document().Calculations() - FCalculations));
    }

    // The window's results are those of a calculation of its document.
    void CheckShowsDocument(TOpenWindow &window)
    {
        if (!FSmoke)
            return;
        TSpecification &document = window.Document();
        const QString shown = Outcome(document);
        document.Calculate(document.CalculationOptions());
        Expect(Outcome(document) == shown, QStringLiteral("the window's results differ from a calculation: %1 instead of %2")
                                               .arg(shown, Outcome(document)));
    }

    void CheckStarted()
    {
        Expect(FProgram && FProgram->MainWindow().isVisible() && !FProgram->MainWindow().DocumentState().FileOpened(),
               QStringLiteral("the program did not start without a document"));
        FProgram.reset();
    }

    void CheckOpened()
    {
        Expect(FProgram && FProgram->MainWindow().DocumentState().FileOpened()
                   && FProgram->MainWindow().Specification()->GlobalPositionsCount() > 0,
               QStringLiteral("the program did not open the document"));
        FProgram.reset();
    }

    // The ticks before the one that takes the copy.
    void TickToAutosave(TOpenWindow &window)
    {
        QDir(AutosaveFolder).removeRecursively();
        QDir().mkpath(AutosaveFolder);
        for (int tick = 1; tick < AutosaveIntervalTicks; ++tick)
            window.Window.AutoSaveTick();
    }

    // The copy written on its thread, and what it wrote.
    void AwaitAutosave(TOpenWindow &window)
    {
        QStringList copies;
        for (int wait = 0; wait < 6000 && copies.isEmpty(); ++wait) {
            QThread::msleep(5);
            Settle();
            copies = QDir(AutosaveFolder).entryList({QStringLiteral("*.autosave")}, QDir::Files);
        }
        Expect(!copies.isEmpty(), QStringLiteral("no autosave copy was written"));
        if (!FSmoke)
            return;
        TSpecification copy(std::make_unique<pugi::xml_document>());
        Expect(copy.LoadFromFile(AutosaveFolder + QLatin1Char('/') + copies.first(), window.Document().CalculationOptions())
                   && Outcome(copy) == Outcome(window.Document()),
               QStringLiteral("the autosave copy does not read as the document"));
    }

    // One-field edits of parts all over the document, each keeping its undo
    // step: the memory the history takes per edit, and the peaks.
    void MeasureKeptEdits(TOpenWindow &window, int keptEdits, TFigures &figures)
    {
        const int count = window.Document().GlobalPositionsCount();
        const int stepsBefore = window.Document().RedoUndo_Count();
        const double heapBefore = HeapInUseBytes();
        for (int k = 1; k <= keptEdits; ++k) {
            window.GoToLength(1 + int((qint64(k) * 7919) % count));
            KeptEdit(window, window.CurrentPosition()->Length + 1);
            if (k == std::min(100, keptEdits)) {
                figures.KeptEditKb = (HeapInUseBytes() - heapBefore) / k / 1024;
                figures.PeakAfter100Mb = PeakResidentMb();
            }
        }
        Expect(window.Document().RedoUndo_Count() == stepsBefore + keptEdits,
               QStringLiteral("a kept edit did not keep its undo step"));
        figures.PeakAfterAllMb = PeakResidentMb();
    }

    TFolders FFolders;
    // The tick counter stands still unless the bench moves it: edits then
    // merge into one undo step as quick edits do. The date is today's, so
    // that the autosave copies are not taken for old ones.
    FixedClock FClock{QDateTime::currentDateTime()};
    TRunPlan FPlan;
    bool FSmoke;
    std::unique_ptr<TProgram> FProgram;
    int FPaintedBefore = 0;
    int FStepsBefore = -1;
    quint64 FCalculations = 0;
};

// ---- Instruction counts ----

// Callgrind's pattern for one of the bench's functions, which matches no other.
QString CountedName(const char *function)
{
    return QStringLiteral("*") + QLatin1String(function) + QLatin1Char('(') + QLatin1Char('*');
}

// The instructions of each step at each size, from callgrind runs of this
// program, a few at a time; empty when callgrind cannot be run.
std::vector<std::array<double, std::size(Steps)>> CountInstructions(const std::vector<int> &sizes,
                                                                    const QString &folder)
{
    std::vector<std::array<double, std::size(Steps)>> counts(sizes.size());
    struct TRun {
        size_t Size;
        size_t Step;
        QString Output;
        std::unique_ptr<QProcess> Process;
    };
    std::vector<TRun> runs;
    for (size_t s = 0; s < sizes.size(); ++s) {
        // One document per size for all of its runs.
        const QString document = folder + QStringLiteral("/size-%1.tvk").arg(sizes[s]);
        SaveGeneratedDocument(sizes[s], document);
        for (size_t step = 0; step < std::size(Steps); ++step) {
            TRun run{s, step, folder + QStringLiteral("/callgrind-%1-%2").arg(sizes[s]).arg(QLatin1String(Steps[step].Name)), nullptr};
            run.Process = std::make_unique<QProcess>();
            run.Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // QHash's seed decides its collisions, which would move the counts.
            environment.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
            run.Process->setProcessEnvironment(environment);
            run.Process->setProgram(QStringLiteral("valgrind"));
            QStringList countFrom;
            if (Steps[step].CountedFrom)
                countFrom << QStringLiteral("--zero-before=") + CountedName(Steps[step].CountedFrom);
            run.Process->setArguments(QStringList{QStringLiteral("--tool=callgrind"),
                                                  QStringLiteral("--callgrind-out-file=") + run.Output,
                                                  QStringLiteral("--toggle-collect=") + CountedName(Steps[step].Function)}
                                      + countFrom
                                      + QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--size"),
                                                    QString::number(sizes[s]), QStringLiteral("--document"), document,
                                                    QStringLiteral("--step"), QLatin1String(Steps[step].Name)});
            runs.push_back(std::move(run));
        }
    }
    // Callgrind runs one thread at a time: a few runs side by side.
    constexpr size_t atOnce = 3;
    for (size_t first = 0; first < runs.size(); first += atOnce) {
        const size_t end = std::min(runs.size(), first + atOnce);
        for (size_t i = first; i < end; ++i)
            runs[i].Process->start();
        for (size_t i = first; i < end; ++i) {
            TRun &run = runs[i];
            if (!run.Process->waitForFinished(-1) || run.Process->exitCode() != 0) {
                QTextStream(stderr) << "window_bench: callgrind gave no count for " << Steps[run.Step].Name << Qt::endl;
                return {};
            }
            QFile output(run.Output);
            double instructions = -1;
            if (output.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : output.readAll().split('\n')) {
                    if (line.startsWith("totals:") || line.startsWith("summary:"))
                        instructions = line.split(' ').value(1).toDouble();
                }
            }
            Expect(instructions >= 0, QStringLiteral("no total in %1").arg(run.Output));
            counts[run.Size][run.Step] = instructions;
        }
    }
    return counts;
}

// ---- The tables ----

const TStep &StepOf(double TFigures::*time)
{
    return *std::find_if(std::begin(Steps), std::end(Steps), [time](const TStep &step) { return step.Time == time; });
}

// A table's caption row and rule: one heading per size.
void PrintHead(const char *caption, const std::vector<TFigures> &rows, const char *heading, const char *rule)
{
    out() << "| " << caption << " |";
    for (const TFigures &f : rows)
        out() << ' ' << Thousands(f.Positions) << heading << " |";
    out() << "\n|---|";
    for (size_t i = 0; i < rows.size(); ++i)
        out() << rule;
    out() << '\n';
}

void PrintTables(const std::vector<TFigures> &rows, const std::vector<std::array<double, std::size(Steps)>> &counts)
{
    PrintHead("step", rows, counts.empty() ? " positions, ms" : " positions, ms | instructions, M",
              counts.empty() ? "---:|" : "---:|---:|");
    const std::pair<const char *, double TFigures::*> shown[] = {
        {"start without a document, to a painted window", &TFigures::StartMs},
        {"model load of the file alone", &TFigures::LoadMs},
        {"start with the document, to a painted window", &TFigures::OpenMs},
        {"typed length + Enter, merged into the last undo step", &TFigures::EditMergedMs},
        {"typed length + Enter, keeping its own undo step", &TFigures::EditKeptMs},
        {"undo", &TFigures::UndoMs},
        {"redo", &TFigures::RedoMs},
        {"positions page to marks page", &TFigures::PageSwitchMs},
        {"autosave: the window held", &TFigures::AutosaveMs},
        {"Delete of a position that marks name", &TFigures::DeleteMs},
        {"undo of the Delete", &TFigures::UndoDeleteMs},
        {"Apply of another steel grade in the position properties", &TFigures::ApplyMs},
        {"undo of the Apply", &TFigures::UndoApplyMs},
        {"paste of a position, one of 50 in a row", &TFigures::PasteMs},
        {"undo of the 50 pastes (one undo step)", &TFigures::UndoPasteMs},
        {"undo of a typed mark position count", &TFigures::UndoMarkPositionsMs},
    };
    for (const auto &[caption, time] : shown) {
        const size_t step = size_t(&StepOf(time) - Steps);
        out() << "| " << caption << " |";
        for (size_t r = 0; r < rows.size(); ++r) {
            out() << ' ' << Fixed(rows[r].*time, 2) << " |";
            if (!counts.empty())
                out() << ' ' << Fixed(counts[r][step] / 1e6, 1) << " |";
        }
        out() << '\n';
    }

    out() << '\n';
    PrintHead("memory", rows, " positions", "---:|");
    out() << "| heap per kept one-field edit, KB |";
    for (const TFigures &f : rows)
        out() << ' ' << Fixed(f.KeptEditKb) << " |";
    out() << "\n| peak after 100 kept edits, MB |";
    for (const TFigures &f : rows)
        out() << ' ' << Fixed(f.PeakAfter100Mb) << " |";
    out() << "\n| peak after all kept edits, MB |";
    for (const TFigures &f : rows)
        out() << ' ' << Fixed(f.PeakAfterAllMb) << " |";
    out() << '\n';
}

void PrintTargets(const std::vector<TFigures> &rows)
{
    out() << '\n';
    PrintHead("target", rows, " positions: measured / target", "---|");
    struct TTarget {
        const char *Caption;
        std::function<double(const TFigures &)> Measured;
        std::function<double(const TFigures &)> Limit;
        const char *Unit;
    };
    const auto fixed = [](double limit) { return [limit](const TFigures &) { return limit; }; };
    const TTarget targets[] = {
        {"edit merged ≤ 16 ms", [](const TFigures &f) { return f.EditMergedMs; }, fixed(16), "ms"},
        {"edit kept ≤ 16 ms", [](const TFigures &f) { return f.EditKeptMs; }, fixed(16), "ms"},
        {"heap per kept one-field edit ≤ 64 KB", [](const TFigures &f) { return f.KeptEditKb; }, fixed(64), "KB"},
        {"peak after the kept edits < 200 MB", [](const TFigures &f) { return f.PeakAfterAllMb; }, fixed(200), "MB"},
        {"undo ≤ 33 ms", [](const TFigures &f) { return f.UndoMs; }, fixed(33), "ms"},
        {"open ≤ (model load + empty start) × 1.2", [](const TFigures &f) { return f.OpenMs; },
         [](const TFigures &f) { return (f.LoadMs + f.StartMs) * 1.2; }, "ms"},
        {"autosave holds the window ≤ 16 ms", [](const TFigures &f) { return f.AutosaveMs; }, fixed(16), "ms"},
        {"Delete ≤ 16 ms", [](const TFigures &f) { return f.DeleteMs; }, fixed(16), "ms"},
        {"undo of the Delete ≤ 16 ms", [](const TFigures &f) { return f.UndoDeleteMs; }, fixed(16), "ms"},
        {"Apply ≤ 16 ms", [](const TFigures &f) { return f.ApplyMs; }, fixed(16), "ms"},
        {"undo of the Apply ≤ 16 ms", [](const TFigures &f) { return f.UndoApplyMs; }, fixed(16), "ms"},
        {"paste ≤ 16 ms", [](const TFigures &f) { return f.PasteMs; }, fixed(16), "ms"},
        {"undo of the 50 pastes ≤ 16 ms", [](const TFigures &f) { return f.UndoPasteMs; }, fixed(16), "ms"},
        {"undo of a mark position count ≤ 16 ms", [](const TFigures &f) { return f.UndoMarkPositionsMs; }, fixed(16), "ms"},
    };
    for (const TTarget &target : targets) {
        out() << "| " << target.Caption << " |";
        for (const TFigures &f : rows) {
            const double measured = target.Measured(f);
            const double limit = target.Limit(f);
            out() << ' ' << Fixed(measured, 2) << " / " << Fixed(limit, 2) << ' ' << target.Unit << " = "
                  << Fixed(measured / limit, 2) << ": " << Verdict(measured <= limit) << " |";
        }
        out() << '\n';
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    // The real window, drawn where no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool smoke = arguments.removeAll(QStringLiteral("--smoke")) > 0;
    const bool once = arguments.removeAll(QStringLiteral("--once")) > 0 || smoke;
    const bool instructions = arguments.removeAll(QStringLiteral("--no-instructions")) == 0 && !smoke;
    const TRunPlan &plan = once ? OncePlan : MedianPlan;
    const int keptEdits = TakeNumberOption(arguments, QStringLiteral("--kept-edits"), smoke ? 100 : 1000);
    const int processes = TakeNumberOption(arguments, QStringLiteral("--processes"), 3);
    QString document;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--document")); at >= 0) {
        document = arguments.value(at + 1);
        arguments.remove(at, 2);
    }
    QString step;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--step")); at >= 0) {
        step = arguments.value(at + 1);
        arguments.remove(at, 2);
    }

    if (smoke || arguments.value(0) == QLatin1String("--size")) {
        const int size = smoke ? 1000 : PositiveSize(arguments.value(1));
        KeepFreedMemory();
        if (!step.isEmpty()) {
            // Every count on this thread, whatever the machine's load.
            QTemporaryDir folder;
            const QString busy = folder.filePath(QStringLiteral("loadavg"));
            QFile load(busy);
            Expect(load.open(QIODevice::WriteOnly) && load.write("9 9 9 999/999 1\n") > 0, QStringLiteral("no load file"));
            load.close();
            platform::setProcessorLoadFile(busy);
            QThreadPool::globalInstance()->setMaxThreadCount(1);
            TSizeRun(size, document, OncePlan, false).RunStep(step);
            return 0;
        }
        const TFigures figures = TSizeRun(size, document, plan, smoke).Measure(keptEdits);
        out() << FiguresLine<TFigures>(figures, Fields) << '\n';
        if (smoke)
            PrintTables({figures}, {});
        return 0;
    }

    std::vector<int> sizes;
    for (const QString &argument : arguments)
        sizes.push_back(PositiveSize(argument));
    if (sizes.empty())
        sizes = {1000, 10000};
    const double freshMsPerMb = FreshMemoryMsPerMb();
    const QString loadBefore = LoadAverage();
    std::vector<TFigures> rows;
    for (int size : sizes) {
        QStringList childArguments{QStringLiteral("--size"), QString::number(size), QStringLiteral("--kept-edits"),
                                   QString::number(keptEdits)};
        if (once)
            childArguments << QStringLiteral("--once");
        std::vector<TFigures> runs;
        for (int i = 0; i < processes; ++i)
            runs.push_back(MeasureInChild<TFigures>(childArguments, Fields));
        rows.push_back(MedianFigures<TFigures>(runs, Fields));
    }
    const QString loadAfter = LoadAverage();
    std::vector<std::array<double, std::size(Steps)>> counts;
    if (instructions) {
        QTemporaryDir folder;
        counts = CountInstructions(sizes, folder.path());
    }
    out() << (once ? "Single runs" : "Medians of repeated runs") << " in " << processes
          << " processes for each size, offscreen; " << QThread::idealThreadCount()
          << " cores. Memory the process never had costs up to " << Fixed(freshMsPerMb, 2)
          << " ms per MB here. Load average " << loadBefore << " before the timed runs, " << loadAfter
          << " after them." << (counts.empty() ? "" : " Instructions: callgrind, one run of the step on one thread.")
          << "\n\n";
    PrintTables(rows, counts);
    PrintTargets(rows);
    return 0;
}
