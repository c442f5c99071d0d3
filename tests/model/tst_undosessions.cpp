#include "DocumentGenerator.h"
#include "model/DocumentSnapshot.h"
#include "model/RedoUndo.h"
#include "model/XmlValues.h"
#include "support/DocumentFiles.h"
#include "support/FixedClock.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace fixtures;

namespace {

// A document read from whole texts through its DOM, as undo has always
// read its snapshots: the reference the undo history is held to.
struct TWholeTextDocument {
    explicit TWholeTextDocument(const TCalculationOptions &options)
    {
        auto owned = std::make_unique<pugi::xml_document>();
        dom = owned.get();
        document = std::make_unique<TSpecification>(std::move(owned));
        document->Clear();
        document->Calculate(options);
    }

    void Read(const QByteArray &text)
    {
        document->Clear();
        LoadXmlText(*dom, text);
        document->XML_LoadData();
    }

    // The text of the document as its DOM writer writes it.
    QByteArray Text()
    {
        document->XML_SaveData();
        return SaveXmlText(*dom);
    }

    pugi::xml_document *dom = nullptr;
    std::unique_ptr<TSpecification> document;
};

// How the edits of a session end: with snapshots and calculations of the
// whole document, or as the window ends them, naming what each edit changed
// and recalculating with the edit steps what an edit of one record touched.
enum class TEditEnding { Whole, AsTheWindow };

// A session of a user: edits of every kind, each ending as the window ends
// an edit, undos, redos, snapshots taken for autosave, saving and opening
// again. The document is compared with the reference after every step.
class TSession {
public:
    TSession(std::uint32_t seed, const TCalculationOptions &options, const QString &folder,
             TEditEnding ending = TEditEnding::Whole)
        : FRandom(seed), FOptions(options), FPath(folder + QStringLiteral("/session.tvk")), FEnding(ending)
    {
        auto owned = std::make_unique<pugi::xml_document>();
        FDom = owned.get();
        FDocument = std::make_unique<TSpecification>(std::move(owned));
        FDocument->Clear();
        FDocument->Calculate(options);
    }

    TSpecification &Document() { return *FDocument; }

    // The text of the document as its DOM writer writes it.
    QByteArray DomText()
    {
        FDocument->XML_SaveData();
        return SaveXmlText(*FDom);
    }

    // The first snapshot of a document just made or opened.
    void Begin()
    {
        FDocument->RedoUndo_Clear();
        FDocument->RedoUndo_SaveCopyOfData();
        FReference.Clear();
        FReference.SaveData(DomText());
    }

    void Run(int steps)
    {
        for (int step = 0; step < steps && !QTest::currentTestFailed(); ++step) {
            const int choice = Random(20);
            if (choice < 11)
                Edit();
            else if (choice < 15)
                UndoOrRedo(true);
            else if (choice < 18)
                UndoOrRedo(false);
            else if (choice < 19)
                QCOMPARE(FDocument->Snapshot().Text(), DomText());
            else
                SaveAndOpen();
        }
    }

    // Runs of edits, each run followed by undo back through some of the
    // snapshots it took and redo forward to its end. A snapshot of named
    // records builds on the one before it and on what the calculations
    // after it touched, so the runs go on uninterrupted by anything that
    // writes the whole document; every snapshot is then read back.
    void RunEditsAndReview(int runs)
    {
        for (int run = 0; run < runs && !QTest::currentTestFailed(); ++run) {
            const int edits = 1 + Random(12);
            for (int edit = 0; edit < edits && !QTest::currentTestFailed(); ++edit)
                Edit();
            const int back = Random(FDocument->RedoUndo_CurrentIndex()) + (Random(4) == 0 ? edits : 0);
            for (int i = 0; i < back && !QTest::currentTestFailed(); ++i)
                UndoOrRedo(true);
            for (int i = 0; i < back && !QTest::currentTestFailed(); ++i)
                UndoOrRedo(false);
            if (Random(20) == 0)
                SaveAndOpen();
        }
    }

