/*
 * Tests the helpers that turn document values into XML attribute text and back. It covers how
 * amounts and ratios are written, what value a reader will get from a written one, and how floats,
 * integers, booleans and texts are parsed or rejected with EDocumentReadError. It also covers how
 * whole texts are loaded and saved. Each _data slot fills rows that the slot of the same name
 * fetches. Most values are written to and read from the one attribute "v" of a lone Item node.
 * Doubles are compared through their 17-digit text, so a difference in the last bit fails.
 */
#include "model/XmlValues.h"

#include <QtTest>

#include <pugixml.hpp>

#include <cmath>
#include <limits>

namespace {

// Seventeen significant digits tell any two doubles apart, so comparing these texts is exact,
// unlike QCOMPARE on doubles, which is fuzzy; it also tells -0 from 0.
QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

// A node with one attribute "v" of the given text.
class OneAttribute {
public:
    explicit OneAttribute(const QString &value)
    {
        node = document.append_child("Item");
        node.append_attribute("v").set_value(value.toUtf8().constData());
    }
    pugi::xml_document document;
    // A handle into document, valid only while the owning object lives; the setters in the tests
    // write through node.attribute("v").
    pugi::xml_node node;
};

}  // namespace

class XmlValuesTest : public QObject {
    Q_OBJECT

private slots:
    void amounts_data();
    void amounts();
    void ratios_data();
    void ratios();
    void valuesAsTheFileHoldsThem_data();
    void valuesAsTheFileHoldsThem();
    void amountsHeldAtMostALimit_data();
    void amountsHeldAtMostALimit();
    void floatsRead_data();
    void floatsRead();
    void integersRead_data();
    void integersRead();
    void booleansRead_data();
    void booleansRead();
    void absentAttributes();
    void textKeepsSpecialCharacters();
    void textsWrittenAsUtf8_data();
    void textsWrittenAsUtf8();
    void attributesFoundInAnyOrder();
    void pooledTextsShared();
    void declarationAndEncodings_data();
    void declarationAndEncodings();
    void noDtdAndNoEntities();
    void malformedTextThrows_data();
    void malformedTextThrows();
};

void XmlValuesTest::amounts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Amounts at or below 0.000001, negatives included, are written as 0; above that, values under
    // 0.0001 take the exponent form with a capital E, as does anything from 1e15 up.
    QTest::newRow("below the limit") << 0.0000005 << "0";
    QTest::newRow("the limit itself") << 0.000001 << "0";
    QTest::newRow("negative") << -3.5 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("just above the limit") << 0.0000015 << "1.5E-6";
    QTest::newRow("exponent form") << 0.00002 << "2E-5";
    QTest::newRow("lowest fixed") << 0.0001 << "0.0001";
    QTest::newRow("fraction") << 12.5 << "12.5";
    QTest::newRow("binary inexact") << 7.85 << "7.85";
    QTest::newRow("version") << 1.4 << "1.4";
    QTest::newRow("integral") << 6000.0 << "6000";
    // In binary 0.1 + 0.2 is slightly above 0.3; written to 15 significant digits it becomes 0.3.
    QTest::newRow("15 digits") << 0.1 + 0.2 << "0.3";
    // At 15 digits this rounds to 0.0001, so the form is chosen after rounding and the value is
    // written fixed.
    QTest::newRow("rounds up to fixed") << 0.000099999999999999999 << "0.0001";
    QTest::newRow("largest fixed") << 999999999999999.0 << "999999999999999";
    // 999999999999999 fits in 15 digits and stays fixed; 1e15 needs 16 and switches to the
    // exponent form.
    QTest::newRow("large") << 1e15 << "1E15";
    QTest::newRow("large with digits") << 1.25e20 << "1.25E20";
}

void XmlValuesTest::amounts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The text function and the setter on an attribute must give the same text.
    QCOMPARE(FloatToXMLValue(value), text);
    // The extra parentheses keep this from being read as a function declaration.
    OneAttribute written((QString()));
    SetXmlAmount(written.node.attribute("v"), value);
    QCOMPARE(QString::fromUtf8(written.node.attribute("v").value()), text);
}

void XmlValuesTest::ratios_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Unlike amounts, ratios keep negatives and values under the amounts' limit, such as 5E-7.
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("hundredth") << 0.01 << "0.01";
    QTest::newRow("negative") << -0.01 << "-0.01";
    QTest::newRow("tiny") << 0.0000005 << "5E-7";
    QTest::newRow("one") << 1.0 << "1";
}

