#include "ui/main/MainForm.h"

#include "model/Logger.h"
#include "model/Specification2.h"
#include "net/NetAgent.h"
#include "ui/main/OptionsFromSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// ---- File commands ----

bool TfrmMain::PromptSaveChanges()
{
    if (!Modified)
        return true;
    const QString question = QStringLiteral("Сохранить текущий файл ") + QDir::toNativeSeparators(CurrentFileName)
                             + QLatin1Char('?');
    const QuestionAnswer answer = AskQuestion(question, QuestionButtons::YesNoCancel);
    if (answer == QuestionAnswer::Cancel)
        return false;
    if (IsNewFile) {
        if (answer == QuestionAnswer::No) {
            Modified = false;
            return true;
        }
        // The user asked to keep the changes: a cancelled save dialog stops
        // the command like Cancel, and the document stays open.
        const QString path = ChooseSavePath();
        return !path.isEmpty() && SaveDocument(path);
    }
    // The document stays open when it could not be saved: closing it would
    // lose the changes the user asked to keep.
    return answer == QuestionAnswer::No || SaveDocument(CurrentFileName);
}

QString TfrmMain::ChooseSavePath()
{
    const QString path = FileDialog(*SaveDialog, CurrentFileName);
    if (path.isEmpty() || !ConfirmOverwrite(path))
        return QString();
    return path;
}

bool TfrmMain::ConfirmOverwrite(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString question = QStringLiteral("Файл с именем  ") + QDir::toNativeSeparators(path)
                             + QStringLiteral(" уже существует.\r\nПерезаписать его?");
    return AskQuestion(question, QuestionButtons::YesNo) != QuestionAnswer::No;
}

void TfrmMain::CloseFile()
{
    if (CurrentFileName.isEmpty())
        return;
    if (!PromptSaveChanges()) {
        CanClose = false;
        return;
    }
    CloseDocument();
}

void TfrmMain::NewFile()
{
    if (FileOpened) {
        if (!PromptSaveChanges())
            return;
        CloseDocument();
    }
    NewDocument();
}

void TfrmMain::OpenFile()
{
    OpenDialog->setWindowTitle(QStringLiteral("Открыть спецификацию"));
    if (FileOpened) {
        if (!PromptSaveChanges())
            return;
        CloseDocument();
    }
    const QString path = FileDialog(*OpenDialog, QString());
    if (!path.isEmpty())
        OpenDocument(path);
}

void TfrmMain::SaveFile()
{
    if (!FileOpened)
        return;
    if (!IsNewFile) {
        SaveDocument(CurrentFileName);
        return;
    }
    SaveDialog->setWindowTitle(QStringLiteral("Сохранить спецификацию"));
    const QString path = ChooseSavePath();
    if (!path.isEmpty())
        SaveDocument(path);
}

void TfrmMain::SaveFileAs()
{
    if (!FileOpened)
        return;
    SaveDialog->setWindowTitle(QStringLiteral("Сохранить спецификацию как..."));
    const QString path = ChooseSavePath();
    if (!path.isEmpty())
        SaveDocumentAs(path);
}

// ---- Document steps ----

void TfrmMain::NewDocument()
{
    IsNewFile = true;
    FileOpened = true;
    Modified = false;
    CurrentFileName = NewFileName;
    UpdateCaption();
    FSpecification->SetUniqueFileID(TNetAgent::GetRandomMD5Hash());
    ShowDocumentUI();
    RefreshRatioEdits();
    Modified = false;
    FSpecification->RedoUndo_SaveCopyOfData();
    UpdateActionStates();
}

bool TfrmMain::OpenDocument(const QString &path)
{
    if (!FSpecification->LoadFromFile(path, CalculationOptionsFromSettings()))
        return false;
    IsNewFile = false;
    FileOpened = true;
    CurrentFileName = path;
    UpdateCaption();
    ShowDocumentUI();
    RefreshAll();
    RefreshRatioEdits();
    Modified = false;
    FSpecification->RedoUndo_SaveCopyOfData();
    UpdateActionStates();
    return true;
}

bool TfrmMain::SaveDocument(const QString &path)
{
    IsNewFile = false;
    FileOpened = true;
    CurrentFileName = path;
    UpdateCaption();
    // A failed write leaves the document modified with its history, so that
    // the next Save tries again.
    const bool saved = FSpecification->SaveToFile(path);
    if (saved) {
        Modified = false;
        FSpecification->RedoUndo_Clear();
        FSpecification->RedoUndo_SaveCopyOfData();
    }
    UpdateActionStates();
    return saved;
}

bool TfrmMain::SaveDocumentAs(const QString &path)
{
    FSpecification->SetUniqueFileID(TNetAgent::GetRandomMD5Hash());
    return SaveDocument(path);
}

void TfrmMain::CloseDocument()
{
    FileOpened = false;
    IsNewFile = false;
    Modified = false;
    UpdateCaption();
    CurrentFileName.clear();
    ClearDocument();
    FSpecification->RedoUndo_Clear();
    HideDocumentUI();
}

void TfrmMain::ClearDocument()
{
    FSpecification->Clear();
    RefreshAll();
}

// ---- The step that ends every edit, undo and redo ----

void TfrmMain::SetModified()
{
    Modified = true;
    FSpecification->RedoUndo_SaveCopyOfData();
    Recalculate();
    UpdateActionStates();
}

void TfrmMain::Recalculate()
{
    FSpecification->Calculate(CalculationOptionsFromSettings());
    RefreshAll();
}

void TfrmMain::RefreshAll()
{
    // Every view is redrawn from the document here: the positions grid, then
    // the marks grid, the mark panel, the metal grid and the fastener list.
    RefreshPositionsGrid();
    RefreshMarksGrid();
    RefreshMarkPanel();
    RefreshMetalGrid();
    RefreshMetizes();
}

void TfrmMain::Undo()
{
    FSpecification->RedoUndo_Undo();
    Recalculate();
    UpdateActionStates();
}

void TfrmMain::Redo()
{
    FSpecification->RedoUndo_Redo();
    Recalculate();
    UpdateActionStates();
}
