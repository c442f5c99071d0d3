#pragma once

#include "model/DocumentChange.h"

#include <QObject>

struct TCalculationReach;
class TSpecification;

// Tells the views of the open document what each change of it touched, once
// the document has been recalculated for the change. The views refresh what
// the change can have altered; a whole-document change refreshes everything.
class TDocumentNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void Notify(const TDocumentChange &change);

signals:
    void Changed(const TDocumentChange &change);
};

// What a view of the document must show anew after it was told of the
// change: the records and rows the calculation touched when the change was
// one edit of one record and the edit steps recalculated it; null for
// everything.
const TCalculationReach *ChangedRows(const TDocumentChange &change, const TSpecification &document);
