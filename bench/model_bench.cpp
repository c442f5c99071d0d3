// The document model at scale: for documents of 100, 1,000 and 10,000
// positions, load and save against their floors (zlib and pugixml alone),
// opening (load and first undo snapshot), Calculate, one edit (undo snapshot
// plus Calculate, or plus the step that recalculates what it touched), one
// undo, the peak resident memory, and the memory of the undo history over a
// session of kept one-field edits. Each
// size runs in a process of its own, so that each peak belongs to one size.
//
//   model_bench                  the three sizes, a table and the targets
//   model_bench 1000 5000        other sizes
//   model_bench --size 2000      one size in this process (for callgrind)
//   model_bench --once ...       one run of each figure instead of medians
//   model_bench --processes 5    each size in five processes, the median of each
//                                figure (default 3: the machine is shared)
//   model_bench --smoke          one run at 100 positions; checks results, not times
//   model_bench --kept-edits 100 fewer kept edits for the memory figures (default 1,000)
//
// Under callgrind each step is one function of its own (Step...), so that
// its instructions read off the inclusive counts of that function.

#include "BenchFigures.h"
#include "DocumentGenerator.h"
#include "MachineLoad.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/FixedClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace {

using namespace bench;

// ---- Figures of one size ----

struct TFigures {
    double Positions = 0;
    double Marks = 0;
    double SnapshotBytes = 0;  // the XML text: one undo step, the file inflated
    double FileBytes = 0;
    double LoadMs = 0;
    double LoadFloorMs = 0;
    double SaveMs = 0;
    double SaveFloorMs = 0;
    double CalculateMs = 0;
    double EditMs = 0;
    double NewStepMs = 0;  // an edit that keeps one more undo step
    double TouchedEditMs = 0;  // an edit step that recalculates what the edit touches
    double UndoMs = 0;
    double PeakMb = 0;
    double OpenMs = 0;        // load and the first undo snapshot, as the window opens a file
    double KeptStepKb = 0;    // memory the undo history takes per kept one-field edit
    double PeakAfter100Mb = 0;   // peak resident memory after 100 kept edits
    double PeakAfterAllMb = 0;   // and after all of them (1,000 unless fewer were asked)
};

constexpr TField<TFigures> Fields[] = {
    {"positions", &TFigures::Positions},   {"marks", &TFigures::Marks},
    {"snapshot", &TFigures::SnapshotBytes}, {"file", &TFigures::FileBytes},
    {"load", &TFigures::LoadMs},           {"load_floor", &TFigures::LoadFloorMs},
    {"save", &TFigures::SaveMs},           {"save_floor", &TFigures::SaveFloorMs},
    {"calculate", &TFigures::CalculateMs}, {"edit", &TFigures::EditMs},
    {"new_step", &TFigures::NewStepMs},    {"touched_edit", &TFigures::TouchedEditMs},
    {"undo", &TFigures::UndoMs},
    {"peak_mb", &TFigures::PeakMb},       {"open", &TFigures::OpenMs},
    {"kept_step_kb", &TFigures::KeptStepKb}, {"peak_100_mb", &TFigures::PeakAfter100Mb},
    {"peak_all_mb", &TFigures::PeakAfterAllMb},
};

// ---- Floors: zlib and pugixml alone ----

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reading, inflating and parsing the file: what any load of it must do.
bool LoadFloor(const QString &path, qsizetype textSize)
{
    const QByteArray compressed = ReadFile(path);
    QByteArray text(textSize, Qt::Uninitialized);
    uLongf length = uLongf(textSize);
    if (uncompress(reinterpret_cast<Bytef *>(text.data()), &length,
                   reinterpret_cast<const Bytef *>(compressed.constData()), uLong(compressed.size())) != Z_OK)
        return false;
    pugi::xml_document dom;
    return bool(dom.load_buffer(text.constData(), length));
}

