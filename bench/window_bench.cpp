// The main window at scale, driven offscreen as a user drives it, for
// documents of 1,000 and 10,000 positions (bench/DocumentGenerator.h): the
// program started empty and with the document to a ready window, beside the
// model's load alone; a length typed into the positions grid and committed
// with Enter until the grid is repainted, once merged into the last undo
// step and once keeping its own; undo and redo; switching from the
// positions page to the marks page; how long the autosave holds the window;
// and the memory after 100 and after all kept edits. Each size runs in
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
//       valgrind --tool=callgrind --toggle-collect='*StepEditKept*' window_bench --size 2000 --step edit_kept
//   window_bench --smoke             1,000 positions, each step once: checks what the window shows, not times

#include "BenchFigures.h"
#include "DocumentGenerator.h"
#include "MachineLoad.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "platform/ProcessorLoad.h"
#include "support/FixedClock.h"
#include "support/TempXdg.h"
#include "ui/main/MainForm.h"
#include "ui/main/ProgramStart.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <pugixml.hpp>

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
    double UndoMs = 0;
    double RedoMs = 0;
    double PageSwitchMs = 0;  // positions page to marks page, painted
    double AutosaveMs = 0;    // the autosave tick that takes the copy
    double KeptEditKb = 0;    // memory per kept one-field edit
    double PeakAfter100Mb = 0;
    double PeakAfterAllMb = 0;
};

constexpr TField<TFigures> Fields[] = {
    {"positions", &TFigures::Positions},       {"marks", &TFigures::Marks},
    {"start", &TFigures::StartMs},             {"load", &TFigures::LoadMs},
    {"open", &TFigures::OpenMs},               {"edit_merged", &TFigures::EditMergedMs},
    {"edit_kept", &TFigures::EditKeptMs},      {"undo", &TFigures::UndoMs},
    {"redo", &TFigures::RedoMs},               {"page_switch", &TFigures::PageSwitchMs},
    {"autosave", &TFigures::AutosaveMs},       {"kept_edit_kb", &TFigures::KeptEditKb},
    {"peak_100_mb", &TFigures::PeakAfter100Mb}, {"peak_all_mb", &TFigures::PeakAfterAllMb},
};

// The steps one at a time, as --step names them and callgrind counts them
// (the function of the same name, Step...).
struct TStep {
    const char *Name;
    const char *Function;
    double TFigures::*Time;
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
};

constexpr int AutosaveIntervalTicks = 600;

// ---- The program and its window ----

// What is queued for the window is done: events, timers due, painting.
void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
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
            TSpecification document(std::make_unique<pugi::xml_document>());
            document.Clear();
            bench::TDocumentGenerator(positions).Fill(document);
            document.Calculate(TCalculationOptions());
            Expect(document.SaveToFile(Path), QStringLiteral("the document was not saved"));
        }
    }

    QString Path;

private:
    TempXdg FXdg;
    QTemporaryDir FDocuments;
};

QStringList ProgramArguments(const QString &document = QString())
{
    QStringList arguments{QStringLiteral(PROGRAM_FILE)};
    if (!document.isEmpty())
        arguments << document;
    return arguments;
}

// What a document computes, to see that the window shows what the model gives.
QString Outcome(const TSpecification &document)
{
    return QStringList{QString::number(document.GlobalPositionsCount()), QString::number(document.Marks_GetCount()),
                       QString::number(document.Metal_GetCount()), QString::number(document.Metiz_GetCount()),
                       FloatToStrDot(document.CommonWeight()), FloatToStrDot(document.CommonWeldWeight()),
                       FloatToStrDot(document.CommonMetalWeight()), FloatToStrDot(document.CommonMetizWeight())}
        .join(QLatin1Char(' '));
}

