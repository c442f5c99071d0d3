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

    pugi::xml_document *dom = nullptr;
    std::unique_ptr<TSpecification> document;
};

QStringList Everything(const TSpecification &document)
{
    return StoredFields(document) + DerivedFields(document);
}

// A session of a user: edits of every kind, each ending as the window ends
// an edit, undos, redos, snapshots taken for autosave, saving and opening
// again. The document is compared with the reference after every step.
class TSession {
public:
    TSession(std::uint32_t seed, const TCalculationOptions &options, const QString &folder)
        : FRandom(seed), FOptions(options), FPath(folder + QStringLiteral("/session.tvk"))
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

    PMark SomeMark()
    {
        const int count = FDocument->Marks_GetCount();
        return count > 0 ? FDocument->Marks_GetMarkByIndex(1 + Random(count)) : nullptr;
    }

    // One change of the document, with values that the file keeps as they
    // are and values that it cannot keep: too many digits, too small,
    // negative, untrimmed, out of range, numbered the old way.
    void ChangeSomething()
    {
        PPosition p = SomePosition();
        PMark mark = SomeMark();
        switch (Random(19)) {
        case 0:
            if (p)
                p->Length = Pick({double(Random(12000)), 1234.5, 0.1 + 0.2, 1e-7, -3.0, 1e16});
            break;
        case 1:
            if (p)
                p->Note = Pick<QString>({"", "  отв. ø22 ", "a|b", "x\ty", "<&>\"'", "\r\n"});
            break;
        case 2:
            if (p) {
                p->Profile.Usual.Kind = quint8(Pick({1, 6, 13, 4}));
                p->Profile.Usual.Weight = Pick({3.77, 78.5, 0.131, 2e-5});
            }
            break;
        case 3:
            if (p) {
                p->Profile.IsCurved = !p->Profile.IsCurved;
                p->Profile.Curved.Kind = quint8(Pick({0, 1, 2, 11, 12}));
            }
            break;
        case 4:
            if (p)
                p->Width = Pick({0.0, 300.0, 0.3 + 0.0000001});
            break;
        case 5:
            if (p) {
                p->Name = NewName(Pick<QString>({"", "А", " Б"}));
                FDocument->SortGlobalPositions();
            }
            break;
        case 6:
            FDocument->AddGlobalPosition(MakeUsual(NewName(QString()), quint8(Pick({1, 6, 13})), 4.81, Random(5000)));
            break;
        case 7:
            if (p)
                FDocument->DeleteGlobalPosition(1 + Random(FDocument->GlobalPositionsCount()));
            break;
        case 8:
            if (mark)
                mark->SetCount(quint32(Random(5)));
            break;
        case 9:
            if (mark && mark->PositionsCount() > 0) {
                PMarkPosition markPosition = mark->GetMarkPosition(1 + Random(mark->PositionsCount()));
                markPosition->Count_T = Random(5) - 1;
                markPosition->Count_N = Random(3);
                markPosition->IsEnumerated = !markPosition->IsEnumerated;
            }
            break;
        case 10:
            if (mark) {
                mark->Name = Pick<QString>({" ", ""}) + NewName(QStringLiteral("М")) + Pick<QString>({" ", ""});
                FDocument->Marks_Sort();
            }
            break;
        case 11: {
            const QString name = NewName(QStringLiteral("К"));
            FDocument->Marks_Add(name);
            PMark added = FDocument->Marks_GetMarkByName(name);
            for (int i = 0; i < 3 && p; ++i) {
                const QString positionName = SomePosition()->Name;
                if (!added->IsPositionExist(positionName))
                    added->AddPosition(positionName);
            }
            break;
        }
        case 12:
            if (mark)
                FDocument->Marks_Delete(1 + Random(FDocument->Marks_GetCount()));
            break;
        case 13:
            FDocument->SetDrawingNumber(Pick<QString>({"", "КМД-1", " & <2>"}));
            FDocument->SetDrawingNote(NewName(QStringLiteral("лист ")));
            break;
        case 14:
            FDocument->SetCommonWeldRatio(Pick({0.01, 0.015, 0.1 + 0.2}));
            break;
        case 15:
            FDocument->SetHeavierRatio(Pick({1.0, 1.3, -0.5}));
            break;
        case 16:
            if (mark) {
                const TMark *source = SomeMark();
                mark->SetEnumerationMarkName(Random(3) == 0 ? QString() : source->Name);
                mark->SetEnumerationIsInverse(Random(2) == 0);
                for (const auto &markPosition : mark->PositionsList())
                    markPosition->IsEnumerated = Random(2) == 0;
            }
            break;
        case 17:
            if (mark) {
                mark->SetWeldPresence(Random(2) == 0);
                mark->SetForcedUnrounded(Random(2) == 0);
                mark->SetEmptyMarkPositionsCount(Pick({0, 2, 60}));
                mark->SetPseudoMarkCountList(Pick<QString>({"", "2|1"}));
            }
            break;
        case 18:
            if (mark && mark->PositionsCount() > 0)
                mark->GetMarkPosition(1)->Name = QLatin1Char(' ') + mark->GetMarkPosition(1)->Name;
            break;
        }
    }

