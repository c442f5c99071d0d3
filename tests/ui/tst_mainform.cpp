/*
 * Tests the main window's document life cycle through a fixture that answers its questions and
 * file dialogs from queues and records what was asked. Commands run directly on the form or
 * through its actions; the checks read the form's state, title, enabled actions, the recorded
 * questions and messages, and the files written. Most tests use stubbed file dialogs; the two that
 * type into a real dialog post their keys with a zero-delay timer so they run inside the dialog's
 * own event loop. Each test builds its own fixture and temporary files.
 */
#include "model/Common.h"
#include "model/Specification2.h"
#include "support/DocumentFiles.h"
#include "support/MainFormFixture.h"
#include "support/ScopedEnvironment.h"
#include "ui/main/MainForm.h"
#include "ui/main/StartupDocument.h"

#include <QAction>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

namespace {

// Window title with no document; with one it reads "name - " followed by this.
const QString Title = QStringLiteral("Тервалин 2.17");
const QString UntitledCaption = QStringLiteral("Новый.tvk - Тервалин 2.17");
// The question asked before an untitled modified document is closed.
const QString UntitledPrompt = QStringLiteral("Сохранить текущий файл Новый.tvk?");

// The three commands that close the current document first, used as a data column.
enum class Command { Close, New, Open };

// Types the path into the name edit of the file dialog on the screen over the
// name it shows, a key at a time as a user does (the folder lists the dialog
// reads meanwhile come in between).
void typePathIntoFileDialog(QFileDialog &dialog, const QString &path)
{
    // Waits for the dialog to be shown and active before typing, since the typing starts from a
    // timer.
    QTRY_VERIFY(dialog.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *nameEdit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameEdit);
    QTRY_VERIFY(nameEdit->hasFocus());
    // Selecting the shown name makes the typed path replace it rather than join it.
    nameEdit->selectAll();
    // A 10 ms delay between keys lets the folder reads the dialog starts land between keystrokes.
    QTest::keyClicks(nameEdit, path, Qt::NoModifier, 10);
}

// The path typed and Enter pressed; a dialog that is still up afterwards is
// cancelled.
void typeIntoFileDialog(QFileDialog &dialog, const QString &path)
{
    typePathIntoFileDialog(dialog, path);
    QTest::keyClick(dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
    // Cancelling a dialog still up afterwards makes RunFileDialog return, so a failed entry cannot
    // hang the test.
    if (dialog.isVisible())
        dialog.reject();
}

// Runs one command as the menu would, by calling the form's own method.
void run(TfrmMain &form, Command command)
{
    switch (command) {
    case Command::Close:
        form.CloseFile();
        break;
    case Command::New:
        form.NewFile();
        break;
    case Command::Open:
        form.OpenFile();
        break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(QuestionAnswer)

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheEmptyWorkspace()
    {
        // Each fixture builds its own form; nothing carries over between tests.
        MainFormFixture f;
        QCOMPARE(f.form.windowTitle(), Title);
        QVERIFY(!f.state().FileOpened());
        QVERIFY(f.state().CurrentFileName().isEmpty());
        QVERIFY(!f.ui.pcMain->isVisible());
        QVERIFY(!f.ui.pcMain->isEnabled());
        // The empty workspace shows the central widget's dark background; an open document turns
        // it to Window.
        QCOMPARE(f.form.centralWidget()->backgroundRole(), QPalette::Dark);
        QVERIFY(f.ui.actNewFile->isEnabled());
        QVERIFY(f.ui.actOpenFile->isEnabled());
        QVERIFY(!f.ui.actSaveFile->isEnabled());
        QVERIFY(!f.ui.actSaveAsFile->isEnabled());
        QVERIFY(!f.ui.actCloseFile->isEnabled());
        QVERIFY(!f.ui.actUndo->isEnabled());
        QVERIFY(!f.ui.actRedo->isEnabled());
        QVERIFY(f.recorder.questions.isEmpty());
        QVERIFY(f.recorder.messages.isEmpty());

        QStringList pages;
        for (int i = 0; i < f.ui.pcMain->count(); ++i)
            pages.append(f.ui.pcMain->tabText(i));
        QCOMPARE(pages, QStringList({"Позиции", "Марки", "Метизы", "Вывод спецификации", "Настройки"}));
    }

    void newDocumentIsUntitledAndUnmodified()
    {
        MainFormFixture f;
        f.form.NewFile();
        QCOMPARE(f.form.windowTitle(), UntitledCaption);
        QVERIFY(f.state().FileOpened());
        QVERIFY(f.state().IsNewFile());
        QVERIFY(!f.state().Modified());
        QCOMPARE(f.state().CurrentFileName(), QStringLiteral("Новый.tvk"));
        QVERIFY(f.ui.pcMain->isVisible());
        QCOMPARE(f.ui.pcMain->currentWidget(), f.ui.tsMarks);
        QCOMPARE(f.form.centralWidget()->backgroundRole(), QPalette::Window);
        // A new document gets its ID at once: 32 upper-case hexadecimal digits.
        QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(f.form.Specification()->GetUniqueFileID()).hasMatch());
        QVERIFY(!f.ui.actSaveFile->isEnabled());
        QVERIFY(f.ui.actSaveAsFile->isEnabled());
        QVERIFY(f.ui.actCloseFile->isEnabled());
        QVERIFY(!f.ui.actUndo->isEnabled());

        // Untouched, it closes without a question.
        f.form.CloseFile();
        QVERIFY(f.recorder.questions.isEmpty());
        QVERIFY(!f.state().FileOpened());
        QCOMPARE(f.form.windowTitle(), Title);
        QVERIFY(!f.ui.pcMain->isVisible());
    }

    void editMarksTheDocumentModified()
    {
        MainFormFixture f;
        f.form.NewFile();
        // One added mark is enough to set Modified and enable Save and Undo.
        f.addMark("М1");
        QVERIFY(f.state().Modified());
        QVERIFY(f.ui.actSaveFile->isEnabled());
        QVERIFY(f.ui.actUndo->isEnabled());
        QCOMPARE(f.form.windowTitle(), UntitledCaption);
    }

    // The save prompt of an untitled document, for each command that closes it.
    void untitledModifiedDocumentPrompt_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QuestionAnswer>("answer");
        QTest::addColumn<QString>("savedAs");  // the save dialog's answer; empty: cancelled
        QTest::addColumn<bool>("stays");       // the document stays open and modified

        // Each command gets four rows, one for every way of answering the prompt and the save
        // dialog after Yes.
        for (const auto &[command, name] : {std::pair{Command::Close, "close"}, std::pair{Command::New, "new"},
                                            std::pair{Command::Open, "open"}}) {
            QTest::addRow("%s cancel", name) << command << QuestionAnswer::Cancel << QString() << true;
            QTest::addRow("%s no", name) << command << QuestionAnswer::No << QString() << false;
            // Yes asked to keep the changes: the cancelled dialog stops the command.
            QTest::addRow("%s yes, dialog cancelled", name) << command << QuestionAnswer::Yes << QString() << true;
            QTest::addRow("%s yes, saved", name) << command << QuestionAnswer::Yes << "saved.tvk" << false;
        }
    }

    void untitledModifiedDocumentPrompt()
    {
        QFETCH(Command, command);
        QFETCH(QuestionAnswer, answer);
        QFETCH(QString, savedAs);
        QFETCH(bool, stays);

        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        f.recorder.answers = {answer};
        if (!savedAs.isEmpty())
            f.dialogAnswers.append(f.documentPath(savedAs));
        // Always queued last: it answers the open dialog, which only Open reaches; the other
        // commands leave it unused.
        f.dialogAnswers.append(QString());  // the open dialog, cancelled
        run(f.form, command);

        QCOMPARE(f.recorder.questions.size(), 1);
        QCOMPARE(f.recorder.questions[0].text, UntitledPrompt);
        QCOMPARE(f.recorder.questions[0].buttons, QuestionButtons::YesNoCancel);
        QVERIFY(f.recorder.messages.isEmpty());
        if (stays) {
            QVERIFY(f.state().FileOpened() && f.state().IsNewFile() && f.state().Modified());
            QCOMPARE(f.form.windowTitle(), UntitledCaption);
            QCOMPARE(f.markNames(), QStringList({"М1"}));
            // Only a stopped Close leaves the form refusing to close; a stopped New or Open does
            // not.
            QCOMPARE(f.form.CanClose(), command != Command::Close);
            // Only the save dialog of Yes was shown, never the open dialog.
            QCOMPARE(f.dialogCalls.size(), int(answer == QuestionAnswer::Yes));
            return;
        }
        QVERIFY(f.form.CanClose());
        if (answer == QuestionAnswer::Yes) {
            QVERIFY(!f.dialogCalls.isEmpty());
            QVERIFY(f.dialogCalls[0].save);
            QCOMPARE(f.dialogCalls[0].presetName, QStringLiteral("Новый.tvk"));
        }
        QCOMPARE(QFileInfo::exists(f.documentPath("saved.tvk")), !savedAs.isEmpty());
        // What follows the close: a new document, or the open dialog that was cancelled.
        QCOMPARE(f.state().FileOpened(), command == Command::New);
        QVERIFY(!f.state().Modified());
        QVERIFY(f.markNames().isEmpty());
        QCOMPARE(f.form.windowTitle(), command == Command::New ? UntitledCaption : Title);
        // E.g. "open yes, saved" counts two: the save dialog, then the open dialog that was
        // cancelled.
        QCOMPARE(f.dialogCalls.size(), int(answer == QuestionAnswer::Yes) + int(command == Command::Open));
    }

    void titledModifiedDocumentIsSavedInPlace()
    {
        MainFormFixture f;
        const QString path = f.makeDocument("plan.tvk", "М1");
        // A titled document: Save writes to its own path.
        QVERIFY(f.form.OpenDocument(path));
        const QString fileId = f.form.Specification()->GetUniqueFileID();
        QCOMPARE(f.form.windowTitle(), QStringLiteral("plan.tvk - ") + Title);
        f.addMark("М2");

        f.recorder.answers = {QuestionAnswer::Yes};
        f.form.CloseFile();
        QCOMPARE(f.recorder.questions.size(), 1);
        // The prompt names the document by its full path, not its file name.
        QCOMPARE(f.recorder.questions[0].text, QStringLiteral("Сохранить текущий файл ") + path + "?");
        // Yes saves in place, with no save dialog.
        QVERIFY(f.dialogCalls.isEmpty());
        QVERIFY(!f.state().FileOpened());

        QVERIFY(f.form.OpenDocument(path));
        QCOMPARE(f.markNames(), QStringList({"М1", "М2"}));
        // Saving in place keeps the file's ID.
        QCOMPARE(f.form.Specification()->GetUniqueFileID(), fileId);
    }

    void titledModifiedDocumentNoAndCancel()
    {
        MainFormFixture f;
        const QString path = f.makeDocument("plan.tvk", "М1");
        QVERIFY(f.form.OpenDocument(path));
        f.addMark("М2");

        // Answers are used in order, one for each of the two NewFile calls below.
        f.recorder.answers = {QuestionAnswer::Cancel, QuestionAnswer::No};
        f.form.NewFile();
        // Cancel stopped the first NewFile: the old document and its changes stay.
        QVERIFY(f.state().Modified());
        QCOMPARE(f.state().CurrentFileName(), path);
        f.form.NewFile();
        QCOMPARE(f.state().CurrentFileName(), QStringLiteral("Новый.tvk"));
        QVERIFY(f.form.OpenDocument(path));
        // No discarded М2 without saving, so the file still holds only М1.
        QCOMPARE(f.markNames(), QStringList({"М1"}));
    }

    void saveOfAnUntitledDocumentMakesItTitled()
    {
        MainFormFixture f;
        f.form.NewFile();
        const QString fileId = f.form.Specification()->GetUniqueFileID();
        f.addMark("М1");
        f.dialogAnswers = {f.documentPath("first.tvk")};
        f.form.SaveFile();

        QCOMPARE(f.dialogCalls.size(), 1);
        QCOMPARE(f.dialogCalls[0].title, QStringLiteral("Сохранить спецификацию"));
        // The first save of an untitled document asks for a name, offering the untitled one.
        QCOMPARE(f.dialogCalls[0].presetName, QStringLiteral("Новый.tvk"));
        QVERIFY(!f.state().IsNewFile() && f.state().FileOpened() && !f.state().Modified());
        QCOMPARE(f.state().CurrentFileName(), f.documentPath("first.tvk"));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("first.tvk - ") + Title);
        // The ID given at creation is the one the saved file keeps.
        QCOMPARE(f.form.Specification()->GetUniqueFileID(), fileId);
        // Saving moves the current folder to the one the file was saved in.
        QCOMPARE(QDir::currentPath(), QFileInfo(f.documentPath("first.tvk")).absolutePath());
        // Saving ends the history.
        QVERIFY(!f.ui.actUndo->isEnabled());
        QVERIFY(!f.ui.actSaveFile->isEnabled());

        // A titled document saves without a dialog.
        f.addMark("М2");
        f.form.SaveFile();
        // The count stays at one: no dialog this time.
        QCOMPARE(f.dialogCalls.size(), 1);
        QVERIFY(!f.state().Modified());
    }