// The program with the document open, its window active and the length of
// one position current in the positions grid.
class TOpenWindow {
public:
    explicit TOpenWindow(std::unique_ptr<TProgram> program)
        : FProgram(std::move(program)), Window(FProgram->MainWindow()),
          Pages(Window.findChild<QTabWidget *>(QStringLiteral("pcMain"))),
          PositionsPage(Window.findChild<QWidget *>(QStringLiteral("tsPositions"))),
          MarksPage(Window.findChild<QWidget *>(QStringLiteral("tsMarks"))),
          Grid(Window.findChild<TDrawGrid *>(QStringLiteral("dgPositions"))),
          Undo(Window.findChild<QAction *>(QStringLiteral("actUndo"))),
          Redo(Window.findChild<QAction *>(QStringLiteral("actRedo"))), Painted(Grid->viewport())
    {
        Expect(Pages && PositionsPage && MarksPage && Grid && Undo && Redo, QStringLiteral("a part of the window is missing"));
        // The once-a-second tick would count towards an autosave of its own.
        Window.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        Window.activateWindow();
        Expect(QTest::qWaitForWindowActive(&Window), QStringLiteral("the window did not become active"));
        Pages->setCurrentWidget(PositionsPage);
        Settle();
    }

    TSpecification &Document() const { return *Window.Specification(); }

    // The length cell of the position in that row, or of the next part
    // with a length (fasteners have none), current, the focus there.
    void GoToLength(int row)
    {
        while (IsPieceItem(Document().GetGlobalPosition(row)))
            row = row % Document().GlobalPositionsCount() + 1;
        Grid->setFocus();
        Grid->SetCurrentCell(LengthCol, row);
        Settle();
    }

    // The keys of a length typed into the current cell, which opens its editor.
    void TypeLength(double length)
    {
        for (const QChar c : FloatToStrBlank(length))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        Expect(Grid->EditorMode(), QStringLiteral("typing did not open the editor"));
    }

    PPosition CurrentPosition() const { return Document().GetGlobalPosition(Grid->Row()); }

private:
    std::unique_ptr<TProgram> FProgram;

public:
    TfrmMain &Window;
    QTabWidget *Pages;
    QWidget *PositionsPage;
    QWidget *MarksPage;
    TDrawGrid *Grid;
    QAction *Undo;
    QAction *Redo;
    TPaintCounter Painted;
};

// The first start of a process loads what every later one finds loaded
// (fonts, styles, plugins): it is neither timed nor counted.
void WarmUp()
{
    const TProgram program(ProgramArguments(), QStringLiteral(PROGRAM_FILE));
    Settle();
}

// ---- The steps, each a function of its own for callgrind ----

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
    undo->trigger();
    Settle();
}

