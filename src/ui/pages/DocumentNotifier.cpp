/*
 * Passes each document change on to the views and tells them how much of it they must show again.
 */
#include "ui/pages/DocumentNotifier.h"

#include "model/Specification2.h"

void TDocumentNotifier::Notify(const TDocumentChange &change)
{
    emit Changed(change);
}

const TCalculationReach *ChangedRows(const TDocumentChange &change, const TSpecification &document)
{
    const TCalculationReach &reach = document.Recalculated();
    // Null on a whole-document change or a whole recalculation.
    return change.Kind == TDocumentChange::TKind::Whole || reach.Whole ? nullptr : &reach;
}
