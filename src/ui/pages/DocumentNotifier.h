#pragma once

#include "model/DocumentChange.h"

#include <QObject>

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