    // Edits whose calculation changed what the file stores of records other
    // than the one the edit named.
    int EditsThatChangedOtherRecords() const { return FChangedOthers; }

private:
    int Random(int below) { return int(FRandom() % std::uint32_t(below)); }

    template <class T>
    const T &Pick(std::initializer_list<T> values)
    {
        return values.begin()[Random(int(values.size()))];
    }

    QString NewName(const QString &prefix) { return prefix + QString::number(++FNames); }

    PPosition SomePosition()
    {
        const int count = FDocument->GlobalPositionsCount();
        return count > 0 ? FDocument->GetGlobalPosition(1 + Random(count)) : nullptr;
    }

    // A sheet of the document, looked for from a place picked at random;
    // otherwise when it has none.
    PPosition SomeSheet(PPosition otherwise)
    {
        const int count = FDocument->GlobalPositionsCount();
        const int start = Random(count);
        for (int i = 0; i < count; ++i) {
            const PPosition p = FDocument->GetGlobalPosition(1 + (start + i) % count);
            if (!p->Profile.IsCurved && p->Profile.Usual.Kind == ProfileKind::Sheet)
                return p;
        }
        return otherwise;
    }

    PMark SomeMark()
    {
        const int count = FDocument->Marks_GetCount();
        return count > 0 ? FDocument->Marks_GetMarkByIndex(1 + Random(count)) : nullptr;
    }

