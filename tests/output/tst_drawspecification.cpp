/*
 * Checks that drawing a document's specification writes a stream of instruction lines: a
 * text-style line first, then lines starting with 1|, 2| or 3|, whose text instructions the Texts
 * helper pulls out in order. Some tests draw the larger DrawableDocument fixture and find tables
 * by their header texts. Others build small documents from NewDocument, MakeUsual and NewMark. The
 * remaining tests read the per-mark table data directly. Some of those then call
 * Marks_GetInfoForDrawing_CrossTNPositions on that same data, which adds cross rows to it.
 */
#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "output/Drawing.h"
#include "support/DocumentFixture.h"
#include "support/DrawingFixtures.h"
#include "support/MessageRecorder.h"
#include "support/ModelFixtures.h"

#include <QtTest>

using fixtures::DrawableDocument;
using fixtures::FillFixture;
using fixtures::MakeUsual;
using fixtures::NewDocument;

namespace {

// The texts of the text instructions, in order.
QStringList Texts(const QStringList &lines)
{
    // A line counts only when its first field is 2; section(…, 1, 1) takes the field after it, so
    // "2|М1|…" yields М1.
    QStringList texts;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("2|")))
            texts << line.section(QLatin1Char('|'), 1, 1);
    return texts;
}

}  // namespace

class DrawSpecificationTest : public QObject {
    Q_OBJECT

private slots:
    void documentWithoutMarksWritesNothing()
    {
        auto document = NewDocument();
        // The stream starts as "x" so the check shows that a document without marks neither
        // appends to nor clears what the caller passed.
        QByteArray stream("x");
        document->DrawSpecification(stream, TOutputOptions());
        QCOMPARE(stream, QByteArray("x"));
    }