void XmlValuesTest::ratios()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(RatioToXMLValue(value), text);
    OneAttribute written((QString()));
    SetXmlRatio(written.node.attribute("v"), value);
    QCOMPARE(QString::fromUtf8(written.node.attribute("v").value()), text);
}

void XmlValuesTest::valuesAsTheFileHoldsThem_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("ratio");
    // The product is not exactly the double 0.011, but its 15-digit text reads back as 0.011, as
    // an amount and as a ratio.
    QTest::newRow("a percentage as a fraction") << 1.1 * 0.01 << 0.011 << 0.011;
    QTest::newRow("17 digits") << 1349.9999999999998 << 1350.0 << 1350.0;
    // Above the limit as a double, but its written text reads as the limit itself, so the amount
    // comes out 0 while the ratio keeps 1e-6.
    QTest::newRow("just above the amounts' limit") << 1.0000000000000002e-6 << 0.0 << 1e-6;
    QTest::newRow("below the amounts' limit") << 5e-7 << 0.0 << 5e-7;
    QTest::newRow("negative") << -0.5 << 0.0 << -0.5;
    // Through exact() this checks the sign too: negative zero must come back as plain 0.
    QTest::newRow("negative zero") << -0.0 << 0.0 << 0.0;
    // Rounding 1.7976931348623157e308 to 15 digits would give ...232, above the largest double;
    // the expected ...231 stays finite.
    QTest::newRow("the largest double") << std::numeric_limits<double>::max() << 1.79769313486231e308
                                        << 1.79769313486231e308;
}

// What the window stores goes through the same helpers as what the reader
// reads: the written text of a value, and its full text as another program
// might have written it, read back as the helpers give it.
void XmlValuesTest::valuesAsTheFileHoldsThem()
{
    QFETCH(double, value);
    QFETCH(double, amount);
    QFETCH(double, ratio);
    // AmountAsWritten and RatioAsWritten predict what a value becomes once written and read back,
    // so what the window keeps matches what a reopened file gives.
    QCOMPARE(exact(AmountAsWritten(value)), exact(amount));
    QCOMPARE(exact(RatioAsWritten(value)), exact(ratio));
    OneAttribute written((QString()));
    SetXmlAmount(written.node.attribute("v"), value);
    QCOMPARE(exact(ReadXmlAmount(written.node, "v")), exact(amount));
    SetXmlRatio(written.node.attribute("v"), value);
    QCOMPARE(exact(ReadXmlRatio(written.node, "v")), exact(ratio));
    // A file holding all 17 digits must read to the same value as the helpers' shorter text, so
    // values from other writers come out as the window would have stored them.
    const OneAttribute full(exact(value));
    QCOMPARE(exact(ReadXmlAmount(full.node, "v")), exact(amount));
    QCOMPARE(exact(ReadXmlRatio(full.node, "v")), exact(ratio));
}

void XmlValuesTest::amountsHeldAtMostALimit_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("held");
    // The nominal area of a sheet 100.1 x 1006.3 is written 0.10073063.
    const double nominal = 0.10073062999999999;
    // The written text 0.10073063 reads as a double above this limit, so the held value steps down
    // to 0.100730629999999, the nearest 15-digit text not above it.
    QTest::newRow("written above the limit") << nominal << nominal << 0.100730629999999;
    QTest::newRow("a value above it") << 1.0 << nominal << 0.100730629999999;
    QTest::newRow("written as it is") << 0.78 << 0.78 << 0.78;
    QTest::newRow("below the limit") << 0.05 << nominal << 0.05;
    // The nearest text below has a digit more after the point.
    const double belowOneTenth = std::nextafter(0.1, 0.0);
    QTest::newRow("just below a power of ten") << belowOneTenth << belowOneTenth << 0.0999999999999999;
    // With a limit of 0, a positive value can only be held as 0.
    QTest::newRow("no room") << 0.5 << 0.0 << 0.0;
}

void XmlValuesTest::amountsHeldAtMostALimit()
{
    QFETCH(double, value);
    QFETCH(double, limit);
    QFETCH(double, held);
    const double amount = AmountAsWrittenAtMost(value, limit);
    QCOMPARE(exact(amount), exact(held));
    // Three rules: the expected value, never above the limit, and writing the held amount gives it
    // back unchanged.
    QVERIFY(amount <= limit);
    QCOMPARE(exact(AmountAsWritten(amount)), exact(amount));
}