    // One change of the document, with values that the file keeps as they
    // are and values that it cannot keep: too many digits, too small,
    // negative, untrimmed, out of range, numbered the old way. Gives what
    // the window would say the change touched.
    TDocumentChange ChangeSomething()
    {
        PPosition p = SomePosition();
        PMark mark = SomeMark();
        if (!p || !mark)
            return AddSomething(p);
        const TDocumentChange ofPosition = TDocumentChange::OfPosition(p);
        switch (Random(25)) {
        case 0:
            p->Length = Pick({double(Random(12000)), 1234.5, 0.1 + 0.2, 1e-7, -3.0, 1e16});
            return ofPosition;
        case 1:
            p->Note = Pick<QString>({"", "  отв. ø22 ", "a|b", "x\ty", "<&>\"'", "\r\n"});
            return ofPosition;
        case 2:
            p->Profile.Usual.Kind = quint8(Pick({1, 6, 13, 4}));
            p->Profile.Usual.Weight = Pick({3.77, 78.5, 0.131, 2e-5});
            return ofPosition;
        case 3:
            p->Profile.IsCurved = !p->Profile.IsCurved;
            p->Profile.Curved.Kind = quint8(Pick({0, 1, 2, 11, 12}));
            return ofPosition;
        case 4:
            p->Width = Pick({0.0, 300.0, 0.3 + 0.0000001});
            return ofPosition;
        case 5:
            p->Name = NewName(Pick<QString>({"", "А", " Б"}));
            FDocument->SortGlobalPositions();
            return TDocumentChange::OfPositionList();
        case 6:
            return AddSomething(p);
        case 7:
            FDocument->DeleteGlobalPosition(1 + Random(FDocument->GlobalPositionsCount()));
            return TDocumentChange::OfPositionList();
        case 8:
            mark->SetCount(quint32(Random(5)));
            return TDocumentChange::OfMark(mark);
        case 9:
            if (mark->PositionsCount() > 0) {
                PMarkPosition markPosition = mark->GetMarkPosition(1 + Random(mark->PositionsCount()));
                markPosition->Count_T = Random(5) - 1;
                markPosition->Count_N = Random(3);
                markPosition->IsEnumerated = !markPosition->IsEnumerated;
            }
            return TDocumentChange::OfMarkPositions(mark);
        case 10:
            mark->Name = Pick<QString>({" ", ""}) + NewName(QStringLiteral("М")) + Pick<QString>({" ", ""});
            FDocument->Marks_Sort();
            return TDocumentChange::OfMarkList();
        case 11: {
            const QString name = NewName(QStringLiteral("К"));
            FDocument->Marks_Add(name);
            PMark added = FDocument->Marks_GetMarkByName(name);
            for (int i = 0; i < 3; ++i) {
                const QString positionName = SomePosition()->Name;
                if (!added->IsPositionExist(positionName))
                    added->AddPosition(positionName);
            }
            return TDocumentChange::OfMarkList();
        }
        case 12:
            FDocument->Marks_Delete(1 + Random(FDocument->Marks_GetCount()));
            return TDocumentChange::OfMarkList();
        case 13:
            FDocument->SetDrawingNumber(Pick<QString>({"", "КМД-1", " & <2>"}));
            FDocument->SetDrawingNote(NewName(QStringLiteral("лист ")));
            return TDocumentChange::OfEveryMark();
        case 14:
            FDocument->SetCommonWeldRatio(Pick({0.01, 0.015, 0.1 + 0.2}));
            return TDocumentChange::OfSettings();
        case 15:
            FDocument->SetHeavierRatio(Pick({1.0, 1.3, -0.5}));
            return TDocumentChange::OfSettings();
        case 16: {
            const TMark *source = SomeMark();
            mark->SetEnumerationMarkName(Random(3) == 0 ? QString() : source->Name);
            mark->SetEnumerationIsInverse(Random(2) == 0);
            for (const auto &markPosition : mark->PositionsList())
                markPosition->IsEnumerated = Random(2) == 0;
            return TDocumentChange::OfMarkPositions(mark);
        }
        case 17:
            mark->SetWeldPresence(Random(2) == 0);
            mark->SetForcedUnrounded(Random(2) == 0);
            mark->SetEmptyMarkPositionsCount(Pick({0, 2, 60}));
            mark->SetPseudoMarkCountList(Pick<QString>({"", "2|1"}));
            return TDocumentChange::OfMark(mark);
        case 18:
            if (mark->PositionsCount() > 0)
                mark->GetMarkPosition(1)->Name = QLatin1Char(' ') + mark->GetMarkPosition(1)->Name;
            return TDocumentChange::OfMarkPositions(mark);
        case 19: {
            // Made the same as another position: the two now repeat each
            // other, and the one it repeated before no longer does.
            const TPosition *other = SomePosition();
            const QString name = p->Name;
            *p = *other;
            p->Name = name;
            return ofPosition;
        }
        case 20: {
            // Made to repeat another mark where their mark positions agree.
            const TMark *source = SomeMark();
            if (source == mark || source->PositionsCount() == 0)
                return TDocumentChange::OfMarkPositions(mark);
            mark->SetEnumerationMarkName(source->Name);
            bool shared = false;
            for (const auto &markPosition : mark->PositionsList()) {
                if (const TMarkPosition *original = source->GetMarkPositionbyName(markPosition->Name)) {
                    *markPosition = *original;
                    markPosition->IsEnumerated = shared = true;
                }
            }
            if (!shared) {
                auto copied = std::make_unique<TMarkPosition>(*source->GetMarkPosition(1));
                copied->IsEnumerated = true;
                mark->AddPosition2(std::move(copied));
            }
            return TDocumentChange::OfMarkPositions(mark);
        }
        case 21: {
            // A sheet made the same as another position cell by cell, as a
            // user makes it: nothing derived comes along, and the sheet
            // keeps nothing of its area.
            const PPosition sheet = SomeSheet(p);
            const TPosition *other = SomePosition();
            sheet->Profile = other->Profile;
            sheet->Length = other->Length;
            sheet->Width = other->Width;
            sheet->AreaReal = other->AreaReal;
            sheet->Note = other->Note;
            return TDocumentChange::OfPosition(sheet);
        }
        case 22: {
            // Made to repeat every position of another mark, which its
            // enumeration then takes whole; a later edit may clear it again.
            const TMark *source = SomeMark();
            if (source == mark)
                return TDocumentChange::OfMarkPositions(mark);
            while (mark->PositionsCount() > 0)
                mark->DeletePosition(1);
            mark->SetEnumerationMarkName(source->Name);
            for (const auto &original : source->PositionsList()) {
                auto copied = std::make_unique<TMarkPosition>(*original);
                copied->IsEnumerated = true;
                mark->AddPosition2(std::move(copied));
            }
            return TDocumentChange::OfMarkPositions(mark);
        }
        default:
            // A count in a mark that another repeats: the repeating mark's
            // enumeration drops the mark position, or the mark it repeats.
            for (int i = 1; i <= FDocument->Marks_GetCount(); ++i) {
                const TMark *repeating = FDocument->Marks_GetMarkByIndex(i);
                const PMark source = FDocument->Marks_GetMarkByName(repeating->EnumerationMarkName());
                if (!source || source == repeating)
                    continue;
                for (const auto &markPosition : repeating->PositionsList()) {
                    const PMarkPosition original = source->GetMarkPositionbyName(markPosition->Name);
                    if (markPosition->IsEnumerated && original) {
                        original->Count_T += 1 + Random(2);
                        return TDocumentChange::OfMarkPositions(source);
                    }
                }
            }
            mark->SetCount(mark->Count() + 1);
            return TDocumentChange::OfMark(mark);
        }
    }

