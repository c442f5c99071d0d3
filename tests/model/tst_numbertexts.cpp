/*
 * Checks the number and text helpers declared in Common.h: blank-on-zero formatting, strict
 * parsing of point-decimal text, rounding, general formatting with a dot or a comma, splitting
 * names into prefix and number, word wrapping, repeated replacement, and date and time strings
 * read from a frozen clock. Each data-driven slot pairs a _data table with a body that fetches the
 * columns and compares one helper's result, so adding a case means adding a row.
 */
#include "model/Common.h"
#include "support/FixedClock.h"

#include <QtTest>

#include <cmath>
#include <limits>

class NumberTextsTest : public QObject {
    Q_OBJECT

private slots:
    void floatToStrBlank_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Values up to and including the epsilon, negatives, infinity and NaN print as empty text.
        // Other values get at most six decimals, rounded, with trailing zeros dropped: 0.1234567
        // gives 0.123457.
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -5.0 << "";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("six decimals at most") << 1234.5678901 << "1234.56789";
        QTest::newRow("whole number") << 2.0 << "2";
        QTest::newRow("below the epsilon") << 0.0000004 << "";
        // The double nearest 1e-6 still counts as not above the epsilon, so it prints blank.
        QTest::newRow("nearest double to 1e-6") << 0.000001 << "";
        QTest::newRow("just above the epsilon") << 0.000002 << "0.000002";
        QTest::newRow("rounded up at the sixth decimal") << 0.1234567 << "0.123457";
        QTest::newRow("no thousands separator") << 1234567.25 << "1234567.25";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    }
    void floatToStrBlank()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FloatToStrBlank(value), text);
    }

    void strToFloatSafe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Only the whole trimmed text, written as a point-decimal number with an optional sign and
        // exponent, is read. A comma, trailing text, a separator, hex or a second sign gives 0.
        QTest::newRow("point decimal") << "1.5" << 1.5;
        QTest::newRow("comma decimal") << "1,5" << 0.0;
        QTest::newRow("no digits") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Results that are negative, at or below 1e-6, infinite, NaN or out of range also give 0.
        QTest::newRow("negative") << "-3" << 0.0;
        QTest::newRow("nearest double to 1e-6") << "0.000001" << 0.0;
        QTest::newRow("just above the epsilon") << "0.000002" << 0.000002;
        QTest::newRow("surrounding blanks") << "  2.25 " << 2.25;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("exponent") << "1.5e3" << 1500.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("out of range") << "1e400" << 0.0;
        QTest::newRow("trailing text") << "12mm" << 0.0;
        QTest::newRow("thousands separator") << "1,000.5" << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << 0.0;
        QTest::newRow("two signs") << "+-1" << 0.0;
        QTest::newRow("Cyrillic digit lookalike") << QString::fromUtf8("1З") << 0.0;
    }
    void strToFloatSafe()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(StrToFloatSafe(text), value);
    }

    void strToAbsFloatSafe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // One leading minus is accepted, and the absolute value is returned; "--1" or a sign
        // without a number gives 0.
        QTest::newRow("negative") << "-250" << 250.0;
        QTest::newRow("blanks around") << " -0.5 " << 0.5;
        QTest::newRow("positive") << "12.5" << 12.5;
        QTest::newRow("two minus signs") << "--1" << 0.0;
        QTest::newRow("no number") << "-x" << 0.0;
    }
    void strToAbsFloatSafe()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(StrToAbsFloatSafe(text), value);
    }

    void strToIntSafe_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // Negatives are kept here, unlike the float parser. Anything outside the 32-bit range, and
        // any decimal, gives 0, so "2147483648" fails while "2147483647" is read.
        QTest::newRow("number") << "42" << 42;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("trailing letter") << "12a" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large for 32 bits") << "2147483648" << 0;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        QTest::newRow("decimal") << "1.5" << 0;
    }
    void strToIntSafe()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(StrToIntSafe(text), value);
    }

    void intToStrBlank()
    {
        // Only zero becomes empty; negatives print normally.
        QCOMPARE(IntToStrBlank(0), QString());
        QCOMPARE(IntToStrBlank(15), QStringLiteral("15"));
        QCOMPARE(IntToStrBlank(-3), QStringLiteral("-3"));
    }

    void roundValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("digit");
        QTest::addColumn<double>("rounded");
        // Digit is a power of ten: 0 rounds to a whole number and -2 to hundredths. Ties go to the
        // even neighbour, so 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, and 12.25 gives 12.2 at
        // tenths.
        QTest::newRow("half to even, down") << 2.5 << 0 << 2.0;
        QTest::newRow("half to even, up") << 3.5 << 0 << 4.0;
        QTest::newRow("digit 1 leaves the value") << 2.567 << 1 << 2.567;
        QTest::newRow("hundredths") << 2.567 << -2 << 2.57;
        QTest::newRow("thousandths") << 1.23449 << -3 << 1.234;
        QTest::newRow("tenths") << 12.25 << -1 << 12.2;
        // The double nearest 0.005 lies just above it; extended precision keeps that.
        QTest::newRow("0.005 at hundredths") << 0.005 << -2 << 0.01;
        QTest::newRow("ten-thousandths") << 0.00016 << -4 << 0.0002;
        QTest::newRow("negative") << -2.5 << 0 << -2.0;
    }
    void roundValue()
    {
        QFETCH(double, value);
        QFETCH(int, digit);
        QFETCH(double, rounded);
        QCOMPARE(RoundValue(value, digit), rounded);
    }

    void strToFloatRounded()
    {
        // The text is parsed first and then rounded; text that cannot be parsed gives 0.
        QCOMPARE(StrToFloatRounded(QStringLiteral("2.345678"), -3), 2.346);
        QCOMPARE(StrToFloatRounded(QStringLiteral("x"), -3), 0.0);
    }

    void generalFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("dot");
        QTest::addColumn<QString>("comma");
        // Up to 15 significant digits, so 0.1 + 0.2 prints as 0.3. Plain notation holds for up to
        // 15 integer digits and down to 0.00001; outside that range the exponent form uses an
        // uppercase E with no plus sign or leading zeros. The comma variant changes only the
        // decimal separator.
        QTest::newRow("decimal") << 1.25 << "1.25" << "1,25";
        QTest::newRow("zero") << 0.0 << "0" << "0";
        QTest::newRow("integer") << 100.0 << "100" << "100";
        QTest::newRow("negative") << -0.5 << "-0.5" << "-0,5";
        QTest::newRow("1e-6 in exponent form") << 0.000001 << "1E-6" << "1E-6";
        QTest::newRow("smallest plain") << 0.00001 << "0.00001" << "0,00001";
        QTest::newRow("large in exponent form") << 1.5e20 << "1.5E20" << "1,5E20";
        QTest::newRow("15 integer digits stay plain") << 999999999999999.0 << "999999999999999" << "999999999999999";
        QTest::newRow("16 integer digits") << 1e15 << "1E15" << "1E15";
        QTest::newRow("15 significant digits") << 0.1 + 0.2 << "0.3" << "0,3";
        QTest::newRow("rounding to 15 digits") << 2.0 / 3.0 << "0.666666666666667" << "0,666666666666667";
        QTest::newRow("negative exponent form") << -2.5e-7 << "-2.5E-7" << "-2,5E-7";
    }
    void generalFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, dot);
        QFETCH(QString, comma);
        QCOMPARE(FloatToStrDot(value), dot);
        QCOMPARE(FloatToStrComma(value), comma);
    }

    void parseFloatReadsWhatFormattingWrites()
    {
        // A relative error of 1e-14 is within what 15 significant digits keep, so each printed
        // value reads back as itself.
        for (const double value : {1.25, 0.000001, 1.5e20, 2.0 / 3.0, 12345.678}) {
            double parsed = 0;
            QVERIFY(ParseFloat(FloatToStrDot(value), parsed));
            QVERIFY(std::abs(parsed - value) <= std::abs(value) * 1e-14);
        }
    }

    void nameParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        // The prefix is the text before the first digit. The number is the first run of digits, so
        // "Б12-3" gives 12. Leading zeros are ignored, a run too long clamps to 2147483647, and
        // with no digits the whole name is the prefix and the number is 0.
        QTest::newRow("Cyrillic prefix") << QString::fromUtf8("Б12-3") << QString::fromUtf8("Б") << 12;
        QTest::newRow("no digits") << "abc" << "abc" << 0;
        QTest::newRow("digits first") << "12a" << "" << 12;
        QTest::newRow("empty") << "" << "" << 0;
        QTest::newRow("leading zeros") << "K007" << "K" << 7;
        QTest::newRow("run too long for 32 bits") << "A99999999999999999999" << "A" << 2147483647;
    }
    void nameParts()
    {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QCOMPARE(GetNamePrefix(name), prefix);
        QCOMPARE(GetNameNumber(name), number);
    }

    void wrapWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLen");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("result");
        // Words fill each line greedily up to maxLen characters and lines are joined with CRLF: "a
        // bb" is exactly 4 and fits. A longer word gets a line to itself. A single word comes back
        // unchanged, blanks included. Existing CRLFs separate words and are rejoined with a space.
        // lineCount is the number of lines, and length is counted in characters, not bytes.
        QTest::newRow("fits, then a new line") << "a bb ccc" << 4 << 2 << "a bb\r\nccc";
        QTest::newRow("one long word") << "abcdefgh" << 4 << 1 << "abcdefgh";
        QTest::newRow("one word keeps its blanks") << " word " << 2 << 1 << " word ";
        QTest::newRow("long word alone on its line") << "a abcdefgh b" << 4 << 3 << "a\r\nabcdefgh\r\nb";
        QTest::newRow("everything fits") << "one two" << 20 << 1 << "one two";
        QTest::newRow("existing line breaks are words") << "a\r\nb" << 10 << 1 << "a b";
        QTest::newRow("Cyrillic counted in characters") << QString::fromUtf8("сталь лист") << 10 << 1
                                                        << QString::fromUtf8("сталь лист");
    }
    void wrapWords()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLen);
        QFETCH(int, lineCount);
        QFETCH(QString, result);
        int count = 0;
        QString wrapped;
        WrapWords(text, maxLen, count, wrapped);
        QCOMPARE(count, lineCount);
        QCOMPARE(wrapped, result);
    }

    void replaceUntilGone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("result");
        // Replacement repeats until the old text is gone: "a|||b" becomes "a||b" and then "a|b".
        // When the new text contains the old, only one pass is made ("aa" gives "aaaa"), and an
        // empty old text returns the input as it was.
        QTest::newRow("three bars give one") << "a|||b" << "||" << "|" << "a|b";
        QTest::newRow("nothing to replace") << "abc" << "x" << "y" << "abc";
        QTest::newRow("blanks") << "a     b" << "  " << " " << "a b";
        QTest::newRow("replacement holds the old text") << "aa" << "a" << "aa" << "aaaa";
        QTest::newRow("empty old text") << "abc" << "" << "x" << "abc";
    }
    void replaceUntilGone()
    {
        QFETCH(QString, text);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, result);
        QCOMPARE(ReplaceUntilGone(text, oldText, newText), result);
    }

    void dateAndTimeTexts()
    {
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 5)));
        // TwoDigits pads to two digits with a leading zero.
        QCOMPARE(TwoDigits(7), QStringLiteral("07"));
        QCOMPARE(TwoDigits(12), QStringLiteral("12"));
        QCOMPARE(GetDateStr(), QStringLiteral("2026-01-02"));
        QCOMPARE(GetTimeStr(), QStringLiteral("03:04:05"));
        // Milliseconds print without padding: 5 ms gives .5, and 45 ms, after advance(40), gives
        // .45.
        QCOMPARE(GetTimeStrMs(), QStringLiteral("03:04:05.5"));
        clock.advance(40);
        QCOMPARE(GetDateTimeStr(), QStringLiteral("2026-01-02 03:04:05.45"));
    }

    void pointIsTheDecimalSeparatorOfTheDefaultLocale()
    {
        // It sets the default QLocale, so toString writes a point and no group separators.
        UsePointDecimalSeparator();
        QCOMPARE(QLocale().toString(1.5), QStringLiteral("1.5"));
        QCOMPARE(QLocale().toString(1234567), QStringLiteral("1234567"));
    }
};

QTEST_GUILESS_MAIN(NumberTextsTest)
#include "tst_numbertexts.moc"