void XmlValuesTest::floatsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    // Plain, exponent, blank-padded and signed forms read; a comma, empty text, words, nan or inf
    // in any case, an overflowing exponent and trailing units are all rejected.
    QTest::newRow("plain") << "12.5" << true << 12.5;
    QTest::newRow("exponent") << "5E-6" << true << 5e-6;
    QTest::newRow("blanks around") << " 7 " << true << 7.0;
    QTest::newRow("negative") << "-0.01" << true << -0.01;
    QTest::newRow("comma") << "1,5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("NaN") << "NaN" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("INF") << "-INF" << false << 0.0;
    QTest::newRow("out of range") << "1e999" << false << 0.0;
    QTest::newRow("trailing text") << "12.5kg" << false << 0.0;
}

void XmlValuesTest::floatsRead()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const OneAttribute item(text);
    // The value column is used only for valid rows; in the others it is a placeholder.
    if (valid)
        QCOMPARE(ReadXmlFloat(item.node, "v"), value);
    else
        QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlFloat(item.node, "v"));
}

void XmlValuesTest::integersRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    // The range is inclusive: 255 reads with a maximum of 255, while 256 and -1 throw.
    QTest::newRow("kind") << "13" << 0LL << 255LL << true << 13LL;
    QTest::newRow("kind 255") << "255" << 0LL << 255LL << true << 255LL;
    QTest::newRow("kind 256") << "256" << 0LL << 255LL << false << 0LL;
    QTest::newRow("kind -1") << "-1" << 0LL << 255LL << false << 0LL;
    QTest::newRow("count top") << "4294967295" << 0LL << 4294967295LL << true << 4294967295LL;
    QTest::newRow("count beyond") << "4294967296" << 0LL << 4294967295LL << false << 0LL;
    QTest::newRow("signed low") << "-2147483648" << -2147483648LL << 2147483647LL << true << -2147483648LL;
    QTest::newRow("signed beyond") << "2147483648" << -2147483648LL << 2147483647LL << false << 0LL;
    // Too large even for 64 bits, yet it throws rather than wrapping into range.
    QTest::newRow("huge") << "99999999999999999999999" << 0LL << 255LL << false << 0LL;
    QTest::newRow("plus sign") << "+7" << 0LL << 255LL << true << 7LL;
    QTest::newRow("blanks") << " 7 " << 0LL << 255LL << true << 7LL;
    // Fractions and exponents are refused even where the value is a whole number.
    QTest::newRow("fraction") << "1.0" << 0LL << 255LL << false << 0LL;
    QTest::newRow("exponent") << "1e2" << 0LL << 255LL << false << 0LL;
    QTest::newRow("plus minus") << "+-7" << -10LL << 10LL << false << 0LL;
    QTest::newRow("empty") << "" << 0LL << 255LL << false << 0LL;
}

void XmlValuesTest::integersRead()
{
    QFETCH(QString, text);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    const OneAttribute item(text);
    if (valid)
        QCOMPARE(ReadXmlInteger(item.node, "v", minimum, maximum), value);
    else
        QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlInteger(item.node, "v", minimum, maximum));
}

void XmlValuesTest::booleansRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("value");
    // True and false are read in any letter case, and numbers are read as booleans: zero is false,
    // any other number is true, -0.5 included.
    QTest::newRow("True") << "True" << true << true;
    QTest::newRow("false") << "false" << true << false;
    QTest::newRow("TRUE") << "TRUE" << true << true;
    QTest::newRow("zero") << "0" << true << false;
    QTest::newRow("one") << "1" << true << true;
    QTest::newRow("minus fraction") << "-0.5" << true << true;
    QTest::newRow("yes") << "yes" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("nan") << "nan" << false << false;
}

void XmlValuesTest::booleansRead()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, value);
    const OneAttribute item(text);
    if (valid)
        QCOMPARE(ReadXmlBoolean(item.node, "v"), value);
    else
        QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlBoolean(item.node, "v"));
}