    // A position or a mark added, for a document short of either.
    TDocumentChange AddSomething(const TPosition *p)
    {
        if (!p || Random(2) == 0) {
            FDocument->AddGlobalPosition(MakeUsual(NewName(QString()), quint8(Pick({1, 6, 13})), 4.81, Random(5000)));
            return TDocumentChange::OfPositionList();
        }
        FDocument->Marks_Add(NewName(QStringLiteral("К")));
        return TDocumentChange::OfMarkList();
    }

    // The calculation that the window runs after the change: the edit step
    // for one position's or one mark's own fields, the step after a change
    // of the positions list, else the whole one.
    void Recalculate(const TDocumentChange &change)
    {
        if (FEnding == TEditEnding::Whole)
            FDocument->Calculate(FOptions);
        else
            FDocument->CalculateAfter(change, FOptions);
    }

    // As the window ends an edit: the snapshot, then the calculation. Hiding
    // a mark is no edit of what the file holds: it only recalculates.
    void Edit()
    {
        FClock.advance(std::uint64_t(Random(400)));
        if (Random(12) == 0) {
            PMark mark = SomeMark();
            if (mark)
                mark->SetIsHidden(!mark->IsHidden());
            Recalculate(TDocumentChange::OfMark(mark));
            return;
        }
        const TDocumentChange change = ChangeSomething();
        FDocument->RedoUndo_SaveCopyOfData(FEnding == TEditEnding::Whole ? TDocumentChange::WholeDocument() : change);
        FReference.SaveData(DomText());
        QCOMPARE(FDocument->RedoUndo_Count(), FReference.GetCounter());
        const QStringList stored = StoredFields(*FDocument);
        Recalculate(change);
        if (ChangedOtherRecords(stored, StoredFields(*FDocument), change))
            ++FChangedOthers;
    }

    // Whether lines of records other than the one the change names differ.
    static bool ChangedOtherRecords(const QStringList &before, const QStringList &after, const TDocumentChange &change)
    {
        const QString named = change.Position ? QStringLiteral("P;") + change.Position->Name + QLatin1Char(';')
                              : change.Mark   ? QStringLiteral("M;") + change.Mark->Name + QLatin1Char(';')
                                              : QString();
        if (named.isEmpty())
            return false;  // whole calculations are written whole
        bool inNamed = false;
        for (qsizetype i = 0; i < before.size(); ++i) {
            // Mark position lines go with the mark line above them.
            if (!before[i].startsWith(QLatin1Char(' ')))
                inNamed = !named.isEmpty() && before[i].startsWith(named);
            if (before[i] != after[i] && !inNamed)
                return true;
        }
        return false;
    }

