#pragma once

#include <QString>

class TDocumentSnapshot;

// Writes the document file of the text: deflated, written beside the file
// and renamed over it once it is complete and on the disk. Gives the reason
// when it failed, nothing when written. Touches nothing else, so it can run
// on any thread.
QString WriteDocumentFile(const QString &fileName, const TDocumentSnapshot &snapshot);
// The log line and the error box of a document file that was not written.
void ReportDocumentNotSaved(const QString &fileName, const QString &reason);
