/*
 * Tests TDrawing's static text and picture helpers plus a few drawing-wide behaviours. These cover
 * fitting a text height to a width, wrapping text into lines and spec rows, counting a mark's
 * rows, placing profile pictures, choosing caption tables by language, and Clear after
 * ProcessAllData. Most helpers are called directly. The caption and Clear tests build content with
 * Spec_AddHeader, Spec_AddMark or the fixtures and read it back through DrawnLines.
 */
#include "output/Drawing.h"
#include "support/DrawingFixtures.h"
#include "support/MessageRecorder.h"

#include <QtTest>

class TextFittingTest : public QObject {
    Q_OBJECT

private slots:
    void fitTextHeight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<double>("expected");
        // Width is estimated as 0.67 × height per character, as the check below uses: 5 × 0.67 × 3
        // = 10.05 ≤ 27, so 3 is kept.
        QTest::newRow("fits") << QStringLiteral("Б1234") << 3.0 << 27.0 << 3.0;
        QTest::newRow("empty") << QString() << 3.0 << 0.0 << 3.0;
        // 10 / (10 × 0.67) = 1.4925 gives 1.49, and 8 / (4 × 0.67) = 2.985 gives 2.98: the height
        // is cut down to hundredths, not rounded. 8 × 0.67 × 2.5 = 13.4 fits exactly and keeps
        // 2.5, and empty text keeps its height even at width 0.
        QTest::newRow("shrinks") << QStringLiteral("0123456789") << 3.0 << 10.0 << 1.49;
        QTest::newRow("exactly") << QStringLiteral("12345678") << 2.5 << 13.4 << 2.5;
        QTest::newRow("mark name of 4 in 8 mm") << QStringLiteral("КМ-1") << 3.0 << 8.0 << 2.98;
    }
    void fitTextHeight()
    {
        QFETCH(QString, text);
        QFETCH(double, height);
        QFETCH(double, maxWidth);
        QFETCH(double, expected);
        const double h = TDrawing::FitTextHeight(text, height, maxWidth);
        // The 1e-9 tolerance means the result must be that hundredth itself, not merely close to
        // it.
        QVERIFY2(qAbs(h - expected) < 1e-9, qPrintable(QString::number(h, 'g', 17)));
        // Either the text fits at the returned height or the height was left as given.
        QVERIFY(text.size() * 0.67 * h <= maxWidth || h == height);
    }

    void wrapText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("rows");
        // At height 3 and width 95 a line holds at most 47 characters. Eight words make 8 × 6 − 1
        // = 47, so 9 words give 2 lines, 20 give 3, 27 give 4 and 44 give 6. Rows grow slower than
        // lines: 3 lines still take 2 rows, 6 take 4.
        const QString word = QStringLiteral("абвгд ");  // six characters with its blank
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("47 characters") << QString(47, QLatin1Char('x')) << 1 << 1;
        // 48 characters with no blank cannot be broken and stay on one line.
        QTest::newRow("48 characters, one word") << QString(48, QLatin1Char('x')) << 1 << 1;
        QTest::newRow("2 lines") << word.repeated(9).trimmed() << 2 << 2;
        QTest::newRow("3 lines") << word.repeated(20).trimmed() << 3 << 2;
        QTest::newRow("4 lines") << word.repeated(27).trimmed() << 4 << 3;
        QTest::newRow("6 lines") << word.repeated(44).trimmed() << 6 << 4;
    }
    void wrapText()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(int, rows);
        QString wrapped = text;
        // Starting at -1 shows that WrapText writes the line count, 0 for empty text.
        int count = -1;
        QCOMPARE(TDrawing::WrapText(wrapped, count, 3, 95, 1.58333), rows);
        QCOMPARE(count, lines);
        // WrapText joins the lines with CR LF in the string passed by reference.
        const QStringList split = wrapped.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(split.size(), qMax(lines, text.isEmpty() ? 0 : 1));
        for (const QString &line : split)
            QVERIFY(line.size() <= 47 || !line.contains(QLatin1Char(' ')));
    }

    void calcMarkRowsCountSetsEnumerationRows()
    {
        TMarkDataForSpecificationTable data;
        data.EnumText = QStringLiteral("Поз. 1, 2 по Б2");
        data.CountPositions = 2;
        data.CountEmptyRow = 1;
        data.CountWeldRow = 1;
        // CalcMarkRowsCount also fills CountEnumTextRows and CountEnumPositionsRows, after which
        // SumRowCounters returns the same 5.
        QCOMPARE(TDrawing::CalcMarkRowsCount(data), 5);
        QCOMPARE(data.CountEnumTextRows, 1);
        QCOMPARE(data.CountEnumPositionsRows, 1);
        QCOMPARE(TDrawing::SumRowCounters(data), 5);
    }

    void primitiveCounts()
    {
        // One count per picture kind 0 to 14; kinds outside that range, such as -1, give 0.
        const int expected[] = {0, 2, 3, 3, 3, 4, 1, 4, 2, 1, 1, 2, 3, 0, 0};
        for (int kind = 0; kind < 15; ++kind)
            QCOMPARE(TDrawing::GetProfilePicturePrimitivesCount(kind), expected[kind]);
        QCOMPARE(TDrawing::GetProfilePicturePrimitivesCount(-1), 0);
    }

    void metalPictureOfTubeIsThreeCircles()
    {
        TDataForProfilesTable row;
        row.ProfilePicture = 4;
        // Kind 4 yields three circles sharing the centre (7.4, 4.5) with radii 2, 1.9 and 1.8; the
        // fourth entry stays default.
        TDrawing::Metals_PlaceProfilePicture(row, ProfilePicture(4), 7.4, 4);
        const double radii[] = {2, 1.9, 1.8};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(row.ProfilePictureInfo[i][0], 7.4);
            QCOMPARE(row.ProfilePictureInfo[i][1], 4.5);
            QCOMPARE(row.ProfilePictureInfo[i][2], radii[i]);
        }
        QCOMPARE(row.ProfilePictureInfo[3], TLineEntry{});
    }

    void specPictureOfBentAngleUsesAngle()
    {
        TMarkPositionDataForDrawing row;
        row.ProfilePicture = 11;
        // Kind 11 gives two segments lying 45 mm right of the x 6.5 passed in, both with fifth
        // value 0.4; the third entry stays default.
        TDrawing::Spec_PlaceProfilePicture(row, ProfilePicture(11), 6.5, 11.5);
        QCOMPARE(row.ProfilePictureInfo[0], (TLineEntry{51.5, 11.5, 51.5, 14.7, 0.4}));
        QCOMPARE(row.ProfilePictureInfo[1], (TLineEntry{51.3, 14.6, 54.5, 14.6, 0.4}));
        QCOMPARE(row.ProfilePictureInfo[2], TLineEntry{});
    }

    void pieceItemHasNoPicture()
    {
        // The row's own ProfilePicture decides: kinds 0 and 13 leave the info default even though
        // ProfilePicture(1) is passed.
        for (int kind : {0, 13}) {
            TDataForProfilesTable row;
            row.ProfilePicture = kind;
            TDrawing::Metals_PlaceProfilePicture(row, ProfilePicture(1), 6.5, 2.5);
            QCOMPARE(row.ProfilePictureInfo, TProfilePictureInfo{});
        }
    }

    void captionTablesPerLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("weld");
        QTest::addColumn<QString>("continuation");
        QTest::newRow("Russian") << 1 << QStringLiteral("Спецификация на отправочные элементы")
                                 << QStringLiteral("На сварку") << QStringLiteral("продолжение таблицы");
        QTest::newRow("Ukrainian") << 2 << QStringLiteral("Специфiкацiя на вiдправний елемент")
                                   << QStringLiteral("На зварнi шви") << QStringLiteral("продовження таблицi");
        QTest::newRow("English") << 3 << QStringLiteral("Specification for dispatching items")
                                 << QStringLiteral("For welding") << QStringLiteral("continued table");
        // Language 7 is out of range and draws the Russian captions; Language() then returns 1, as
        // the indexing by Language() - 1 below expects.
        QTest::newRow("out of range draws Russian") << 7 << QStringLiteral("Спецификация на отправочные элементы")
                                                    << QStringLiteral("На сварку") << QStringLiteral("продолжение таблицы");
    }
    void captionTablesPerLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, weld);
        QFETCH(QString, continuation);
        TDrawing drawing;
        drawing.SetLanguage(language);
        drawing.Spec_AddHeader();
        auto block = std::make_unique<TMarkDataForSpecificationTable>();
        block->CountPositions = 0;
        // No positions but one weld row, so the weld caption is drawn.
        block->CountWeldRow = 1;
        block->MarkWeldWeight = QStringLiteral("1.5");
        drawing.Spec_AddMark(std::move(block));
        const QString lines = fixtures::DrawnLines(drawing).join(QLatin1Char('\n'));
        // Each drawn caption appears between "2|" and "|" in DrawnLines.
        QVERIFY(lines.contains(QStringLiteral("2|") + title + QLatin1Char('|')));
        QVERIFY(lines.contains(QStringLiteral("2|") + weld + QLatin1Char('|')));
        QCOMPARE(WeldCaption[std::size_t(drawing.Language() - 1)], weld);
        QCOMPARE(CommonBreakDown2Const.Captions[0][std::size_t(drawing.Language() - 1)], continuation);
    }

    void clearFreesEveryItem()
    {
        MessageRecorder recorder;  // the tall block gives the one-column warning
        TDrawing drawing;
        drawing.Spec_AddHeader();
        fixtures::AddEmptyBlock(drawing, 80);
        fixtures::AddTotals(drawing, 3, 3);
        fixtures::AddMetizes(drawing, 1);
        drawing.ProcessAllData();  // inserts continuation rows
        QVERIFY(drawing.Specification().size() > 2);
        // Clear empties every list, including the continuation rows ProcessAllData inserted and
        // the totals lines.
        drawing.Clear();
        QVERIFY(drawing.Specification().empty());
        QVERIFY(drawing.Totals().empty());
        QVERIFY(drawing.Metizes().empty());
        QVERIFY(drawing.LinesForTotalTables().empty());
        QCOMPARE(fixtures::DrawnLines(drawing).size(), 1);  // the style line alone
    }
};

QTEST_GUILESS_MAIN(TextFittingTest)
#include "tst_textfitting.moc"