    void saveAsOntoAnExistingFileAsks()
    {
        MainFormFixture f;
        const QString other = f.makeDocument("other.tvk", "X");
        const QByteArray otherBytes = fixtures::ReadFile(other);
        const QString path = f.makeDocument("plan.tvk", "М1");
        // other.tvk exists before the save-as, so the overwrite question comes up.
        QVERIFY(f.form.OpenDocument(path));
        const QString fileId = f.form.Specification()->GetUniqueFileID();
        // Compared as the form words it, with the two blanks after the first words.
        const QString overwrite = QStringLiteral("Файл с именем  ") + other + " уже существует.\r\nПерезаписать его?";

        f.recorder.answers = {QuestionAnswer::No};
        f.dialogAnswers = {other};
        f.form.SaveFileAs();
        QCOMPARE(f.dialogCalls.size(), 1);
        QCOMPARE(f.dialogCalls[0].title, QStringLiteral("Сохранить спецификацию как..."));
        QCOMPARE(f.dialogCalls[0].presetName, path);
        QCOMPARE(f.recorder.questions.size(), 1);
        QCOMPARE(f.recorder.questions[0].text, overwrite);
        // The form asks about overwriting itself, as the save dialog is set not to confirm (see
        // fileDialogsAreSetUp).
        QCOMPARE(f.recorder.questions[0].buttons, QuestionButtons::YesNo);
        QCOMPARE(f.state().CurrentFileName(), path);
        // No leaves the existing file byte for byte as it was.
        QCOMPARE(fixtures::ReadFile(other), otherBytes);

        f.recorder.answers = {QuestionAnswer::Yes};
        f.dialogAnswers = {other};
        f.form.SaveFileAs();
        QCOMPARE(f.state().CurrentFileName(), other);
        QCOMPARE(f.form.windowTitle(), QStringLiteral("other.tvk - ") + Title);
        const QString newId = f.form.Specification()->GetUniqueFileID();
        // Saving under another name gives the document a new 32-character ID, kept in that file.
        QVERIFY(newId != fileId);
        QCOMPARE(newId.size(), 32);
        f.form.CloseFile();
        QVERIFY(f.form.OpenDocument(other));
        QCOMPARE(f.markNames(), QStringList({"М1"}));
        QCOMPARE(f.form.Specification()->GetUniqueFileID(), newId);
    }