    void UndoOrRedo(bool undo)
    {
        QByteArray text;
        TDocumentChange change;
        if (undo) {
            change = FDocument->RedoUndo_Undo();
            FReference.Undo(text);
        } else {
            change = FDocument->RedoUndo_Redo();
            FReference.Redo(text);
        }
        QCOMPARE(FDocument->RedoUndo_CurrentIndex(), FReference.CurrentIndex());
        if (text.isNull())
            return;  // nothing to undo or redo
        TWholeTextDocument whole(FOptions);
        whole.Read(text);
        // A restore of one record's fields keeps what the last calculation
        // derived until the calculation for the change; any other restore
        // leaves what reading the whole text leaves.
        if (change.Kind == TDocumentChange::TKind::Whole)
            QCOMPARE(EveryValue(*FDocument), EveryValue(*whole.document));
        whole.document->XML_SaveData();
        const QByteArray wholeText = SaveXmlText(*whole.dom);
        QCOMPARE(DomText(), wholeText);
        // Undo after undo without a snapshot between, now and then.
        if (Random(2) == 0)
            QCOMPARE(FDocument->Snapshot().Text(), wholeText);
        FDocument->CalculateAfter(change, FOptions);
        whole.document->Calculate(FOptions);
        QCOMPARE(EveryValue(*FDocument), EveryValue(*whole.document));
    }

    void SaveAndOpen()
    {
        QVERIFY(FDocument->SaveToFile(FPath));
        QCOMPARE(InflatedFile(FPath), DomText());
        QVERIFY(FDocument->LoadFromFile(FPath, FOptions));
        Begin();
        // What the file held may read otherwise than it was written (a bent
        // section of kind 1 reads as kind 11): the text is the writer's.
        QCOMPARE(FDocument->Snapshot().Text(), DomText());
        QVERIFY(FDocument->SaveToFile(FPath));
        QCOMPARE(InflatedFile(FPath), DomText());
    }

    FixedClock FClock;
    std::mt19937 FRandom;
    TCalculationOptions FOptions;
    QString FPath;
    pugi::xml_document *FDom = nullptr;
    std::unique_ptr<TSpecification> FDocument;
    TRedoUndo<QByteArray> FReference;
    int FNames = 0;
    TEditEnding FEnding;
    int FChangedOthers = 0;
};

// An edit whose calculation leaves a record otherwise than reading the
// file gives it, unless what it derives depends on what the file stores
// alone.
enum class TFirstEdit { SheetMadeAnAngle, EnumerationCleared };

}  // namespace

Q_DECLARE_METATYPE(TEditEnding)
Q_DECLARE_METATYPE(TFirstEdit)

class UndoSessionsTest : public QObject {
    Q_OBJECT

private slots:
    void sessionsGiveWhatTheWholeTextsGive_data();
    void sessionsGiveWhatTheWholeTextsGive();
    void openedFileGivesTheWritersTextFirst_data();
    void openedFileGivesTheWritersTextFirst();
    void undoOfOneRecordKeepsNothingReadingDrops_data();
    void undoOfOneRecordKeepsNothingReadingDrops();
};

void UndoSessionsTest::sessionsGiveWhatTheWholeTextsGive_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<TEditEnding>("ending");
    for (unsigned seed = 1; seed <= 8; ++seed) {
        QTest::addRow("whole, seed %u", seed) << seed << TEditEnding::Whole;
        QTest::addRow("as the window, seed %u", seed) << seed << TEditEnding::AsTheWindow;
    }
}