    void missingPositionStopsWithWarning()
    {
        MessageRecorder recorder;
        auto document = NewDocument();
        FillFixture(*document);  // mark Б1 names the missing position 9
        QByteArray stream;
        document->DrawSpecification(stream, TOutputOptions());
        // Drawing stops before writing any line, and exactly one warning, naming the mark, is
        // reported.
        QVERIFY(stream.isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].kind, MessageKind::Warning);
        QCOMPARE(recorder.messages[0].text, QStringLiteral("Не могу получить данные для отрисовки марки Б1"));
    }

    void wholeDocument()
    {
        auto document = DrawableDocument();
        document->Marks_GetMarkByName(QStringLiteral("М1"))->SetPseudoMarkCountList(QStringLiteral("2|1|3|"));
        document->Marks_GetMarkByName(QStringLiteral("М3"))->SetPseudoMarkCountList(QStringLiteral("5"));
        QByteArray stream;
        document->DrawSpecification(stream, TOutputOptions());
        // The text ends in CRLF and carries no UTF-8 byte order mark.
        QVERIFY(stream.endsWith("\r\n"));
        QVERIFY(!stream.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = fixtures::InstructionLines(stream);
        QCOMPARE(lines.first(), QStringLiteral("MyStyle|0|1|0.7|15|0|0|romand.shx|"));
        // Apart from the style line, each line must be an instruction of kind 1, 2 or 3; a failure
        // prints the offending line.
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(QStringLiteral("1|")) || line.startsWith(QStringLiteral("2|")) ||
                         line.startsWith(QStringLiteral("3|")) || line == lines.first(),
                     qPrintable(line));

        const QStringList texts = Texts(lines);
        // Hidden М3 and weightless А1 are in neither table, nor are М3's pseudo-marks.
        QVERIFY(!texts.contains(QStringLiteral("М3")));
        QVERIFY(!texts.contains(QStringLiteral("А1")));
        QVERIFY(!texts.contains(QStringLiteral("М3-1")));
        // Marks table rows in mark order, then the pseudo-mark rows.
        const qsizetype marksHeader = texts.indexOf(QStringLiteral("Требуется изготовить"));
        QVERIFY(marksHeader > 0);
        // The first row starts seven texts past the header. Seven rows of four texts follow: four
        // marks and three pseudo-marks.
        const QStringList rows = texts.mid(marksHeader + 7, 7 * 4);
        const TMark *b1 = document->Marks_GetMarkByName(QStringLiteral("Б1"));
        // A mark row holds the name, the count, and the unit and common weights written by
        // FloatToStrDot.
        QCOMPARE(rows.mid(0, 4), (QStringList{"Б1", "1", FloatToStrDot(b1->Weight()), FloatToStrDot(b1->CommonWeight())}));
        QCOMPARE(rows.at(4), QStringLiteral("М1"));
        QCOMPARE(rows.at(8), QStringLiteral("М2"));
        QCOMPARE(rows.at(12), QStringLiteral("М4"));
        // Pseudo-mark rows carry their own counts but "-" in both weight columns.
        QCOMPARE(rows.mid(16, 12), (QStringList{"М1-1", "2", "-", "-", "М1-2", "1", "-", "-", "М1-3", "3", "-", "-"}));
        // Weld with the document's ratio, metal table, fastener table last.
        QVERIFY(texts.contains(QStringLiteral("На сварку 1%")));
        QVERIFY(texts.contains(QStringLiteral("верх низ")));
        QVERIFY(texts.indexOf(QStringLiteral("Выборка металла")) > marksHeader);
        QVERIFY(texts.indexOf(QStringLiteral("Ведомость метизов")) > texts.indexOf(QStringLiteral("Выборка металла")));
        // The last text of all is the total fastener weight, rounded by RoundValue(…, -2).
        QCOMPARE(texts.last(), FloatToStrDot(RoundValue(document->CommonMetizWeight(), -2)));
        // Searching backward from the fastener header finds the metal table's "Итого", not a later
        // one. The text after it is metal weight plus weld weight.
        const qsizetype metalTotal = texts.lastIndexOf(QStringLiteral("Итого"), texts.indexOf(QStringLiteral("Ведомость метизов")));
        QCOMPARE(texts.at(metalTotal + 1), FloatToStrDot(document->CommonMetalWeight() + document->CommonWeldWeight()));

        // A second request gives the same text.
        QByteArray again;
        // A second draw gives the same bytes, so drawing changes nothing that affects the next
        // draw.
        document->DrawSpecification(again, TOutputOptions());
        QCOMPARE(again, stream);
    }

    void documentWithoutFastenersEndsWithTotalsLines()
    {
        auto document = NewDocument();
        document->AddGlobalPosition(MakeUsual("1", 1, 3.77, 1000));
        fixtures::NewMark(*document, "М1", 1, {{"1", 1, 0}});
        QByteArray stream;
        document->DrawSpecification(stream, TOutputOptions());
        const QStringList lines = fixtures::InstructionLines(stream);
        // Side by side: nine vertical lines of width 0.5 close the text.
        for (int i = 1; i <= 9; ++i)
            QVERIFY2(lines.at(lines.size() - i).startsWith(QStringLiteral("1|5|")), qPrintable(lines.at(lines.size() - i)));
        // With no fastener positions, the fastener table and its header are left out entirely.
        QVERIFY(!Texts(lines).contains(QStringLiteral("Ведомость метизов")));
    }

    // In WAN mode the caption appends the weld ratio as a percent, so 0.015 becomes "1.5%". With
    // the mode off, the caption is bare.
    void weldCaptionFollowsWanMode_data()
    {
        QTest::addColumn<bool>("wanMode");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("caption");
        QTest::newRow("on, 1%") << true << 0.01 << QStringLiteral("На сварку 1%");
        QTest::newRow("on, 1.5%") << true << 0.015 << QStringLiteral("На сварку 1.5%");
        QTest::newRow("off") << false << 0.01 << QStringLiteral("На сварку");
    }
    void weldCaptionFollowsWanMode()
    {
        QFETCH(bool, wanMode);
        QFETCH(double, ratio);
        QFETCH(QString, caption);
        auto document = NewDocument();
        document->SetCommonWeldRatio(ratio);
        document->AddGlobalPosition(MakeUsual("1", 1, 100, 1000));
        fixtures::NewMark(*document, "М1", 1, {{"1", 1, 0}});
        QByteArray stream;
        // The designated initializer sets only WANMode; every other option keeps its default.
        document->DrawSpecification(stream, {.WANMode = wanMode});
        QVERIFY(Texts(fixtures::InstructionLines(stream)).contains(caption));
    }

    // In the English rows, "Поз." becomes "Pos." and "по" becomes "by". The "Все позиции" and
    // "Обратна" phrasing stays as it was. Ukrainian text is left unchanged.
    void englishEnumerationText_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << 2 << QStringLiteral("Поз. 5, 7 по Б2") << QStringLiteral("Pos. 5, 7 by Б2");
        QTest::newRow("English, all") << 2 << QStringLiteral("Все позиции по Б1") << QStringLiteral("Все позиции by Б1");
        QTest::newRow("English, inverse") << 2 << QStringLiteral("Обратна Б2") << QStringLiteral("Обратна Б2");
        QTest::newRow("Ukrainian") << 1 << QStringLiteral("Поз. 5, 7 по Б2") << QStringLiteral("Поз. 5, 7 по Б2");
    }
    void englishEnumerationText()
    {
        QFETCH(int, language);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TMark mark(0.01);
        mark.SetEnumerationText(text);
        QCOMPARE(mark.GetInfoForSpecificationTable({.Language = TLanguage(language)})->EnumText, expected);
    }

    void positionRowsAndCrossRows()
    {
        auto document = DrawableDocument();
        PPosition bentPosition = document->FindGlobalPosition(QStringLiteral("4"));
        // The position note "a|b" and the bent section's note "c" end up in caption 9 as "a b c":
        // the pipe becomes a space and the bent note is appended.
        bentPosition->Note = QStringLiteral("a|b");
        bentPosition->Profile.Curved.Note = QStringLiteral("c");
        PMark m2 = document->Marks_GetMarkByName(QStringLiteral("М2"));
        auto data = m2->GetInfoForSpecificationTable(TOutputOptions());
        QVERIFY(data);
        // М2 holds 1, 3 (enumerated), 4 (bent), 6 (fastener) and 10.
        QCOMPARE(data->CountPositions, 2);
        QCOMPARE(int(data->Positions.size()), 2);
        const auto &bent = data->Positions[0].Captions;
        QCOMPARE(bent[0], QStringLiteral("4"));
        QCOMPARE(bent[3], QStringLiteral("Гн."));
        QCOMPARE(bent[5], QStringLiteral("1000"));
        QCOMPARE(bent[9], QStringLiteral("a b c"));  // with the bent section's own note
        QCOMPARE(data->Positions[0].ProfilePicture, 12);
        QCOMPARE(data->CountWeldRow, 1);

        // The cross call appends to the same data, raising CountPositions from 2 to 3. Position 1,
        // whose "т" and "н" counts differ between М2 and М1, gets a row with profile picture 0.
        // Position 3, whose counts are equal, gets none.
        document->Marks_GetInfoForDrawing_CrossTNPositions(m2, data.get());
        // Position 1: "т" 0 and "н" 2 here, 2 and 0 in М1; position 3 has equal counts.
        QCOMPARE(data->CountPositions, 3);
        const TMarkPositionDataForDrawing &cross = data->Positions.back();
        QCOMPARE(cross.ProfilePicture, 0);
        QCOMPARE((QStringList{cross.Captions[0], cross.Captions[1], cross.Captions[2], cross.Captions[3]}),
                 (QStringList{"1", "", "2", ""}));
    }

    void markOfEnumeratedPositionsOnly()
    {
        auto document = DrawableDocument();
        PMark m4 = document->Marks_GetMarkByName(QStringLiteral("М4"));
        // A mark holding only enumerated positions has no position or weld rows and empty weights,
        // but still has its enumeration text. The cross call can still add rows.
        auto data = m4->GetInfoForSpecificationTable(TOutputOptions());
        QCOMPARE(data->CountPositions, 0);
        QCOMPARE(data->CountWeldRow, 0);
        QVERIFY(data->MarkWeldWeight.isEmpty());
        QVERIFY(data->EnumWeight.isEmpty());
        QVERIFY(!data->EnumText.isEmpty());
        document->Marks_GetInfoForDrawing_CrossTNPositions(m4, data.get());
        QVERIFY(data->CountPositions >= 1);
    }

    void lengthZeroAndEmptyCounts()
    {
        auto document = NewDocument();
        document->AddGlobalPosition(MakeUsual("1", 1, 3.77, 0));
        fixtures::NewMark(*document, "М1", 3, {{"1", 2, 0}});
        // The table data is read after Calculate. Length 0 leaves captions 2 and 5 empty, while
        // caption 1 shows the per-mark count of 2.
        document->Calculate(TCalculationOptions());
        auto data = document->Marks_GetMarkByName(QStringLiteral("М1"))->GetInfoForSpecificationTable(TOutputOptions());
        QVERIFY(data->Positions[0].Captions[5].isEmpty());
        QVERIFY(data->Positions[0].Captions[2].isEmpty());
        QCOMPARE(data->Positions[0].Captions[1], QStringLiteral("2"));
        auto row = document->Marks_GetMarkByName(QStringLiteral("М1"))->GetInfoForRequiredToMakeTable();
        // The required-to-make row shows the mark's own count, 3.
        QCOMPARE(row->Captions[1], QStringLiteral("3"));
    }

    void fastenerRows()
    {
        auto document = NewDocument();
        auto bolt = MakeUsual("5", 13, 0.125, 0, 0, "Болт М16");
        // In the fastener table the note "а|б" is joined with a comma and a space, not a single
        // space as in the position captions.
        bolt->Note = QStringLiteral("а|б");
        document->AddGlobalPosition(std::move(bolt));
        document->AddGlobalPosition(MakeUsual("1", 1, 3.77, 1000));
        fixtures::NewMark(*document, "М1", 1, {{"1", 1, 0}, {"5", 3, 0}});
        QByteArray stream;
        document->DrawSpecification(stream, TOutputOptions());
        const QStringList texts = Texts(fixtures::InstructionLines(stream));
        // The search starts from the fastener header, so a same-named text earlier in the stream
        // cannot match. The count sits two texts after the name and the note five texts after it.
        const qsizetype row = texts.indexOf(QStringLiteral("Болт М16"), texts.indexOf(QStringLiteral("Ведомость метизов")));
        QVERIFY(row > 0);
        QCOMPARE(texts.at(row + 2), QStringLiteral("3"));
        QCOMPARE(texts.at(row + 5), QStringLiteral("а, б"));
        // Three bolts at 0.125 each give 0.375 for the fastener total.
        QCOMPARE(texts.last(), QStringLiteral("0.38"));  // 0.375 to hundredths, half to even
    }
};

QTEST_GUILESS_MAIN(DrawSpecificationTest)
#include "tst_drawspecification.moc"
