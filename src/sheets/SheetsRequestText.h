#pragma once

#include <QByteArray>
#include <QStringList>

// The sheets text of a sheet-list request from the row results of the chosen
// documents, in their order: the marks results, "-", the metal results, "-",
// the fastener results, "-"; every result and every "-" ends with CR LF. An
// empty marks or metal result gives an empty line; an empty fastener result
// adds nothing. The text is in the ANSI code page.
QByteArray SheetsRequestText(const QStringList &marksResults, const QStringList &metalResults,
                             const QStringList &metizResults);