// Required readers throw on a missing attribute or a null node, readers given a default return it,
// and a present optional attribute that cannot convert still throws.
void XmlValuesTest::absentAttributes()
{
    const OneAttribute item(QStringLiteral("1"));
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlText(item.node, "w"));
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlFloat(item.node, "w"));
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlInteger(item.node, "w", 0, 1));
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlBoolean(item.node, "w"));
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlText(pugi::xml_node(), "w"));
    QCOMPARE(ReadXmlText(item.node, "w", QStringLiteral("x")), QStringLiteral("x"));
    QCOMPARE(ReadXmlFloat(item.node, "w", 2.5), 2.5);
    QCOMPARE(ReadXmlBoolean(item.node, "w", true), true);
    // A present optional attribute must still convert.
    const OneAttribute bad(QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, ReadXmlFloat(bad.node, "v", 0));

    // The error message names both the missing attribute and the path of its node.
    try {
        ReadXmlText(item.node, "w");
    } catch (const EDocumentReadError &error) {
        QVERIFY2(error.Message().contains(QLatin1String("w")) && error.Message().contains(QLatin1String("/Item")),
                 qPrintable(error.Message()));
    }
}

void XmlValuesTest::textKeepsSpecialCharacters()
{
    // Markup characters, quotes, tab, newline, carriage return, Cyrillic, Greek and a character
    // outside the basic plane must all survive a save and load.
    const QString text = QStringLiteral("<a & \"b\" 'c'>\tтаб\nстрока\r|Ω 𝄞 ");
    pugi::xml_document document;
    document.append_child("Item").append_attribute("v").set_value(text.toUtf8().constData());
    const QByteArray saved = SaveXmlText(document);
    // The saved text has no XML declaration.
    QVERIFY(!saved.startsWith("<?xml"));
    pugi::xml_document loaded;
    LoadXmlText(loaded, saved);
    QCOMPARE(ReadXmlText(loaded.document_element(), "v"), text);
}

void XmlValuesTest::textsWrittenAsUtf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ascii") << QStringLiteral("L63x5");
    QTest::newRow("cyrillic") << QStringLiteral("ГОСТ 27772-2015");
    QTest::newRow("outside the basic plane") << QStringLiteral("нота 𝄞");
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD834) + QStringLiteral("b"));
    // The expected bytes come from a C string, so both sides end at the first NUL.
    QTest::newRow("stops at NUL") << (QStringLiteral("до") + QChar(0) + QStringLiteral("после"));
    QTest::newRow("long") << QStringLiteral("Ж").repeated(400);
}

// The same bytes as the UTF-8 of the whole text, up to its first NUL.
void XmlValuesTest::textsWrittenAsUtf8()
{
    QFETCH(QString, text);
    OneAttribute written((QString()));
    SetXmlText(written.node.attribute("v"), text);
    // Both sides go through constData(), so the comparison covers the bytes before the first NUL.
    QCOMPARE(QByteArray(written.node.attribute("v").value()), QByteArray(text.toUtf8().constData()));
}

// Out of the writing order, and with a repeated attribute, the first
// attribute of a name is the one read.
void XmlValuesTest::attributesFoundInAnyOrder()
{
    pugi::xml_document document;
    // kind appears twice, with 3 and then 1; every read of it must give 3.
    LoadXmlText(document, QByteArrayLiteral("<E kind=\"3\" name=\"x\" gost=\"g\" kind=\"1\" w=\"2.5\"/>"));
    const TXmlAttributes inOrder(document.document_element());
    QCOMPARE(ReadXmlInteger(inOrder, "kind", 0, 255), 3);
    QCOMPARE(ReadXmlText(inOrder, "name"), QStringLiteral("x"));
    QCOMPARE(ReadXmlText(inOrder, "gost"), QStringLiteral("g"));
    QCOMPARE(ReadXmlFloat(inOrder, "w"), 2.5);
    QCOMPARE(ReadXmlText(inOrder, "absent", QStringLiteral("-")), QStringLiteral("-"));

    // A second view reads the same names in another order than they appear, so lookup does not
    // depend on reading in order.
    const TXmlAttributes outOfOrder(document.document_element());
    QCOMPARE(ReadXmlText(outOfOrder, "name"), QStringLiteral("x"));
    QCOMPARE(ReadXmlText(outOfOrder, "gost"), QStringLiteral("g"));
    QCOMPARE(ReadXmlInteger(outOfOrder, "kind", 0, 255), 3);
    QCOMPARE(ReadXmlFloat(outOfOrder, "w"), 2.5);
}