// Every undo and redo gives the document that reading the whole text of the
// history of today into a cleared document gives, derived values included,
// and the same values after the calculation that follows. Snapshots that
// the window writes for the records an edit named, and for those its edit
// step touched, hold what the whole texts hold: a record they miss would
// come back from undo or redo as it was before.
void UndoSessionsTest::sessionsGiveWhatTheWholeTextsGive()
{
    QFETCH(unsigned, seed);
    QFETCH(TEditEnding, ending);
    const TCalculationOptions options = VariedOptions(seed);
    QTemporaryDir folder;
    TSession session(seed, options, folder.path(), ending);
    bench::TDocumentGenerator(60).Fill(session.Document());
    session.Document().Calculate(options);
    session.Begin();
    if (ending == TEditEnding::Whole) {
        session.Run(400);
        return;
    }
    session.Run(200);
    session.RunEditsAndReview(40);
    QVERIFY2(session.EditsThatChangedOtherRecords() > 0, "no edit step changed a record that its edit did not name");
}

void UndoSessionsTest::openedFileGivesTheWritersTextFirst_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::newRow("as written") << QString() << QString();
    QTest::newRow("another number form") << R"x(length="(\d+)")x" << R"x(length="\1.0")x";
    QTest::newRow("a leading zero") << R"x(count_t="(\d)")x" << R"x(count_t="0\1")x";
    QTest::newRow("old numbering of bent sections") << R"x(kind="12")x" << R"x(kind="2")x";
    QTest::newRow("blanks around a mark's name") << R"x(<Mark name="([^"]*)")x" << R"x(<Mark name=" \1 ")x";
    QTest::newRow("another letter case") << R"x(is_enumerated="True")x" << R"x(is_enumerated="true")x";
    QTest::newRow("an escaped letter") << R"x(steel_name="C)x" << R"x(steel_name="&#67;)x";
    QTest::newRow("a blank note") << R"x(<Note></Note>)x" << R"x(<Note> </Note>)x";
    QTest::newRow("other indenting") << R"x(\n\t\t<Position)x" << "\n  <Position";
    // Position 1 is an angle: its width reads as 0.
    QTest::newRow("a width that is not kept") << R"x(<Position name="1" width="0")x" << R"x(<Position name="1" width="120")x";
    QTest::newRow("a comment between") << R"x(</Position>\n)x" << "</Position>\n<!-- x -->\n";
    QTest::newRow("a wider range of marks") << R"x(empty_mark_positions_count="1")x" << R"x(empty_mark_positions_count="70")x";
}

// A file of another writer, or changed by hand, opens to the first snapshot
// that the writer's text of its records gives; every element the writer
// would write alike is taken from the file, the others are written anew.
void UndoSessionsTest::openedFileGivesTheWritersTextFirst()
{
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QTemporaryDir folder;
    TSession session(7, {}, folder.path());
    TSpecification &document = session.Document();
    bench::TDocumentGenerator(120).Fill(document);
    document.Calculate({});
    const QString path = folder.filePath(QStringLiteral("changed.tvk"));
    QVERIFY(document.SaveToFile(path));
    QString text = QString::fromUtf8(InflatedFile(path));
    if (!pattern.isEmpty()) {
        const QString before = text;
        text.replace(QRegularExpression(pattern), replacement);
        QVERIFY(text != before);
    }
    QVERIFY(WriteCompressed(path, text.toUtf8()));

    QVERIFY(document.LoadFromFile(path, {}));
    const QStringList loaded = EveryValue(document);
    session.Begin();
    QCOMPARE(document.Snapshot().Text(), session.DomText());
    QCOMPARE(EveryValue(document), loaded);
    session.Run(150);
}

void UndoSessionsTest::undoOfOneRecordKeepsNothingReadingDrops_data()
{
    QTest::addColumn<TFirstEdit>("firstEdit");
    QTest::newRow("a sheet made the same as an angle") << TFirstEdit::SheetMadeAnAngle;
    QTest::newRow("an enumeration of every position cleared") << TFirstEdit::EnumerationCleared;
}