// Deflating the XML text at level 9: what any save of it must do.
bool SaveFloor(const QByteArray &text)
{
    uLongf length = compressBound(uLong(text.size()));
    QByteArray compressed(qsizetype(length), Qt::Uninitialized);
    return compress2(reinterpret_cast<Bytef *>(compressed.data()), &length,
                     reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()), 9) == Z_OK;
}

// ---- One size ----

// What a document computes, to see that a load or an undo gives it back.
QString Outcome(const TSpecification &document)
{
    return QStringList{QString::number(document.GlobalPositionsCount()), QString::number(document.Marks_GetCount()),
                       QString::number(document.Metal_GetCount()), QString::number(document.Metiz_GetCount()),
                       FloatToStrDot(document.CommonWeight()), FloatToStrDot(document.CommonWeldWeight()),
                       FloatToStrDot(document.CommonMetalWeight()), FloatToStrDot(document.CommonMetizWeight())}
        .join(QLatin1Char(' '));
}

// The steps, each a function of its own for callgrind's inclusive counts.

[[gnu::noipa]] void StepSave(TSpecification &document, const QString &path)
{
    document.SaveToFile(path);
}

[[gnu::noipa]] void StepLoad(TSpecification &document, const QString &path, const TCalculationOptions &options)
{
    document.LoadFromFile(path, options);
}

// What the window's model does to open a file: the load, then the history
// begins with the opened document.
[[gnu::noipa]] void StepOpen(TSpecification &document, const QString &path, const TCalculationOptions &options)
{
    document.LoadFromFile(path, options);
    document.RedoUndo_Clear();
    document.RedoUndo_SaveCopyOfData();
}

[[gnu::noipa]] void StepCalculate(TSpecification &document, const TCalculationOptions &options)
{
    document.Calculate(options);
}

// The end of an edit: the undo snapshot, then the document calculation.
[[gnu::noipa]] void StepEditMerged(TSpecification &document, const TCalculationOptions &options)
{
    document.RedoUndo_SaveCopyOfData();
    document.Calculate(options);
}

// The same as the window ends it: the snapshot and the calculation only of
// what a length typed into one position touches.
[[gnu::noipa]] void StepEditTouched(TSpecification &document, PPosition edited, const TCalculationOptions &options)
{
    const TDocumentChange change = TDocumentChange::OfPosition(edited);
    document.RedoUndo_SaveCopyOfData(change);
    document.CalculateAfter(change, options);
}

[[gnu::noipa]] void StepEditKept(TSpecification &document, const TCalculationOptions &options)
{
    document.RedoUndo_SaveCopyOfData();
    document.Calculate(options);
}

[[gnu::noipa]] void StepUndo(TSpecification &document, const TCalculationOptions &options)
{
    document.CalculateAfter(document.RedoUndo_Undo(), options);
}

[[gnu::noipa]] void StepKeptSnapshot(TSpecification &document)
{
    document.RedoUndo_SaveCopyOfData();
}