    void failedSaveKeepsTheDocumentModifiedAndOpen()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        // A path inside a folder that does not exist, so writing fails.
        const QString unwritable = f.documentPath("missing-folder/plan.tvk");

        f.dialogAnswers = {unwritable};
        f.form.SaveFile();
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages[0].kind, MessageKind::Error);
        QVERIFY(f.state().Modified());
        // The document's name is already the one chosen, though nothing was written.
        QCOMPARE(f.state().CurrentFileName(), unwritable);
        QVERIFY(f.ui.actUndo->isEnabled());

        // Yes in the close prompt with a failing save: the changes stay open.
        f.recorder.answers = {QuestionAnswer::Yes};
        f.form.CloseFile();
        // The save Yes asked for failed again, so the close is refused and the changes stay.
        QVERIFY(!f.form.CanClose());
        QVERIFY(f.state().FileOpened() && f.state().Modified());
        QCOMPARE(f.markNames(), QStringList({"М1"}));
    }

    void openShowsTheDocument()
    {
        MainFormFixture f;
        const QString path = f.makeDocument("plan.tvk", "М1");
        // Started from another folder, so the check below shows that opening moved the current
        // folder to the document's.
        QDir::setCurrent(QDir::tempPath());
        f.dialogAnswers = {path};
        f.form.OpenFile();
        QCOMPARE(f.dialogCalls.size(), 1);
        QCOMPARE(f.dialogCalls[0].title, QStringLiteral("Открыть спецификацию"));
        QVERIFY(!f.dialogCalls[0].save);
        QVERIFY(f.state().FileOpened() && !f.state().IsNewFile() && !f.state().Modified());
        QCOMPARE(f.state().CurrentFileName(), path);
        QCOMPARE(f.markNames(), QStringList({"М1"}));
        QCOMPARE(f.ui.pcMain->currentWidget(), f.ui.tsMarks);
        QCOMPARE(QDir::currentPath(), f.documents.path());

        // Open while one is open, dialog cancelled: nothing stays open.
        f.form.OpenFile();
        QVERIFY(!f.state().FileOpened());
        QVERIFY(f.markNames().isEmpty());
        QCOMPARE(f.form.windowTitle(), Title);
    }

    void openOfADamagedFileLeavesNoDocument()
    {
        MainFormFixture f;
        const QString path = f.documentPath("damaged.tvk");
        // Bytes that cannot be read as a document, so loading fails.
        QVERIFY(fixtures::WriteFile(path, "not a zlib stream"));
        // A document already open is closed before the failed load, so none is left.
        f.form.NewFile();
        f.dialogAnswers = {path};
        f.form.OpenFile();
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages[0].kind, MessageKind::Error);
        QVERIFY(!f.state().FileOpened());
        QVERIFY(f.state().CurrentFileName().isEmpty());
        QCOMPARE(f.form.windowTitle(), Title);
        QVERIFY(!f.ui.pcMain->isVisible());
    }

    void fileDialogsAreSetUp()
    {
        MainFormFixture f;
        // The dialog folds the two blanks of the filter name into one.
        QCOMPARE(f.ui.OpenDialog->nameFilters(), QStringList({"Спецификация (*.tvk)"}));
        QCOMPARE(f.ui.OpenDialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(f.ui.SaveDialog->nameFilters(), QStringList({"Спецификация чертежа (*.tvk)"}));
        QCOMPARE(f.ui.SaveDialog->defaultSuffix(), QStringLiteral("tvk"));
        // The form asks its own overwrite question instead; see saveAsOntoAnExistingFileAsks.
        QVERIFY(f.ui.SaveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    }

    void typedPathIsTakenAtEveryUse_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("presetName");
        QTest::addColumn<QString>("typedName");
        // Open shows the name typed at its last use.
        QTest::newRow("open") << false << QString() << "a.tvk";
        // Save as shows the document's name. A name with a dot of its own: a
        // plain one, typed up to its suffix, already names the file.
        QTest::newRow("save as") << true << "a.tvk" << "b.rev2.tvk";
    }

    void typedPathIsTakenAtEveryUse()
    {
        QFETCH(bool, save);
        QFETCH(QString, presetName);
        QFETCH(QString, typedName);
        // A user's documents in the home folder, where the program started:
        // the dialogs number the folders above theirs in the order they met
        // them, so each folder of the typed path is the first in its parent.
        QTemporaryDir start;
        // The home folder set to the start folder, as the existing comment above describes.
        ScopedEnvironment home;
        home.set("HOME", start.path().toUtf8());
        QVERIFY(QDir::setCurrent(start.path()));
        MainFormFixture f;
        for (const char *name : {"a.tvk", "b.rev2.tvk"})
            QVERIFY(fixtures::WriteFile(start.path() + "/" + QString::fromUtf8(name), "document"));
        QFileDialog &dialog = save ? *f.ui.SaveDialog : *f.ui.OpenDialog;
        const QString preset = presetName.isEmpty() ? QString() : start.path() + "/" + presetName;
        const QString typed = start.path() + "/" + typedName;

        // Two uses, so the second shows whether the dialog still takes the typed path after its
        // first use.
        for (int use = 1; use <= 2; ++use) {
            // Each use starts from the same folder, whatever the dialog did to it before.
            QVERIFY(QDir::setCurrent(start.path()));
            // The zero timer runs once RunFileDialog has entered the dialog's event loop.
            QTimer::singleShot(0, &dialog, [&dialog, typed] { typeIntoFileDialog(dialog, typed); });
            QCOMPARE(RunFileDialog(dialog, preset), typed);
        }
    }

    void typedFolderIsEnteredWithoutItsCompletions_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save as") << true;
    }

    // Enter on a typed folder enters it; the completions of what was typed
    // go, so that one Escape then closes the dialog.
    void typedFolderIsEnteredWithoutItsCompletions()
    {
        QFETCH(bool, save);
        QTemporaryDir start;
        // The folder to type and enter; it is empty, so only the folder change is observed.
        QVERIFY(QDir(start.path()).mkdir("docs"));
        QVERIFY(QDir::setCurrent(start.path()));
        MainFormFixture f;
        QFileDialog &dialog = save ? *f.ui.SaveDialog : *f.ui.OpenDialog;
        const QString folder = start.path() + "/docs";
        QStringList completionsShown;
        bool closedByOneEscape = false;
        // Runs inside the dialog's loop, as RunFileDialog keeps it open until it ends.
        QTimer::singleShot(0, &dialog, [&] {
            // Whatever fails, the dialog ends.
            const auto end = qScopeGuard([&] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            typePathIntoFileDialog(dialog, folder);
            if (QTest::currentTestFailed())
                return;
            // As the keyboard sends them: to the completion list while it is up.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            // Enter changes the dialog's folder rather than accepting the name.
            QTRY_COMPARE(dialog.directory().absolutePath(), folder);
            QVERIFY(dialog.isVisible());
            // Any completion popup still up would take the next Escape, leaving the dialog open.
            for (QCompleter *completer : dialog.findChildren<QCompleter *>()) {
                if (completer->popup()->isVisible())
                    completionsShown << completer->completionPrefix();
            }
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
            // Read right after the key, before the scope guard can reject the dialog.
            closedByOneEscape = !dialog.isVisible();
        });
        // The single Escape cancels, so no path is returned.
        QCOMPARE(RunFileDialog(dialog, QString()), QString());
        QCOMPARE(completionsShown, QStringList());
        QVERIFY(closedByOneEscape);
    }

    void undoAndRedoLeaveModifiedAlone()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        f.addMark("М2");
        QVERIFY(f.ui.actUndo->isEnabled());
        QVERIFY(!f.ui.actRedo->isEnabled());

        f.ui.actUndo->trigger();
        QCOMPARE(f.markNames(), QStringList({"М1"}));
        // Undo does not restore the unmodified state, even when it brings the document back to its
        // start.
        QVERIFY(f.state().Modified());
        QVERIFY(f.ui.actRedo->isEnabled());
        f.ui.actUndo->trigger();
        QVERIFY(f.markNames().isEmpty());
        // Two undos empty the history: the first mark's addition was its oldest step.
        QVERIFY(!f.ui.actUndo->isEnabled());
        f.ui.actRedo->trigger();
        f.ui.actRedo->trigger();
        QCOMPARE(f.markNames(), QStringList({"М1", "М2"}));
        QVERIFY(!f.ui.actRedo->isEnabled());
        QVERIFY(f.state().Modified());
    }

    void closeQueryCancelKeepsTheWindow()
    {
        MainFormFixture f;
        f.form.NewFile();
        f.addMark("М1");
        f.recorder.answers = {QuestionAnswer::Cancel};
        // Cancel in the save prompt makes close() return false and keeps the window.
        QVERIFY(!f.form.close());
        QVERIFY(f.form.isVisible());
        QVERIFY(f.state().FileOpened() && f.state().Modified());

        f.recorder.answers = {QuestionAnswer::No};
        // The exit action asks the same question; No closes the window and the document without
        // saving.
        f.ui.actExit->trigger();
        QVERIFY(!f.form.isVisible());
        QVERIFY(!f.state().FileOpened());
    }

    void closeQueryWaitsForARunningRequest()
    {
        MainFormFixture f;
        f.form.NewFile();
        // With a request running, closing is refused; the flag is reset before checking, so later
        // tests start clear.
        RequestRunning = true;
        const bool closed = f.form.close();
        RequestRunning = false;
        QVERIFY(!closed);
        QVERIFY(f.state().FileOpened());
        // With no request and no changes, the same close goes through.
        QVERIFY(f.form.close());
    }

    void startDocumentIsOpenedWhenShown()
    {
        // The fixture's form is not shown yet, so the start document is opened by the show below.
        MainFormFixture f(false);
        const QString path = f.makeDocument("start.tvk", "М7");
        QDir::setCurrent(QDir::tempPath());
        // The argument is relative to the current folder; the result is the absolute path, and the
        // current folder moves to the document's.
        const QString startupFileName = TakeStartupDocument({"tervalin", QDir::current().relativeFilePath(path)});
        QCOMPARE(startupFileName, path);
        QCOMPARE(QDir::currentPath(), f.documents.path());

        // Moved away again, so the check at the end shows that opening moves it back.
        QDir::setCurrent(QDir::tempPath());
        f.form.SetStartupFileName(startupFileName);
        f.form.show();
        // Once the window is on the screen.
        QTRY_VERIFY(f.state().FileOpened());
        QVERIFY(!f.state().Modified());
        QCOMPARE(f.state().CurrentFileName(), path);
        QCOMPARE(f.markNames(), QStringList({"М7"}));
        QCOMPARE(f.ui.pcMain->currentWidget(), f.ui.tsMarks);
        QCOMPARE(QDir::currentPath(), f.documents.path());
    }

    void missingStartDocumentOpensNothing()
    {
        MainFormFixture f(false);
        const QString before = QDir::currentPath();
        // A missing file gives no name and leaves the current folder where it was.
        QVERIFY(TakeStartupDocument({"tervalin", f.documentPath("absent.tvk")}).isEmpty());
        QCOMPARE(QDir::currentPath(), before);
        f.form.SetStartupFileName(TakeStartupDocument({"tervalin", f.documents.path()}));  // a folder is no document
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        // Lets any open queued by showing the window run before the checks.
        QCoreApplication::processEvents();
        QVERIFY(!f.state().FileOpened());
        QVERIFY(f.recorder.messages.isEmpty());
        QCOMPARE(f.form.windowTitle(), Title);
    }

    void tabSwitchWrapsOverVisiblePages()
    {
        MainFormFixture f;
        f.form.NewFile();
        // Page 0 hidden and the last page current, so the switch must wrap and skip the hidden
        // page.
        f.ui.pcMain->setTabVisible(0, false);
        f.ui.pcMain->setCurrentIndex(4);
        f.ui.actTabsSwitch->trigger();
        // From 4 it wraps past the hidden 0 to 1, then goes on to 2.
        QCOMPARE(f.ui.pcMain->currentIndex(), 1);
        f.ui.actTabsSwitch->trigger();
        QCOMPARE(f.ui.pcMain->currentIndex(), 2);
    }
};

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
