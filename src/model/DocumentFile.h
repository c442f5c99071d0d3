#pragma once

#include <QString>

#include <functional>

class TDocumentSnapshot;

// Writes the document file of the text: deflated, written beside the file
// and renamed over it once it is complete and on the disk. Gives the reason
// when it failed, nothing when written. Touches nothing else, so it can run
// on any thread.
QString WriteDocumentFile(const QString &fileName, const TDocumentSnapshot &snapshot);
// Writes the document file of the text as a new file, whole and on the disk
// before it is named with the first of nameAt(1) … nameAt(names) that no file
// holds: it never replaces a file. Gives the reason when it failed; `taken`
// is the name it took.
QString WriteNewDocumentFile(const std::function<QString(int number)> &nameAt, int names,
                             const TDocumentSnapshot &snapshot, QString &taken);
// The log line and the error box of a document file that was not written.
void ReportDocumentNotSaved(const QString &fileName, const QString &reason);