TFigures MeasureSize(int positionCount, const TRunPlan &plan, int keptEdits)
{
    TFigures figures;
    KeepFreedMemory();
    const TCalculationOptions options;  // the settings before a settings file is read
    // The tick counter stands still unless the bench moves it: edit steps then
    // merge into one undo step as quick edits do.
    FixedClock clock;
    TSpecification document(std::make_unique<pugi::xml_document>());
    document.Clear();
    bench::TDocumentGenerator(positionCount).Fill(document);
    document.Calculate(options);
    const QString generated = Outcome(document);

    QTemporaryDir folder;
    Expect(folder.isValid(), QStringLiteral("no temporary folder"));
    const QString path = folder.filePath(QStringLiteral("bench.tvk"));
    Expect(document.SaveToFile(path), QStringLiteral("the document was not saved"));
    QByteArray text;
    Expect(DecompressStream(ReadFile(path), text), QStringLiteral("the saved file does not inflate"));

    figures.Positions = document.GlobalPositionsCount();
    figures.Marks = document.Marks_GetCount();
    Expect(figures.Marks == std::max(positionCount / 5, 1), QStringLiteral("two generated marks share a name"));
    figures.SnapshotBytes = double(text.size());
    figures.FileBytes = double(ReadFile(path).size());

    figures.SaveMs = MedianMs(plan, [&] { StepSave(document, path); });
    figures.SaveFloorMs = MedianMs(plan, [&] { Expect(SaveFloor(text), QStringLiteral("deflate failed")); });
    figures.LoadMs = MedianMs(plan, [&] { StepLoad(document, path, options); });
    Expect(Outcome(document) == generated,
           QStringLiteral("the loaded document differs: %1 instead of %2").arg(Outcome(document), generated));
    figures.LoadFloorMs = MedianMs(plan, [&] { Expect(LoadFloor(path, text.size()), QStringLiteral("parse failed")); });
    figures.OpenMs = MedianMs(plan, [&] { StepOpen(document, path, options); });
    Expect(document.RedoUndo_Count() == 1, QStringLiteral("an opened document has more than its first undo step"));
    figures.CalculateMs = MedianMs(plan, [&] { StepCalculate(document, options); });

    // A length typed into the grid: the part is recalculated, the edit ends
    // with an undo snapshot and the document calculation. Quick edits merge
    // into one undo step, whose text the next snapshot replaces. The next
    // run types the old length back.
    const QString editedName = document.GetGlobalPosition(document.GlobalPositionsCount() / 2)->Name;
    const auto typeLength = [&](const QString &name, double change) {
        PPosition edited = document.FindGlobalPosition(name);
        edited->Length += change;
        CalculatePosition(edited, options);
    };
    const double originalLength = document.FindGlobalPosition(editedName)->Length;
    double change = 1;
    document.RedoUndo_Clear();
    document.RedoUndo_SaveCopyOfData();
    figures.EditMs = MedianMs(plan, [&] {
        typeLength(editedName, change);
        change = -change;
        StepEditMerged(document, options);
    });
    figures.TouchedEditMs = MedianMs(plan, [&] {
        typeLength(editedName, change);
        change = -change;
        StepEditTouched(document, document.FindGlobalPosition(editedName), options);
    });
    const QString stepped = Outcome(document);
    document.Calculate(options);
    Expect(Outcome(document) == stepped, QStringLiteral("the edit steps gave other results than Calculate"));
    if (change < 0)  // an odd number of runs: back to the opened state
        typeLength(editedName, -1);
    Expect(document.FindGlobalPosition(editedName)->Length == originalLength,
           QStringLiteral("the edits did not cancel out"));

    // Undo of one edit, then the calculation for what it changed.
    document.RedoUndo_Clear();
    clock.advance(1000);
    document.RedoUndo_SaveCopyOfData();
    clock.advance(1000);
    typeLength(editedName, 1);
    document.RedoUndo_SaveCopyOfData();
    document.Calculate(options);
    const QString edited = Outcome(document);
    figures.UndoMs = MedianMs(
        plan, [&] { StepUndo(document, options); },
        [&] {
            Expect(document.FindGlobalPosition(editedName)->Length == originalLength && Outcome(document) == generated,
                   QStringLiteral("undo did not give back the opened document"));
            document.CalculateAfter(document.RedoUndo_Redo(), options);
            Expect(Outcome(document) == edited, QStringLiteral("redo did not give back the edit"));
        });
    figures.PeakMb = PeakResidentMb();

    // Edits a second apart: each keeps its own undo step.
    const TRunPlan newSteps{std::min(plan.MaxRuns, 10), 0, std::min(plan.MaxRuns, 10)};
    figures.NewStepMs = MedianMs(newSteps, [&] {
        clock.advance(1000);
        typeLength(editedName, 1);
        StepEditKept(document, options);
    });

    // A working session without saving: one-field edits of parts all over
    // the document, each keeping its undo step. The memory the history takes
    // per step, and the peak after 100 edits and after all of them.
    document.RedoUndo_Clear();
    document.RedoUndo_SaveCopyOfData();
    const double heapBefore = HeapInUseBytes();
    const int count = document.GlobalPositionsCount();
    for (int k = 1; k <= keptEdits; ++k) {
        clock.advance(1000);
        typeLength(document.GetGlobalPosition(1 + int((qint64(k) * 7919) % count))->Name, 1);
        StepKeptSnapshot(document);
        if (k == std::min(100, keptEdits)) {
            figures.KeptStepKb = (HeapInUseBytes() - heapBefore) / k / 1024;
            figures.PeakAfter100Mb = PeakResidentMb();
        }
    }
    Expect(document.RedoUndo_Count() == keptEdits + 1, QStringLiteral("a kept edit did not keep its undo step"));
    figures.PeakAfterAllMb = PeakResidentMb();
    return figures;
}