    // As the window ends an edit: the snapshot, then the calculation. Hiding
    // a mark is no edit of what the file holds: it only recalculates.
    void Edit()
    {
        FClock.advance(std::uint64_t(Random(400)));
        if (Random(12) == 0) {
            if (PMark mark = SomeMark())
                mark->SetIsHidden(!mark->IsHidden());
            FDocument->Calculate(FOptions);
            return;
        }
        ChangeSomething();
        FDocument->RedoUndo_SaveCopyOfData();
        FReference.SaveData(DomText());
        QCOMPARE(FDocument->RedoUndo_Count(), FReference.GetCounter());
        FDocument->Calculate(FOptions);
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
            QCOMPARE(Everything(*FDocument), Everything(*whole.document));
        whole.document->XML_SaveData();
        const QByteArray wholeText = SaveXmlText(*whole.dom);
        QCOMPARE(DomText(), wholeText);
        // Undo after undo without a snapshot between, now and then.
        if (Random(2) == 0)
            QCOMPARE(FDocument->Snapshot().Text(), wholeText);
        FDocument->CalculateAfter(change, FOptions);
        whole.document->Calculate(FOptions);
        QCOMPARE(Everything(*FDocument), Everything(*whole.document));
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
};

}  // namespace

class UndoSessionsTest : public QObject {
    Q_OBJECT

private slots:
    void sessionsGiveWhatTheWholeTextsGive_data();
    void sessionsGiveWhatTheWholeTextsGive();
    void openedFileGivesTheWritersTextFirst_data();
    void openedFileGivesTheWritersTextFirst();
};

void UndoSessionsTest::sessionsGiveWhatTheWholeTextsGive_data()
{
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Every undo and redo gives the document that reading the whole text of the
// history of today into a cleared document gives, derived values included,
// and the same values after the calculation that follows.
void UndoSessionsTest::sessionsGiveWhatTheWholeTextsGive()
{
    QFETCH(unsigned, seed);
    const TCalculationOptions options = VariedOptions(seed);
    QTemporaryDir folder;
    TSession session(seed, options, folder.path());
    bench::TDocumentGenerator(60).Fill(session.Document());
    session.Document().Calculate(options);
    session.Begin();
    session.Run(400);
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
    const QStringList loaded = Everything(document);
    session.Begin();
    QCOMPARE(document.Snapshot().Text(), session.DomText());
    QCOMPARE(Everything(document), loaded);
    session.Run(150);
}

QTEST_GUILESS_MAIN(UndoSessionsTest)
#include "tst_undosessions.moc"