[[gnu::noipa]] void StepRedo(QAction *redo)
{
    redo->trigger();
    Settle();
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

        TOpenWindow window(StepOpen(FFolders.Path));
        figures.Positions = window.Document().GlobalPositionsCount();
        figures.Marks = window.Document().Marks_GetCount();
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
        };
        const TRunPlan editPlan{FPlan.MinRuns, FPlan.BudgetNs, std::min(FPlan.MaxRuns, 60)};
        figures.EditMergedMs = MedianMs(
            editPlan, [&] { StepEditMerged(); }, [&] { CheckEdit(window, typed, 0); }, typeNext);
        figures.EditKeptMs = MedianMs(
            editPlan, [&] { StepEditKept(); }, [&] { CheckEdit(window, typed, 1); },
            [&] {
                FClock.advance(1000);
                typeNext();
            });

        const double edited = window.CurrentPosition()->Length;
        const int current = window.Document().RedoUndo_CurrentIndex();
        figures.UndoMs = MedianMs(editPlan, [&] { StepUndo(window.Undo); }, [&] {
            Expect(window.Document().RedoUndo_CurrentIndex() == current - 1 && window.CurrentPosition()->Length != edited,
                   QStringLiteral("undo did not go back a step"));
            window.Redo->trigger();
            Settle();
        });
        figures.RedoMs = MedianMs(
            editPlan, [&] { StepRedo(window.Redo); },
            [&] {
                Expect(window.Document().RedoUndo_CurrentIndex() == current && window.CurrentPosition()->Length == edited,
                       QStringLiteral("redo did not give the edit back"));
            },
            [&] {
                window.Undo->trigger();
                Settle();
            });
        CheckShowsDocument(window);

        figures.PageSwitchMs = MedianMs(editPlan, [&] { StepPageSwitch(window.Pages, window.MarksPage); }, [&] {
            Expect(window.Pages->currentWidget() == window.MarksPage, QStringLiteral("the marks page is not shown"));
            window.Pages->setCurrentWidget(window.PositionsPage);
            Settle();
        });

        figures.AutosaveMs = MedianMs(FPlan, [&] { StepAutosave(window.Window); }, [&] { AwaitAutosave(window); },
                                      [&] { TickToAutosave(window); });

        MeasureKeptEdits(window, keptEdits, figures);
        CheckShowsDocument(window);
        return figures;
    }

    // One step once, after what it needs, on one thread: for callgrind.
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
        TOpenWindow window(StepOpen(FFolders.Path));
        window.GoToLength(window.Document().GlobalPositionsCount() / 2);
        const double length = window.CurrentPosition()->Length;
        // Every step comes after one of its kind that is not counted.
        KeptEdit(window, length + 1);
        if (name == QLatin1String("edit_merged")) {
            window.TypeLength(length + 2);
            StepEditMerged();
            window.TypeLength(length + 3);
            StepEditMerged();
        } else if (name == QLatin1String("edit_kept")) {
            KeptEdit(window, length + 2);
            FClock.advance(1000);
            window.TypeLength(length + 3);
            StepEditKept();
        } else if (name == QLatin1String("undo")) {
            KeptEdit(window, length + 2);
            window.Undo->trigger();
            Settle();
            StepUndo(window.Undo);
        } else if (name == QLatin1String("redo")) {
            window.Undo->trigger();
            window.Redo->trigger();
            window.Undo->trigger();
            Settle();
            StepRedo(window.Redo);
        } else if (name == QLatin1String("page_switch")) {
            window.Pages->setCurrentWidget(window.MarksPage);
            Settle();
            window.Pages->setCurrentWidget(window.PositionsPage);
            Settle();
            StepPageSwitch(window.Pages, window.MarksPage);
        } else if (name == QLatin1String("autosave")) {
            TickToAutosave(window);
            window.Window.AutoSaveTick();
            AwaitAutosave(window);
            TickToAutosave(window);
            StepAutosave(window.Window);
            AwaitAutosave(window);
        } else {
            Fail(QStringLiteral("no step named %1").arg(name));
        }
    }

private:
    // A length typed and committed a second after the last edit.
    void KeptEdit(TOpenWindow &window, double length)
    {
        FClock.advance(1000);
        window.TypeLength(length);
        CommitEdit();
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
        FPaintedBefore = window.Painted.Count;
        FStepsBefore = steps;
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
};

// ---- Instruction counts ----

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
        {
            TSpecification generated(std::make_unique<pugi::xml_document>());
            generated.Clear();
            bench::TDocumentGenerator(sizes[s]).Fill(generated);
            generated.Calculate(TCalculationOptions());
            Expect(generated.SaveToFile(document), QStringLiteral("the document was not saved"));
        }
        for (size_t step = 0; step < std::size(Steps); ++step) {
            TRun run{s, step, folder + QStringLiteral("/callgrind-%1-%2").arg(sizes[s]).arg(QLatin1String(Steps[step].Name)), nullptr};
            run.Process = std::make_unique<QProcess>();
            run.Process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // QHash's seed decides its collisions, which would move the counts.
            environment.insert(QStringLiteral("QT_HASH_SEED"), QStringLiteral("0"));
            run.Process->setProcessEnvironment(environment);
            run.Process->setProgram(QStringLiteral("valgrind"));
            run.Process->setArguments({QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + run.Output,
                                       QStringLiteral("--toggle-collect=*") + QLatin1String(Steps[step].Function)
                                           + QLatin1Char('*'),
                                       QCoreApplication::applicationFilePath(), QStringLiteral("--size"),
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