// ---- The table ----

void PrintTable(const std::vector<TFigures> &rows)
{
    out() << "| positions | marks | snapshot, MB | file, KB | load, ms | load floor, ms | load / floor "
             "| save, ms | save floor, ms | save / floor | Calculate, ms | edit with Calculate, ms "
             "| edit with Calculate and a new undo step, ms | edit step (what the edit touches), ms "
             "| undo, ms | peak RSS, MB | open, ms | memory per kept edit, KB | peak after 100 kept edits, MB "
             "| peak after all kept edits, MB |\n"
             "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const TFigures &f : rows) {
        out() << "| " << Thousands(f.Positions) << " | " << Thousands(f.Marks) << " | "
              << Fixed(f.SnapshotBytes / 1048576, 2) << " | " << Fixed(f.FileBytes / 1024) << " | "
              << Fixed(f.LoadMs, 2) << " | " << Fixed(f.LoadFloorMs, 2) << " | " << Fixed(f.LoadMs / f.LoadFloorMs, 2)
              << " | " << Fixed(f.SaveMs, 2) << " | " << Fixed(f.SaveFloorMs, 2) << " | "
              << Fixed(f.SaveMs / f.SaveFloorMs, 2) << " | " << Fixed(f.CalculateMs, 3) << " | "
              << Fixed(f.EditMs, 2) << " | " << Fixed(f.NewStepMs, 2) << " | " << Fixed(f.TouchedEditMs, 2) << " | "
              << Fixed(f.UndoMs, 2) << " | "
              << Fixed(f.PeakMb) << " | " << Fixed(f.OpenMs, 2) << " | " << Fixed(f.KeptStepKb) << " | "
              << Fixed(f.PeakAfter100Mb) << " | " << Fixed(f.PeakAfterAllMb) << " |\n";
    }
}

const TFigures *Row(const std::vector<TFigures> &rows, int positions)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [positions](const TFigures &f) { return f.Positions == positions; });
    return found != rows.end() ? &*found : nullptr;
}