// An edit, then an edit of another record undone: the undo puts that one
// record back and keeps the others as they are, which must then be what
// reading the snapshot gives. A sheet made the same as an angle repeats it,
// shown so at once and after the undo as in the file opened again.
void UndoSessionsTest::undoOfOneRecordKeepsNothingReadingDrops()
{
    QFETCH(TFirstEdit, firstEdit);
    FixedClock clock;
    const TCalculationOptions options;
    TWholeTextDocument edited(options);
    TSpecification &document = *edited.document;
    document.AddGlobalPosition(MakeUsual(QStringLiteral("1"), 1, 3.77, 1000));
    document.AddGlobalPosition(MakeSheet(QStringLiteral("2"), 1000, 200, 0));
    document.AddGlobalPosition(MakeUsual(QStringLiteral("3"), 1, 4.81, 2000, 0, QStringLiteral("L63x5")));
    NewMark(document, QStringLiteral("М1"), 2, {{QStringLiteral("1"), 2, 0}, {QStringLiteral("2"), 1, 0}});
    PMark repeating = NewMark(document, QStringLiteral("М2"), 1, {{QStringLiteral("1"), 2, 0}, {QStringLiteral("2"), 1, 0}});
    repeating->SetEnumerationMarkName(QStringLiteral("М1"));
    for (const auto &markPosition : repeating->PositionsList())
        markPosition->IsEnumerated = true;
    NewMark(document, QStringLiteral("М3"), 1, {{QStringLiteral("3"), 1, 0}});
    document.Calculate(options);
    QVERIFY(repeating->EnumerationAllSelected());
    document.RedoUndo_SaveCopyOfData();

    // Each edit its own undo step, ended as the window ends it.
    const auto endEdit = [&](const TDocumentChange &change) {
        clock.advance(1000);
        document.RedoUndo_SaveCopyOfData(change);
        const QByteArray snapshotText = edited.Text();
        document.CalculateAfter(change, options);
        return snapshotText;
    };
    const PPosition sheet = document.FindGlobalPosition(QStringLiteral("2"));
    const PPosition angle = document.FindGlobalPosition(QStringLiteral("1"));
    QByteArray snapshotText;
    if (firstEdit == TFirstEdit::SheetMadeAnAngle) {
        // Its section and length as the cells take them, nothing derived.
        sheet->Profile = angle->Profile;
        sheet->Length = angle->Length;
        CalculatePosition(sheet, options);
        snapshotText = endEdit(TDocumentChange::OfPosition(sheet));
        QVERIFY(angle->HasDuplicate && sheet->HasDuplicate);
    } else {
        repeating->SetEnumerationMarkName(QString());
        snapshotText = endEdit(TDocumentChange::OfMarkPositions(repeating));
    }
    const PPosition other = document.FindGlobalPosition(QStringLiteral("3"));
    other->Length = 2500;
    endEdit(TDocumentChange::OfPosition(other));

    const TDocumentChange undone = document.RedoUndo_Undo();
    QVERIFY(undone.Kind == TDocumentChange::TKind::Position && undone.Position == other);
    document.CalculateAfter(undone, options);
    TWholeTextDocument read(options);
    read.Read(snapshotText);
    read.document->Calculate(options);
    QCOMPARE(EveryValue(document), EveryValue(*read.document));
    if (firstEdit == TFirstEdit::SheetMadeAnAngle) {
        QVERIFY(angle->HasDuplicate && sheet->HasDuplicate);
        QCOMPARE(sheet->AreaNominal, 0.0);
    } else {
        QVERIFY(!repeating->EnumerationAllSelected());
    }
}

QTEST_GUILESS_MAIN(UndoSessionsTest)
#include "tst_undosessions.moc"