// A pool gives what reading without one gives, one string for equal texts.
void XmlValuesTest::pooledTextsShared()
{
    pugi::xml_document document;
    LoadXmlText(document, QByteArrayLiteral("<E a=\"ГОСТ 1\" b=\"ГОСТ 1\" c=\"\" d=\"ГОСТ 2\"/>"));
    // The pool lets equal attribute texts share one QString.
    TXmlTextPool pool;
    const TXmlAttributes pooled(document.document_element(), &pool);
    const TXmlAttributes plain(document.document_element());
    for (const char *name : {"a", "b", "c", "d"}) {
        const QString fromPool = ReadXmlText(pooled, name);
        const QString direct = ReadXmlText(plain, name);
        QCOMPARE(fromPool, direct);
        // The empty attribute "c" must also match in being null or not, not only in text.
        QCOMPARE(fromPool.isNull(), direct.isNull());
    }
    // Equal texts read through two separate views with one pool share the same character data, not
    // just equal contents.
    QCOMPARE(ReadXmlText(TXmlAttributes(document.document_element(), &pool), "b").constData(),
             ReadXmlText(TXmlAttributes(document.document_element(), &pool), "a").constData());
}

void XmlValuesTest::declarationAndEncodings_data()
{
    QTest::addColumn<QByteArray>("text");
    // The element name is Cyrillic, so a wrong decoding changes the name as well as the value.
    const QString body = QStringLiteral("<Корень v=\"Ж\"/>");
    QTest::newRow("no declaration") << body.toUtf8();
    QTest::newRow("UTF-8 declaration") << (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body).toUtf8();
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + body.toUtf8();
    // UTF-16 little endian is built by hand: the mark, then each code unit's low byte before its
    // high byte.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + body)
        utf16 += char(c.unicode() & 0xFF) + QByteArray(1, char(c.unicode() >> 8));
    QTest::newRow("UTF-16 with mark") << utf16;
}

void XmlValuesTest::declarationAndEncodings()
{
    QFETCH(QByteArray, text);
    pugi::xml_document document;
    LoadXmlText(document, text);
    QCOMPARE(QString::fromUtf8(document.document_element().name()), QStringLiteral("Корень"));
    QCOMPARE(ReadXmlText(document.document_element(), "v"), QStringLiteral("Ж"));
}

void XmlValuesTest::noDtdAndNoEntities()
{
    QTemporaryDir folder;
    const QString secret = folder.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("SECRET");
    file.close();
    // The DTD declares an internal entity, an external one pointing at the file just written, and
    // nested entities.
    const QByteArray text = "<?xml version=\"1.0\"?>\n"
                            "<!DOCTYPE Root [\n"
                            "  <!ENTITY own \"expanded\">\n"
                            "  <!ENTITY external SYSTEM \"file://" + secret.toUtf8() + "\">\n"
                            "  <!ENTITY lol \"lollollollollollollollol\">\n"
                            "  <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                            "]>\n"
                            "<Root a=\"&own;|&external;|&lol2;|&lt;&#1046;\">&external;</Root>";
    pugi::xml_document document;
    LoadXmlText(document, text);
    const pugi::xml_node root = document.document_element();
    QCOMPARE(QString::fromUtf8(root.name()), QStringLiteral("Root"));
    const QString value = ReadXmlText(root, "a");
    // Declared entities stay as their literal text, while predefined and numeric references are
    // decoded, &lt; to < and &#1046; to Ж.
    QCOMPARE(value, QStringLiteral("&own;|&external;|&lol2;|<Ж"));
    // The file's contents appear nowhere, so the external entity is never loaded.
    QVERIFY(!QString::fromUtf8(root.child_value()).contains(QLatin1String("SECRET")));
    // Nothing of the DTD is kept as a node.
    for (const pugi::xml_node &node : document.children())
        QVERIFY(node.type() != pugi::node_doctype);
}

void XmlValuesTest::malformedTextThrows_data()
{
    QTest::addColumn<QByteArray>("text");
    // Empty input, a declaration with no element, an unclosed element, an unquoted attribute value
    // and binary bytes must each throw EDocumentReadError.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>");
    QTest::newRow("unclosed") << QByteArray("<a><b></a>");
    QTest::newRow("bad attribute") << QByteArray("<a v=1/>");
    QTest::newRow("binary") << QByteArray("\x78\x9c\x01\x02", 4);
}

void XmlValuesTest::malformedTextThrows()
{
    QFETCH(QByteArray, text);
    pugi::xml_document document;
    QVERIFY_THROWS_EXCEPTION(EDocumentReadError, LoadXmlText(document, text));
}

QTEST_GUILESS_MAIN(XmlValuesTest)
#include "tst_xmlvalues.moc"