void PrintTargets(const std::vector<TFigures> &rows)
{
    out() << "\n| target | measured | |\n|---|---|---|\n";
    const TFigures *small = Row(rows, 1000);
    const TFigures *large = Row(rows, 10000);
    // The edit as the window ends it: the step that recalculates what it touches.
    if (large) {
        out() << "| edit step at 10,000 positions within 16 ms | " << Fixed(large->TouchedEditMs, 2) << " ms | "
              << Verdict(large->TouchedEditMs <= 16) << " |\n";
    }
    // The ratios to the floor at every size, and whether all hold; the load's
    // ratio is only reported, in the table.
    const auto ratios = [&rows](double TFigures::*value, double TFigures::*floor, double limit) {
        QStringList parts;
        bool holds = true;
        for (const TFigures &f : rows) {
            const double ratio = f.*value / (f.*floor);
            parts << Thousands(f.Positions) + QStringLiteral(": ") + Fixed(ratio, 2) + QLatin1Char('x');
            holds = holds && ratio <= limit;
        }
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" | ") + Verdict(holds);
    };
    out() << "| save within 1.2x of its floor | " << ratios(&TFigures::SaveMs, &TFigures::SaveFloorMs, 1.2) << " |\n";
    if (small && large) {
        const double scale = small->Positions / large->Positions;
        const auto growth = [&](double TFigures::*value) { return large->*value / small->*value * scale; };
        const std::pair<const char *, double TFigures::*> perPosition[] = {
            {"load", &TFigures::LoadMs}, {"Calculate", &TFigures::CalculateMs}, {"edit step", &TFigures::TouchedEditMs}};
        for (const auto &[name, value] : perPosition) {
            out() << "| cost per position of " << name << " grows less than 1.5x from 1,000 to 10,000 | "
                  << Fixed(growth(value), 2) << "x | " << Verdict(growth(value) < 1.5) << " |\n";
        }
        out() << "| (save, for comparison) | " << Fixed(growth(&TFigures::SaveMs), 2) << "x | |\n";
        out() << "| (undo, for comparison) | " << Fixed(growth(&TFigures::UndoMs), 2) << "x | |\n";
    }
    if (large) {
        out() << "| peak memory at 10,000 positions under 200 MB | " << Fixed(large->PeakMb) << " MB | "
              << Verdict(large->PeakMb < 200) << " |\n";
        out() << "| memory per kept one-field edit at 10,000 positions within 64 KB | " << Fixed(large->KeptStepKb)
              << " KB | " << Verdict(large->KeptStepKb <= 64) << " |\n";
        out() << "| peak after the kept edits at 10,000 positions under 200 MB | " << Fixed(large->PeakAfterAllMb)
              << " MB | " << Verdict(large->PeakAfterAllMb < 200) << " |\n";
    }
}

// Runs one size in a child process and reads its figures.
TFigures MeasureInChild(int positions, bool once, int keptEdits)
{
    QStringList arguments{QStringLiteral("--size"), QString::number(positions), QStringLiteral("--kept-edits"),
                          QString::number(keptEdits)};
    if (once)
        arguments << QStringLiteral("--once");
    return bench::MeasureInChild<TFigures>(arguments, Fields);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool smoke = arguments.removeAll(QStringLiteral("--smoke")) > 0;
    const bool once = arguments.removeAll(QStringLiteral("--once")) > 0 || smoke;
    const TRunPlan &plan = once ? OncePlan : MedianPlan;
    const int keptEdits = TakeNumberOption(arguments, QStringLiteral("--kept-edits"), 1000);

    if (smoke || arguments.value(0) == QLatin1String("--size")) {
        const int size = smoke ? 100 : PositiveSize(arguments.value(1));
        const TFigures figures = MeasureSize(size, plan, keptEdits);
        out() << FiguresLine<TFigures>(figures, Fields) << '\n';
        if (smoke)
            PrintTable({figures});
        return 0;
    }

    const int processes = TakeNumberOption(arguments, QStringLiteral("--processes"), 3);
    std::vector<int> sizes;
    for (const QString &argument : arguments)
        sizes.push_back(PositiveSize(argument));
    if (sizes.empty())
        sizes = {100, 1000, 10000};
    // Before the runs, in a process that has taken little memory yet.
    const double freshMsPerMb = FreshMemoryMsPerMb();
    const QString loadBefore = LoadAverage();
    std::vector<TFigures> rows;
    for (int size : sizes) {
        std::vector<TFigures> runs;
        for (int i = 0; i < processes; ++i)
            runs.push_back(MeasureInChild(size, once, keptEdits));
        rows.push_back(MedianFigures<TFigures>(runs, Fields));
    }
    out() << (once ? "Single runs" : "Medians of repeated runs") << " in " << processes
          << " processes for each size, freed memory kept by the process; "
          << QThread::idealThreadCount() << " cores. Memory the process never had costs up to "
          << Fixed(freshMsPerMb, 2) << " ms per MB here. Load average " << loadBefore << " before the runs, "
          << LoadAverage() << " after them.\n\n";
    PrintTable(rows);
    PrintTargets(rows);
    return 0;
}
