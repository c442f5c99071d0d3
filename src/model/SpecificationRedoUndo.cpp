#include "model/Specification2.h"

#include "model/DocumentText.h"
#include "model/RedoUndo.h"
#include "model/XmlValues.h"

#include <pugixml.hpp>

namespace {

bool canUndo(const TRedoUndo &history)
{
    return history.CurrentIndex() > 1 && history.CurrentIndex() <= history.GetCounter();
}

bool canRedo(const TRedoUndo &history)
{
    return history.CurrentIndex() < history.GetCounter();
}

}  // namespace

void TSpecification::RedoUndo_SaveCopyOfData()
{
    FTmpMemoryStream = FDocumentText->Write(*this);
    FRedoUndo->SaveData(FTmpMemoryStream);
}

int TSpecification::RedoUndo_CurrentIndex() const
{
    return FRedoUndo->CurrentIndex();
}

int TSpecification::RedoUndo_Count() const
{
    return FRedoUndo->GetCounter();
}

// Neither step recalculates: the caller calculates and redraws afterwards.
void TSpecification::RedoUndo_Undo()
{
    if (!canUndo(*FRedoUndo))
        return;
    Clear();
    FRedoUndo->Undo(FTmpMemoryStream);
    LoadXmlText(*FXMLDoc, FTmpMemoryStream);
    XML_LoadData();
}

void TSpecification::RedoUndo_Redo()
{
    if (!canRedo(*FRedoUndo))
        return;
    Clear();
    FRedoUndo->Redo(FTmpMemoryStream);
    LoadXmlText(*FXMLDoc, FTmpMemoryStream);
    XML_LoadData();
}

void TSpecification::RedoUndo_Clear()
{
    FRedoUndo->Clear();
}
