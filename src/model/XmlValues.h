#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <pugixml.hpp>

#include <stdexcept>

// The value forms of the document XML and its text in and out of the DOM.
// The same text is the document file (compressed) and the undo snapshot.

// A document text that cannot be read: malformed XML, a missing attribute or
// a value that does not convert. The message says what and where.
class EDocumentReadError : public std::runtime_error {
public:
    explicit EDocumentReadError(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// An amount: "0" below 0.000001, otherwise up to 15 significant digits with
// "." and in exponent form below 0.0001 (0.00002 gives "2E-5"); beyond the
// largest such number that a double holds, that number.
QString FloatToXMLValue(double value);
// The same form without the lower limit, for the two ratios.
QString RatioToXMLValue(double value);
QString BooleanToXMLValue(bool value);

// An amount and a ratio as the file holds them: their written text read
// back, as the reader reads them. What the window stores from typed, pasted
// or answered text goes through these too, so that a save and reopen, or an
// undo, gives back the very value the window worked with.
double AmountAsWritten(double value);
double RatioAsWritten(double value);
// The same for an amount that must not exceed a limit (0 or more) once read
// back: where its written text would read back above the limit, the nearest
// written text below it.
double AmountAsWrittenAtMost(double value, double limit);

// Attribute writers of the same forms. A text goes in as UTF-8 up to its
// first NUL.
void SetXmlText(pugi::xml_attribute attribute, QStringView value);
void SetXmlAmount(pugi::xml_attribute attribute, double value);
void SetXmlRatio(pugi::xml_attribute attribute, double value);
void SetXmlBoolean(pugi::xml_attribute attribute, bool value);

// Texts read through one pool share one QString for each distinct text: a
// document repeats its names, standards and steel grades many times over.
// The pool refers to the DOM's own text, so it must not outlive the DOM's
// present content.
class TXmlTextPool {
public:
    QString Text(const char *utf8);

private:
    QHash<QByteArrayView, QString> FTexts;
    // Records leave many texts empty: those need no lookup.
    const QString FEmpty = QString::fromUtf8("");
};

// The attributes of one element. Read in the order the writer puts them,
// each is found at the first try; otherwise the search goes on from the
// first attribute not yet read. Each attribute is read once.
class TXmlAttributes {
public:
    // Not explicit: a node stands for its attributes wherever they are read.
    TXmlAttributes(const pugi::xml_node &node, TXmlTextPool *pool = nullptr)
        : FNode(node), FPool(pool), FNext(node.first_attribute())
    {
    }
    // The first attribute of this name, empty when none.
    pugi::xml_attribute Find(const char *name) const;
    // The attribute's text, from the pool when there is one.
    QString Text(const pugi::xml_attribute &attribute) const;
    const pugi::xml_node &Node() const { return FNode; }

private:
    pugi::xml_node FNode;
    TXmlTextPool *FPool;
    // Every attribute before FNext has been read, in order, by its own name.
    mutable pugi::xml_attribute FNext;
};

// Attribute readers. Without the fallback the attribute must be present;
// a missing attribute or a value that is not a number of the field's range
// ("nan", "inf", 1e999, a kind of 256) throws EDocumentReadError.
QString ReadXmlText(const TXmlAttributes &element, const char *name);
QString ReadXmlText(const TXmlAttributes &element, const char *name, const QString &whenAbsent);
// A text that hardly another record repeats, such as a record's own name:
// read past the pool, where looking it up would cost more than it saves.
QString ReadXmlOwnText(const TXmlAttributes &element, const char *name);
double ReadXmlFloat(const TXmlAttributes &element, const char *name);
double ReadXmlFloat(const TXmlAttributes &element, const char *name, double whenAbsent);
// The values of the document: each as the writer's text of it reads back
// (an amount below the lower limit as 0, no more than 15 digits), so that a
// document saved and opened again holds what it held.
double ReadXmlAmount(const TXmlAttributes &element, const char *name);
double ReadXmlAmount(const TXmlAttributes &element, const char *name, double whenAbsent);
double ReadXmlRatio(const TXmlAttributes &element, const char *name);
qint64 ReadXmlInteger(const TXmlAttributes &element, const char *name, qint64 minimum, qint64 maximum);
// "True"/"False" in any letter case, or a number (0 is false).
bool ReadXmlBoolean(const TXmlAttributes &element, const char *name);
bool ReadXmlBoolean(const TXmlAttributes &element, const char *name, bool whenAbsent);

// The XML text of the document: UTF-8, TAB-indented, no declaration.
QByteArray SaveXmlText(const pugi::xml_document &document);
// Appends one element with all it holds exactly as SaveXmlText writes it at
// this depth below the root element (the root's children have depth 1).
void AppendXmlText(QByteArray &text, const pugi::xml_node &node, unsigned depth);
// Replaces the DOM with the parsed text; the encoding is taken from the
// text (UTF-8 when it says nothing). A DOCTYPE is skipped and only the
// predefined entities are expanded. Throws EDocumentReadError.
void LoadXmlText(pugi::xml_document &document, const QByteArray &text);
// The same, parsed where the text lies instead of in a copy: the DOM refers
// to the text, which must stay, unchanged, as long as the DOM's content.
void LoadXmlTextInPlace(pugi::xml_document &document, QByteArray &text);
