/*
 * Helpers that write, read and compress document files, and that turn a document into lines of
 * text so tests can compare two documents exactly. StoredFields dumps what the file keeps and
 * DerivedFields dumps what calculation produces; EveryValue joins the two. FillDocument builds a
 * sample document and calculates it as its last step, so both dumps are filled. VariedOptions
 * gives tests a different set of calculation options for each seed.
 */
#pragma once

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DocumentFixture.h"

#include <QFile>
#include <QString>
#include <QStringList>

// Document files, a dump of what the file stores and a document that sets
// every stored value, for the tests of the document file, the undo history
// and damaged files.
namespace fixtures {

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The result is true only when the file opens and every byte is written, so a short write
    // counts as a failure. Truncate makes a shorter content replace a longer file without leaving
    // an old tail.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file looks the same as an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteCompressed(const QString &path, const QByteArray &xmlText)
{
    QByteArray compressed;
    // If compression fails, the && stops before WriteFile, so nothing is written to the path.
    return CompressStream(xmlText, compressed) && WriteFile(path, compressed);
}

// The XML text that a document file holds.
inline QByteArray InflatedFile(const QString &path)
{
    QByteArray text;
    DecompressStream(ReadFile(path), text);
    return text;
}

inline QString Exact(double value)
{
    // Seventeen significant digits are enough for any double to read back exactly, so two dumps
    // differ whenever the values differ at all; for example, 0.1 prints as 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

inline QString Flag(bool value)
{
    // Flags are written as 1 or 0 so that they fit the semicolon-joined lines.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Every value the document file stores, one line per record, in list order.
inline QStringList StoredFields(const TSpecification &document)
{
    QStringList lines;
    // The first line is the document header: file id, common weld ratio, heavier ratio, drawing
    // number and drawing note.
    lines << QStringList{document.GetUniqueFileID(), Exact(document.CommonWeldRatio()),
                         Exact(document.GetHeavierRatio()), document.DrawingNumber(), document.DrawingNote()}
                 .join(QLatin1Char(';'));
    // Positions are indexed from 1 to the count inclusive, the same as marks, metal rows and
    // fastener rows below.
    for (int i = 1; i <= document.GlobalPositionsCount(); ++i) {
        const TPosition *p = document.GetGlobalPosition(i);
        const TUsual &u = p->Profile.Usual;
        const TCurved &c = p->Profile.Curved;
        // The usual and curved profile parts are both dumped whatever IsCurved says, so a change
        // in the part not in use still shows.
        lines << QStringList{QStringLiteral("P"), p->Name, Exact(p->Length), Exact(p->Width), Exact(p->AreaReal),
                             p->Note, Flag(p->Profile.IsCurved), u.Name, u.GOST, QString::number(u.Kind),
                             Exact(u.Weight), u.Steel.Name, u.Steel.Info, c.PublicName, c.PrivateName, c.GOST,
                             QString::number(c.Kind), Flag(c.IsEqualRegiments), Exact(c.Thickness), Exact(c.Width1),
                             Exact(c.Width2), Exact(c.Height), c.Note, Exact(c.Radius), Exact(c.Weight),
                             c.Steel.Name, c.Steel.Info, Exact(c.WeightListMetal)}
                     .join(QLatin1Char(';'));
    }
    for (int i = 1; i <= document.Marks_GetCount(); ++i) {
        const TMark *m = document.Marks_GetMarkByIndex(i);
        lines << QStringList{QStringLiteral("M"), m->Name, QString::number(m->Count()), Flag(m->WeldPresence()),
                             m->EnumerationMarkName(), Flag(m->EnumerationIsInverse()),
                             QString::number(m->EmptyMarkPositionsCount()), m->PseudoMarkCountList(), m->Note,
                             m->Description, Flag(m->ForcedUnrounded())}
                     .join(QLatin1Char(';'));
        // Each mark's positions follow it on their own lines, marked " MP", so reordering
        // positions within a mark changes the dump.
        for (const auto &mp : m->PositionsList())
            lines << QStringList{QStringLiteral(" MP"), mp->Name, QString::number(mp->Count_T),
                                 QString::number(mp->Count_N), Flag(mp->IsEnumerated)}
                         .join(QLatin1Char(';'));
    }
    return lines;
}

// Every value the document derives, one line per record: the positions'
// areas, weights, reference counts and duplicate flags; the marks' weights,
// weld ratios, hidden flags and enumeration; the totals; the metal and
// fastener rows in their order.
inline QStringList DerivedFields(const TSpecification &document)
{
    QStringList lines;
    // The totals come first, as a single line ahead of the per-record lines.
    lines << QStringList{Exact(document.CommonWeight()), Exact(document.CommonWeldWeight()),
                         Exact(document.CommonMetalWeight()), Exact(document.CommonMetizWeight())}
                 .join(QLatin1Char(';'));
    for (int i = 1; i <= document.GlobalPositionsCount(); ++i) {
        const TPosition *p = document.GetGlobalPosition(i);
        lines << QStringList{QStringLiteral("P"), p->Name, Exact(p->AreaNominal), Exact(p->TrueWeight),
                             Exact(p->Weight), QString::number(p->ReferenceCount), Flag(p->HasDuplicate)}
                     .join(QLatin1Char(';'));
    }
    for (int i = 1; i <= document.Marks_GetCount(); ++i) {
        const TMark *m = document.Marks_GetMarkByIndex(i);
        QStringList line{QStringLiteral("M"), m->Name, Exact(m->PureWeight()), Exact(m->WeldWeight()),
                         Exact(m->Weight()), Exact(m->CommonWeight()), Exact(m->WeldRatio()), Flag(m->IsHidden()),
                         Flag(m->EnumerationAllSelected()), m->EnumerationText(),
                         Exact(m->EnumerationPositionsWeight()), QString::number(m->EnumerationPositoinsCount())};
        // Each mark position's common weight is added to the end of its mark's line, in list
        // order.
        for (const auto &mp : m->PositionsList())
            line << Exact(mp->CommonWeight);
        lines << line.join(QLatin1Char(';'));
    }
    for (int i = 1; i <= document.Metal_GetCount(); ++i) {
        const TMetal *row = document.Metal_GetMetalByIndex(i);
        lines << QStringList{QStringLiteral("metal"), QString::number(row->Kind), row->ProfileName, row->Steel.Name,
                             row->Steel.Info, row->GOST, Exact(row->Weight)}
                     .join(QLatin1Char(';'));
    }
    for (int i = 1; i <= document.Metiz_GetCount(); ++i) {
        const TMetiz *row = document.Metiz_GetMetizByIndex(i);
        lines << QStringList{QStringLiteral("metiz"), row->Name, row->GOST, row->Steel.Name, row->Steel.Info,
                             QString::number(row->Count), Exact(row->Weight), Exact(row->CommonWeight), row->Note}
                     .join(QLatin1Char(';'));
    }
    return lines;
}

inline QStringList EveryValue(const TSpecification &document)
{
    // Stored lines come before derived lines. Equal lists mean the two documents match both in
    // what they keep and in what they calculate.
    return StoredFields(document) + DerivedFields(document);
}

// Calculation options that go through every rounding type, fasteners
// counted in marks or not, metal grouped by section or by steel, and now
// and then an expense ratio, as the seed goes up.
inline TCalculationOptions VariedOptions(unsigned seed)
{
    TCalculationOptions options;
    // The four parts cycle with periods 4, 3, 2 and 5, so the pattern repeats every 60 seeds. For
    // example, seed 10 gives rounding type 2, fasteners not counted (10 % 3 = 1), grouping by
    // section (10 % 2 = 0) and expense ratio 0.02 (10 % 5 = 0).
    options.RoundingType = TRoundingType(seed % 4);
    options.ConsiderMetizInMark = seed % 3 == 0;
    options.MetalSampleByProfile = seed % 2 == 0;
    options.ExpenseRatio = seed % 5 == 0 ? 0.02 : 0.0;
    return options;
}

inline std::unique_ptr<TPosition> MakeSheet(const QString &name, double length, double width, double areaReal)
{
    auto p = MakeUsual(name, ProfileKind::Sheet, 78.5, length, width, QStringLiteral("-10"));
    // AreaReal is set after MakeUsual returns, so it replaces whatever value that call gave.
    p->AreaReal = areaReal;
    return p;
}

// A document with rolled and bent sections, sheets and a piece item, and
// marks whose stored settings are all away from their defaults.
inline void FillDocument(TSpecification &document)
{
    document.SetUniqueFileID(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    document.SetCommonWeldRatio(0.025);
    document.SetHeavierRatio(1.15);
    document.SetDrawingNumber(QStringLiteral("КМД-1"));
    // The note contains <, & and quotes, which a text-based XML file has to escape and then read
    // back unchanged.
    document.SetDrawingNote(QStringLiteral("Лист <1> & \"2\""));

    AddCalculated(document, MakeUsual(QStringLiteral("1"), 1, 3.77, 1250));
    AddCalculated(document, MakeSheet(QStringLiteral("2"), 400, 250, 0.09));
    auto bent = MakeBent(QStringLiteral("3"), ProfileKind::BentTwoFlanges, 4.2, 2500);
    TCurved &c = bent->Profile.Curved;
    c.IsEqualRegiments = true;
    c.Thickness = 4;
    c.Width1 = 50;
    c.Width2 = 60.5;
    c.Height = 100;
    c.Radius = 6;
    c.Note = QStringLiteral("разв. 210");
    c.Steel.Info = QStringLiteral("ГОСТ 27772-88");
    c.WeightListMetal = 7.85;
    // The note contains a '|' character, so a separator inside a text value is also tested.
    bent->Note = QStringLiteral("гнуть|по месту");
    AddCalculated(document, std::move(bent));
    AddCalculated(document, MakeUsual(QStringLiteral("4"), ProfileKind::PieceItem, 0.25, 0, 0, QStringLiteral("Болт М16")));

    // 4294967295 is the largest quint32, so it tests the upper end of a mark count.
    PMark column = NewMark(document, QStringLiteral("К1"), 4294967295u, {{QStringLiteral("3"), 1, 1, 0, false}});
    column->SetWeldPresence(false);
    column->SetEmptyMarkPositionsCount(0);

    // Repeats the column's position 3, so that the enumeration keeps it.
    PMark beam = NewMark(document, QStringLiteral("Б1"), 3,
                         {{QStringLiteral("1"), 2, 1, 0, false}, {QStringLiteral("2"), 4, 0, 0, false},
                          {QStringLiteral("3"), 1, 1, 0, false}, {QStringLiteral("4"), 8, 0, 0, false}});
    beam->SetEnumerationMarkName(QStringLiteral("К1"));
    // This flag is set through the mark position itself, after the mark was made with the flag
    // off.
    beam->GetMarkPositionbyName(QStringLiteral("3"))->IsEnumerated = true;
    beam->SetEnumerationIsInverse(false);
    beam->SetEmptyMarkPositionsCount(2);
    beam->SetPseudoMarkCountList(QStringLiteral("2|1"));
    beam->Note = QStringLiteral("примечание");
    beam->Description = QStringLiteral("Балка");
    beam->SetForcedUnrounded(true);
    // The document is calculated with its own options at the end, so DerivedFields sees calculated
    // values for every position and mark added above.
    document.Calculate(document.CalculationOptions());
}

}  // namespace fixtures
