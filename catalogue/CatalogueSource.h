#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <stdexcept>

// The readable source of the shipped catalogue: tables of sizes, each row
// with the source of its figures, and a layout that files the rows into the
// groups and standards of the catalogue tree.

// A source that cannot be used; the message names the file and the line.
class ECatalogueSourceError : public std::runtime_error {
public:
    explicit ECatalogueSourceError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// One size as a table gives it.
struct TCatalogueTableRow {
    quint8 Kind = 0;
    QString Standard;
    QString Name;
    QString Mass;  // as the table prints it: kg per metre, per m² (sheets) or per piece
    int Line = 0;
};

// The fields of one CSV record: comma-separated, a field in double quotes may
// hold commas, and "" inside it stands for one quote. Throws on a quote left
// open.
QStringList SplitCsvRecord(QStringView record);

// Reads a UTF-8 table with a header row. The columns used are "kind", the
// standard ("standard" or "gost"), "name" and the mass (the first column
// whose name begins with "mass"); the others, such as "source", stay in the
// table for its readers.
QList<TCatalogueTableRow> ReadCatalogueTable(const QString &path);

// The size name a row gets in the catalogue: the table's name without its
// kind's symbol in front (a sheet "-10" is "10"), since every table of the
// program prints that symbol before the name.
QString CatalogueSizeName(const TCatalogueTableRow &row);

// The catalogue text that Sortament.dat holds, built from the layout file and
// the tables it names (paths relative to the layout). Throws when a row would
// go to no item or to two, or when an item's rows are of different kinds.
QByteArray BuildCatalogueXml(const QString &layoutPath);
