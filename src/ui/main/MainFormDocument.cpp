#include "ui/main/MainForm.h"

#include "model/Logger.h"
#include "model/Specification2.h"
#include "net/NetAgent.h"
#include "ui/pages/DocumentNotifier.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/SettingsPage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// ---- File commands ----

bool TfrmMain::PromptSaveChanges()
{
    if (!FDocumentState.Modified())
        return true;
    const QString question = QStringLiteral("Сохранить текущий файл ")
                             + QDir::toNativeSeparators(FDocumentState.CurrentFileName()) + QLatin1Char('?');
    const QuestionAnswer answer = AskQuestion(question, QuestionButtons::YesNoCancel);
    if (answer == QuestionAnswer::Cancel)
        return false;
    if (FDocumentState.IsNewFile()) {
        if (answer == QuestionAnswer::No) {
            FDocumentState.SetModified(false);
            return true;
        }
        // The user asked to keep the changes: a cancelled save dialog stops
        // the command like Cancel, and the document stays open.
        const QString path = ChooseSavePath();
        return !path.isEmpty() && SaveDocument(path);
    }
    // The document stays open when it could not be saved: closing it would
    // lose the changes the user asked to keep.
    return answer == QuestionAnswer::No || SaveDocument(FDocumentState.CurrentFileName());
}

QString TfrmMain::ChooseSavePath()
{
    const QString path = FileDialog(*SaveDialog, FDocumentState.CurrentFileName());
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
    if (FDocumentState.CurrentFileName().isEmpty())
        return;
    if (!PromptSaveChanges()) {
        FCanClose = false;
        return;
    }
    CloseDocument();
}

void TfrmMain::NewFile()
{
    if (FDocumentState.FileOpened()) {
        if (!PromptSaveChanges())
            return;
        CloseDocument();
    }
    NewDocument();
}

void TfrmMain::OpenFile()
{
    OpenDialog->setWindowTitle(QStringLiteral("Открыть спецификацию"));
    if (FDocumentState.FileOpened()) {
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
    if (!FDocumentState.FileOpened())
        return;
    if (!FDocumentState.IsNewFile()) {
        SaveDocument(FDocumentState.CurrentFileName());
        return;
    }
    SaveDialog->setWindowTitle(QStringLiteral("Сохранить спецификацию"));
    const QString path = ChooseSavePath();
    if (!path.isEmpty())
        SaveDocument(path);
}

void TfrmMain::SaveFileAs()
{
    if (!FDocumentState.FileOpened())
        return;
    SaveDialog->setWindowTitle(QStringLiteral("Сохранить спецификацию как..."));
    const QString path = ChooseSavePath();
    if (!path.isEmpty())
        SaveDocumentAs(path);
}

// ---- Document steps ----

void TfrmMain::NewDocument()
{
    FDocumentState.BecomeUntitled();
    UpdateCaption();
    FSpecification->SetUniqueFileID(TNetAgent::GetRandomMD5Hash());
    ShowDocumentUI();
    FSettingsPage->RefreshRatioEdits();
    FDocumentState.SetModified(false);
    FSpecification->RedoUndo_SaveCopyOfData();
    UpdateActionStates();
}

bool TfrmMain::OpenDocument(const QString &path)
{
    if (!FSpecification->LoadFromFile(path, CalculationOptionsFromSettings()))
        return false;
    FDocumentState.BecomeTitled(path);
    UpdateCaption();
    ShowDocumentUI();
    // The load has calculated the document: the views are drawn once, after
    // the ratio edits, which calculate again only when the figures they
    // show differ from the file's. The first snapshot takes the file's texts.
    FSettingsPage->RefreshRatioEdits();
    RefreshAll();
    FDocumentState.SetModified(false);
    FSpecification->RedoUndo_SaveCopyOfData();
    UpdateActionStates();
    return true;
}

bool TfrmMain::SaveDocument(const QString &path)
{
    FDocumentState.BecomeTitled(path);
    UpdateCaption();
    // A failed write leaves the document modified with its history, so that
    // the next Save tries again.
    const bool saved = FSpecification->SaveToFile(path);
    if (saved) {
        FDocumentState.SetModified(false);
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
    FDocumentState.BecomeClosed();
    UpdateCaption();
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

void TfrmMain::SetModified(const TDocumentChange &change)
{
    FDocumentState.SetModified(true);
    FSpecification->RedoUndo_SaveCopyOfData(change);
    Recalculate(change);
    UpdateActionStates();
}

void TfrmMain::Recalculate(const TDocumentChange &change)
{
    // One position's or one mark's own fields: only what they touch is
    // calculated again.
    FSpecification->CalculateAfter(change, CalculationOptionsFromSettings());
    TellViews(change);
}

void TfrmMain::RefreshAll()
{
    TellViews(TDocumentChange::WholeDocument());
}

void TfrmMain::TellViews(const TDocumentChange &change)
{
    FNotifier->Notify(change);
    FSpecification->ClearRecalculated();
}

void TfrmMain::Undo()
{
    Recalculate(FSpecification->RedoUndo_Undo());
    UpdateActionStates();
}

void TfrmMain::Redo()
{
    Recalculate(FSpecification->RedoUndo_Redo());
    UpdateActionStates();
}
