#include "ui/pages/DocumentNotifier.h"

void TDocumentNotifier::Notify(const TDocumentChange &change)
{
    emit Changed(change);
}
