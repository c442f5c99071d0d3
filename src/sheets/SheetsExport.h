#pragma once

#include "sheets/Sheets.h"

#include <QList>
#include <QStringList>

// What the sheet lists show of each record, column by column, and their
// export as text lines.

QStringList DrawingsListRow(const Sheets::TDrawing &drawing);
QStringList SheetsListRow(const Sheets::TSheet &sheet);  // the note column stays empty
QStringList MarkListRow(const Sheets::TMarkSample &mark);
QStringList MetalListRow(const Sheets::TMetalSample &metal);
QStringList MetizListRow(const Sheets::TMetizSample &metiz);

// One line per row: the columns joined by TABs, without the blanks and
// control characters at both ends (so empty last columns leave no TABs),
// then one empty line. No rows give no lines.
QStringList ListItemsToLines(const QList<QStringList> &rows);

// Puts each metal record's section symbol before the line of its row; the
// lines are those of the metal list, one per record in order.
void AddKindSymbols(QStringList &lines, const TSheets::TOwnedList<Sheets::TMetalSample> &metals);
