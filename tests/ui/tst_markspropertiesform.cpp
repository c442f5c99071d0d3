/*
 * Drives the marks' properties dialog through Qt Test as a user would, by mouse and keys. Each
 * test arms WhenDialogShown with a callback that acts on the dialog and closes it, then calls
 * EditProperties, which runs the dialog and returns whether anything was edited. One form built in
 * initTestCase serves most tests, and init refills the same document before each one. Some tests
 * build a dialog of their own; those that need another descriptions file point the folders
 * elsewhere with InitFolders and back afterwards. Results are checked in the document, in the
 * user's descriptions file, and as lists of cut texts that must come out empty.
 */
#include "model/Common.h"
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "support/TempXdg.h"
#include "support/TypeText.h"
#include "support/UnreadableFile.h"
#include "ui/dialogs/ElidedGroupBox.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QtTest>

using namespace fixtures;

namespace {

// Column of the marks' list that holds a mark's description. Column 0 holds its name, as row()
// reads them.
constexpr int DescriptionColumn = 1;
// Column that holds a mark's note. Its header is checked to read "Примечание".
constexpr int NoteColumn = 2;

// Descriptions the dialog keeps when its list file is missing or cannot be read, in the order
// comboEntries returns them.
const QStringList BuiltInDescriptions{QStringLiteral("Балка"), QStringLiteral("Колонна"), QStringLiteral("Лестница"),
                                      QStringLiteral("Настил"), QStringLiteral("Связь"), QStringLiteral("Ферма")};

// Reads every item in index order, so a comparison also checks the order the combo holds.
QStringList comboEntries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

// Reads the display text through the view's model, so it checks what the list shows rather than
// what the document holds.
QString cellText(const QTreeView *list, int row, int column)
{
    return list->model()->index(row, column).data().toString();
}

// Clicks the centre of the row's first cell on the viewport, where the view takes its mouse
// events. Control adds the row to the selection, and Shift extends the selection to it.
void clickListRow(QTreeView *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect r = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

// Types the description into the box, over what it shows, key by key.
void typeDescription(QComboBox *combo, const QString &text)
{
    // Focus and a full selection make the typed keys replace the shown text, as a user's
    // select-and-type would, instead of inserting them into it.
    combo->lineEdit()->setFocus();
    combo->lineEdit()->selectAll();
    TypeText(combo->lineEdit(), text);
}

// Counts the rows that a list measures: each measure of a row asks its
// delegate for the size of each of its cells.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // sizeHint calls since the last reset. It is mutable because sizeHint is const, and the test
    // zeroes it before each edit it measures.
    mutable int Cells = 0;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++Cells;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

}  // namespace

class MarksPropertiesFormTest : public QObject {
    Q_OBJECT

private:
    // Temporary folder tree for this test. It holds the shipped list under program/Data and the
    // user's data, and the shared form reads from it.
    TempXdg xdg;
    QWidget mainWindow;
    // Made once by fillDocument and only cleared afterwards, so the form built in initTestCase
    // keeps pointing at a live document.
    std::unique_ptr<TSpecification> document;
    TfrmMarksPoperties *form = nullptr;

    // Shipped list under the program folder that initTestCase passes to InitFolders.
    QString shippedList() const { return xdg.path() + "/program/Data/MarksDescriptions.txt"; }
    // The user's copy under UserDataFolder. The dialog leaves it in place when it loads, and the
    // list editor rewrites it.
    QString userList() const { return UserDataFolder + "/MarksDescriptions.txt"; }

    template <class T>
    T *child(const char *name) const
    {
        // Looks the widget up by object name inside the shared form only. Dialogs built by a test
        // are searched with their own findChild.
        return form->findChild<T *>(QLatin1String(name));
    }
    QTreeView *marks() const { return child<QTreeView>("lvMarks"); }
    QComboBox *description() const { return child<QComboBox>("cbMarkDescription"); }
    QLineEdit *markNote() const { return child<QLineEdit>("edMarkNote"); }
    QGroupBox *markGroup() const { return child<QGroupBox>("gbMark"); }

    // Name, description and note of one row, as the list shows them.
    QStringList row(int index) const
    {
        return {cellText(marks(), index, 0), cellText(marks(), index, 1), cellText(marks(), index, 2)};
    }

    void clickRow(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        clickListRow(marks(), index, modifiers);
    }

    // Chooses an entry of the description list with the arrow keys.
    void chooseDescription(const QString &entry) const
    {
        // Arrow keys make the change pass through the combo's own key handling, as a user's choice
        // does. A failed QVERIFY returns from this helper only and marks the test failed.
        description()->setFocus();
        const int target = description()->findText(entry);
        QVERIFY(target >= 0);
        // Up lowers the index and Down raises it. Each loop stops at the target, so one of them
        // does nothing.
        while (description()->currentIndex() > target)
            QTest::keyClick(description(), Qt::Key_Up);
        while (description()->currentIndex() < target)
            QTest::keyClick(description(), Qt::Key_Down);
    }

    // The caption of the selected marks' group is far too long for it: it
    // shows its beginning, ending in "…", inside the box.
    void checkShownCaption() const
    {
        // ShownTitle is the caption as drawn, and title() is the full text.
        const auto *group = qobject_cast<const TElidedGroupBox *>(markGroup());
        QVERIFY(group);
        const QString shown = group->ShownTitle();
        // The drawn caption must be a beginning of the full title followed by the ellipsis
        // character.
        QVERIFY2(shown.endsWith(QChar(0x2026)) && group->title().startsWith(shown.chopped(1)), qPrintable(shown));
        // Builds the option the style would draw this group with, so the label rectangle is the
        // one the style actually gives the drawn caption.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = shown;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const QString place = QStringLiteral("from %1, %2 wide, in %3").arg(title.left()).arg(title.width());
        // The third placeholder in the message is filled here with the group's width, so a failure
        // reports where the label lies against the box.
        QVERIFY2(group->rect().contains(title), qPrintable(place.arg(group->width())));
    }

    // Types the description or the note (by its column) of the second mark,
    // or with Shift as selecting of the first two, into a dialog of its own
    // and gives what the dialog then does not show: texts cut, columns out of
    // view, a list to scroll sideways, and with wholeText also the typed text
    // cut in the description box or in its column, and the texts of that
    // column cut when the dialog opened. The dialog's frame goes into frame.
    QStringList typeForSecondMark(int column, const QString &typed, Qt::KeyboardModifiers selecting, bool wholeText,
                                  QRect &frame)
    {
        // The dialog is built after the caller has set its font, so its sizes come from that font
        // and none of its growth stays on the shared form.
        TfrmMarksPoperties dialog(&mainWindow, document.get());
        auto *combo = dialog.findChild<QComboBox *>("cbMarkDescription");
        auto *note = dialog.findChild<QLineEdit *>("edMarkNote");
        auto *list = dialog.findChild<QTreeView *>("lvMarks");
        QStringList cut;
        WhenDialogShown(&dialog, [&] {
            // With wholeText, cells already cut when the dialog opens are recorded before anything
            // is typed.
            if (wholeText)
                cut << CutCells(list, column);
            // The first mark starts selected, so Shift gives rows 0 and 1, while no modifier gives
            // row 1 alone.
            clickListRow(list, 1, selecting);
            if (column == DescriptionColumn) {
                typeDescription(combo, typed);
            } else {
                note->setFocus();
                note->selectAll();
                TypeText(note, typed);
            }
            // The row must show exactly the typed text while the dialog is still open, not only
            // after it returns.
            if (cellText(list, 1, column) != typed)
                cut << QStringLiteral("the row shows ") + cellText(list, 1, column);
            cut << CutTexts(&dialog);
            if (wholeText) {
                if (column == DescriptionColumn)
                    cut << CutEditText(combo->lineEdit());
                cut << CutCells(list, column);
            }
            // Lets deferred layout run, so the horizontal scroll bar's range reflects the typed
            // text before it is read.
            QCoreApplication::processEvents();
            if (list->horizontalScrollBar()->maximum() > 0)
                cut << QStringLiteral("the list scrolls sideways");
            // Read before close, while the dialog still has its final geometry.
            frame = dialog.frameGeometry();
            dialog.close();
        });
        // Typing a description or a note must count as an edit.
        if (!dialog.EditProperties())
            cut << QStringLiteral("no edit reported");
        return cut;
    }

    void fillDocument()
    {
        // Clearing keeps the same object, so the shared form's pointer stays valid. Only the first
        // call creates the document.
        if (document)
            document->Clear();
        else
            document = NewDocument();
        document->SetDrawingNumber(QStringLiteral("КМД-12"));
        document->SetDrawingNote(QStringLiteral("лист 3"));
        // Three marks Б1 to Б3 share the description "Балка", and each has a note "прим. "
        // followed by its own name.
        for (const char *name : {"Б1", "Б2", "Б3"}) {
            document->Marks_Add(QString::fromUtf8(name));
            PMark mark = document->Marks_GetMarkByName(QString::fromUtf8(name));
            mark->Description = QStringLiteral("Балка");
            mark->Note = QStringLiteral("прим. ") + mark->Name;
        }
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(xdg.path() + "/program/Data");
        // Ферма, Балка, Опора in windows-1251.
        QVERIFY(WriteFile(shippedList(), "\xD4\xE5\xF0\xEC\xE0\r\n\xC1\xE0\xEB\xEA\xE0\r\n\xCE\xEF\xEE\xF0\xE0\r\n"));
        // Points the program's folders, including DataFolder and UserDataFolder, at the temporary
        // tree.
        InitFolders(xdg.path() + "/program");
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        // Global editor that the dialog's btEdit opens. Tests answer it through WhenDialogShown.
        frmTextEditor = new TfrmTextEditor(&mainWindow);
        // Catches messages shown while the form loads. A readable shipped list must bring none.
        MessageRecorder recorder;
        fillDocument();
        form = new TfrmMarksPoperties(&mainWindow, document.get());
        QVERIFY(recorder.messages.isEmpty());
    }

    // Refills the document before each test, so one test's edits never reach the next.
    void init() { fillDocument(); }

    void descriptionsComeSortedFromTheUsersFile()
    {
        // The shipped file lists Ферма, Балка, Опора. The combo holds them sorted, and the user's
        // copy exists after loading.
        QCOMPARE(comboEntries(description()),
                 (QStringList{QStringLiteral("Балка"), QStringLiteral("Опора"), QStringLiteral("Ферма")}));
        QVERIFY(QFile::exists(userList()));
        QVERIFY(description()->isEditable());
        QCOMPARE(description()->maxVisibleItems(), 24);
    }

    void listNotReadWarnsAndKeepsTheBuiltInDescriptions_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("missing") << false;
        QTest::newRow("unreadable") << true;
    }

    void listNotReadWarnsAndKeepsTheBuiltInDescriptions()
    {
        QFETCH(bool, unreadable);
        MessageRecorder recorder;
        QStringList entries;
        QString path;
        {
            // A fresh user folder with no copy of the list. With the missing row, the file is not
            // found at all.
            TempXdg otherUser;
            InitFolders(otherUser.path() + "/program");
            path = UserDataFolder + "/MarksDescriptions.txt";
            std::optional<UnreadableFile> locked;
            if (unreadable) {
                QVERIFY(QDir().mkpath(UserDataFolder));
                QVERIFY(WriteFile(path, "\xD4\xE5\xF0\xEC\xE0\r\n"));
                // Makes the file unreadable for as long as locked lives, which ends with this
                // block.
                locked.emplace(path);
                // Where the mode does not stop reading, the unreadable case cannot be produced, so
                // it is skipped.
                if (!locked->Unreadable())
                    QSKIP("the test reads the file whatever its mode");
            }
            TfrmMarksPoperties other(&mainWindow, document.get());
            entries = comboEntries(other.findChild<QComboBox *>("cbMarkDescription"));
        }
        // Points the folders back before any check, because a failing QCOMPARE returns at once and
        // later tests use UserDataFolder.
        InitFolders(xdg.path() + "/program");
        // Exactly one warning is shown in each case, with text that depends on whether the file is
        // missing or unreadable.
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].kind, MessageKind::Warning);
        QCOMPARE(recorder.messages[0].text,
                 unreadable
                     ? QStringLiteral("Файл \"%1\" со списком описаний для марок не удалось прочитать!").arg(path)
                     : QStringLiteral("Не найден файл \"MarksDescriptions.txt\" со списком описаний для марок!\r\n\r\n"
                                      "Список описаний марок будет недоступен."));
        QCOMPARE(entries, BuiltInDescriptions);
    }

    void readableAtTheDefaultSize()
    {
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            form->close();
        });
        // Only readability is checked here, so whether anything was edited does not matter.
        form->EditProperties();
    }

    void showsTheDocumentAndChangesNothingByItself()
    {
        WhenDialogShown(form, [&] {
            // Default size of the dialog with the shipped three descriptions and three short
            // marks.
            QCOMPARE(form->size(), QSize(554, 359));
            QCOMPARE(form->windowTitle(), QStringLiteral("Дополнительные свойства марок"));
            QCOMPARE(child<QLineEdit>("edDrawingNumber")->text(), QStringLiteral("КМД-12"));
            QCOMPARE(child<QLineEdit>("edDrawingNote")->text(), QStringLiteral("лист 3"));
            QCOMPARE(marks()->model()->rowCount(), 3);
            QCOMPARE(row(2), (QStringList{QStringLiteral("Б3"), QStringLiteral("Балка"), QStringLiteral("прим. Б3")}));
            QCOMPARE(marks()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Примечание"));
            // The first mark is shown.
            QVERIFY(markGroup()->isVisible());
            QCOMPARE(markGroup()->title(), QStringLiteral("Б1"));
            QCOMPARE(description()->currentText(), QStringLiteral("Балка"));
            QCOMPARE(markNote()->text(), QStringLiteral("прим. Б1"));
            // A single click moves both the caption and the fields to the clicked mark.
            clickRow(1);
            QCOMPARE(markGroup()->title(), QStringLiteral("Б2"));
            QCOMPARE(markNote()->text(), QStringLiteral("прим. Б2"));
            form->close();
        });
        // Opening the dialog and changing the selection are not edits, so it returns false and the
        // document is unchanged.
        QVERIFY(!form->EditProperties());
        QCOMPARE(document->DrawingNumber(), QStringLiteral("КМД-12"));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Note, QStringLiteral("прим. Б2"));
    }

    void descriptionGoesIntoEverySelectedMark()
    {
        WhenDialogShown(form, [&] {
            // Control adds row 2 to the first row, which starts selected, and the caption names
            // both marks joined by ", ".
            clickRow(2, Qt::ControlModifier);
            QCOMPARE(markGroup()->title(), QStringLiteral("Б1, Б3"));
            // With several marks selected, the fields stay empty even though both marks have the
            // same description.
            QVERIFY(description()->currentText().isEmpty());
            QVERIFY(markNote()->text().isEmpty());
            chooseDescription(QStringLiteral("Ферма"));
            QCOMPARE(row(0)[1], QStringLiteral("Ферма"));
            QCOMPARE(row(2)[1], QStringLiteral("Ферма"));
            QCOMPARE(row(1)[1], QStringLiteral("Балка"));
            // Escape closes the dialog without undoing anything: each choice was already written
            // into the marks, so an edit is reported.
            QTest::keyClick(form, Qt::Key_Escape);
        });
        QVERIFY(form->EditProperties());
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б1"))->Description, QStringLiteral("Ферма"));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Description, QStringLiteral("Балка"));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б3"))->Description, QStringLiteral("Ферма"));
    }

    void typedDescriptionAndNoteGoIntoTheMark()
    {
        WhenDialogShown(form, [&] {
            clickRow(1);
            // Selecting all makes the typed word replace "Балка" rather than add to it.
            description()->lineEdit()->selectAll();
            TypeText(description()->lineEdit(), QStringLiteral("Ригель"));
            markNote()->setFocus();
            markNote()->selectAll();
            TypeText(markNote(), QStringLiteral("с отв."));
            QCOMPARE(row(1), (QStringList{QStringLiteral("Б2"), QStringLiteral("Ригель"), QStringLiteral("с отв.")}));
            form->close();
        });
        QVERIFY(form->EditProperties());
        const PMark mark = document->Marks_GetMarkByName(QStringLiteral("Б2"));
        QCOMPARE(mark->Description, QStringLiteral("Ригель"));
        QCOMPARE(mark->Note, QStringLiteral("с отв."));
    }

    void movingInTheNoteKeepsTheNotes()
    {
        WhenDialogShown(form, [&] {
            // Shift extends from the first row, which starts selected, to row 1.
            clickRow(1, Qt::ShiftModifier);  // Б1 and Б2
            markNote()->setFocus();
            QTest::keyClick(markNote(), Qt::Key_Right);
            // Tab leaves the note field, which must not write its empty text into the selected
            // marks.
            QTest::keyClick(markNote(), Qt::Key_Tab);
            form->close();
        });
        // The note shown for several marks is empty; moving through it must
        // not blank theirs.
        QVERIFY(!form->EditProperties());
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б1"))->Note, QStringLiteral("прим. Б1"));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Note, QStringLiteral("прим. Б2"));
    }

    void typedNoteGoesIntoEverySelectedMark()
    {
        WhenDialogShown(form, [&] {
            clickRow(1, Qt::ShiftModifier);  // Б1 and Б2
            markNote()->setFocus();
            // The note field is empty for several marks, so the typed text becomes the whole note
            // of each one.
            TypeText(markNote(), QStringLiteral("оцинк."));
            form->close();
        });
        QVERIFY(form->EditProperties());
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б1"))->Note, QStringLiteral("оцинк."));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Note, QStringLiteral("оцинк."));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б3"))->Note, QStringLiteral("прим. Б3"));
    }

    void drawingEditStaysReportedAcrossTheListEditor()
    {
        // The user's list file must not change when the list editor is cancelled.
        const QByteArray before = ReadFile(userList());
        WhenDialogShown(form, [&] {
            QLineEdit *number = child<QLineEdit>("edDrawingNumber");
            number->setFocus();
            QTest::keyClick(number, Qt::Key_End);
            TypeText(number, QStringLiteral("/1"));
            // The drawing number goes into the document while the dialog is still open.
            QCOMPARE(document->DrawingNumber(), QStringLiteral("КМД-12/1"));
            clickRow(2);
            // Armed before the click, because the editor runs modally inside click() and only this
            // callback can close it.
            WhenDialogShown(frmTextEditor, [] { QTest::keyClick(frmTextEditor, Qt::Key_Escape); });
            child<QPushButton>("btEdit")->click();
            // Active again, the dialog shows the document anew.
            QTRY_COMPARE(markGroup()->title(), QStringLiteral("Б1"));
            form->close();
        });
        // The drawing number edited before the editor opened still counts as an edit.
        QVERIFY(form->EditProperties());
        QCOMPARE(ReadFile(userList()), before);
        QCOMPARE(comboEntries(description()).size(), 3);
    }

    void editedListReplacesTheEntriesAndTheFile()
    {
        const QByteArray before = ReadFile(userList());
        // Arms the editor to type a new first line and then close it with the given key. It must
        // be armed before each click that opens it.
        const auto typeLine = [](Qt::KeyboardModifiers closeModifiers, Qt::Key closeKey) {
            WhenDialogShown(frmTextEditor, [=] {
                auto *memo = frmTextEditor->findChild<QPlainTextEdit *>("memText");
                // The editor shows the current entries, one per line.
                QCOMPARE(memo->toPlainText(), QStringLiteral("Балка\nОпора\nФерма"));
                memo->moveCursor(QTextCursor::Start);
                TypeText(memo, QStringLiteral("Стойка"));
                QTest::keyClick(memo, Qt::Key_Return);
                QTest::keyClick(memo, closeKey, closeModifiers);
            });
        };
        WhenDialogShown(form, [&] {
            QPushButton *edit = child<QPushButton>("btEdit");
            QCOMPARE(edit->toolTip(), QStringLiteral("Изменить список описаний..."));
            // Typed, then cancelled: the list and the file stay.
            typeLine(Qt::NoModifier, Qt::Key_Escape);
            edit->click();
            QCOMPARE(comboEntries(description()).size(), 3);
            QCOMPARE(ReadFile(userList()), before);
            // Control+Return accepts the editor.
            typeLine(Qt::ControlModifier, Qt::Key_Return);
            edit->click();
            form->close();
        });
        // Changing the list of descriptions alone is not an edit of the document.
        QVERIFY(!form->EditProperties());
        const QStringList expected{QStringLiteral("Балка"), QStringLiteral("Опора"), QStringLiteral("Стойка"),
                                   QStringLiteral("Ферма")};
        // The new entry is sorted in among the others.
        QCOMPARE(comboEntries(description()), expected);
        // The file is compared byte for byte, so its encoding, its CRLF line ends and the order of
        // its lines are all checked.
        QCOMPARE(ReadFile(userList()), QByteArray("\xD1\xF2\xEE\xE9\xEA\xE0\r\n\xC1\xE0\xEB\xEA\xE0\r\n"
                                                  "\xCE\xEF\xEE\xF0\xE0\r\n\xD4\xE5\xF0\xEC\xE0\r\n"));
    }

    // With the descriptions the program ships, every entry reads whole in the
    // drop-down, and the chosen one in the box and in the marks' list, with
    // the platform's font and with the larger one that desktops set.
    void shippedDescriptionsReadWhole_data()
    {
        AddFontRows();
    }

    void shippedDescriptionsReadWhole()
    {
        QFETCH(int, pointSize);
        // The font size from the data row holds until the end of the test.
        const ScopedFontSize font(pointSize);
        TempXdg otherUser;
        // Points the folders back even when a check returns early.
        const auto restore = qScopeGuard([&] { InitFolders(xdg.path() + "/program"); });
        InitFolders(otherUser.path() + "/program");
        QVERIFY(QDir().mkpath(DataFolder));
        // Uses the program's real data file rather than the three entries written in initTestCase.
        QVERIFY(QFile::copy(QStringLiteral(TESTS_SOURCE_DIR "/../data/MarksDescriptions.txt"),
                            DataFolder + "/MarksDescriptions.txt"));
        TfrmMarksPoperties shipped(&mainWindow, document.get());
        auto *combo = shipped.findChild<QComboBox *>("cbMarkDescription");
        auto *list = shipped.findChild<QTreeView *>("lvMarks");

        QStringList cut;
        QStringList chosen;
        WhenDialogShown(&shipped, [&] {
            cut << CutTexts(&shipped);
            combo->showPopup();
            // The drop-down must be on screen before its entries can be measured.
            QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
            for (const QString &text : CutListEntries(combo->view()))
                cut << QStringLiteral("drop-down: ") + text;
            combo->hidePopup();
            combo->setFocus();
            // Count minus one Down presses walk from the first entry to the last, as chosen.last()
            // confirms. Each choice is read from row 0, the selected first mark.
            for (int entry = 1; entry < combo->count(); ++entry) {
                QTest::keyClick(combo, Qt::Key_Down);
                chosen << cellText(list, 0, 1);
                for (const QString &text : CutEditText(combo->lineEdit()) + CutCells(list, 1))
                    cut << QStringLiteral("chosen: ") + text;
            }
            shipped.close();
        });
        shipped.EditProperties();
        // The shipped file gives 30 entries, so 29 of them are chosen by the key presses.
        QCOMPARE(combo->count(), 30);
        QCOMPARE(chosen.size(), 29);
        QCOMPARE(chosen.last(), QStringLiteral("Ферма стропильная"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // A description typed longer than every entry reads whole in the box and
    // in its column, the dialog grown within its screen to show every column
    // of the list, with the platform's font and with the larger one that
    // desktops set.
    void typedLongDescriptionReadsWhole_data()
    {
        AddFontRows();
    }

    void typedLongDescriptionReadsWhole()
    {
        QFETCH(int, pointSize);
        const ScopedFontSize font(pointSize);
        // A narrower screen could not show every column, so the test needs a wide one.
        QVERIFY2(mainWindow.screen()->availableGeometry().width() >= 1280,
                 "the screen is narrower than a desktop's: ctest gives the test one (tests/ui/wide_screen.json)");
        const QString typed = QStringLiteral("Балка подкрановая сварная с поперечными рёбрами");
        QRect frame;
        // Types the long description for the second mark alone and also checks that the typed text
        // itself is not cut.
        const QStringList cut = typeForSecondMark(DescriptionColumn, typed, Qt::NoModifier, true, frame);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY2(mainWindow.screen()->availableGeometry().contains(frame), "the dialog lies beyond its screen");
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Description, typed);
    }

    // The marks' notes read whole in their column, as the dialog opens and
    // as one is typed for two marks, with the platform's font and with the
    // larger one that desktops set.
    void notesReadWhole_data()
    {
        AddFontRows();
    }

    void notesReadWhole()
    {
        QFETCH(int, pointSize);
        const ScopedFontSize font(pointSize);
        // Set before the dialog opens, so the cut cells recorded at opening include a longer note
        // already held in the document.
        document->Marks_GetMarkByName(QStringLiteral("Б3"))->Note = QStringLiteral("монтаж по оси 5");
        const QString typed = QStringLiteral("монтаж по осям 5-7");
        QRect frame;
        // Shift selects the first two marks, so the typed note goes into both.
        const QStringList cut = typeForSecondMark(NoteColumn, typed, Qt::ShiftModifier, true, frame);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY2(mainWindow.screen()->availableGeometry().contains(frame), "the dialog lies beyond its screen");
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б1"))->Note, typed);
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Note, typed);
    }

    // A description or a note wider than the screen leaves the dialog within
    // its screen, as wide as it can be there, and every column of the list in
    // view: the column elides what it cannot show.
    void textWiderThanTheScreenKeepsTheDialogWithinIt_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("description") << int(DescriptionColumn);
        QTest::newRow("note") << int(NoteColumn);
    }

    void textWiderThanTheScreenKeepsTheDialogWithinIt()
    {
        QFETCH(int, column);
        const QRect area = mainWindow.screen()->availableGeometry();
        QString typed;
        // Adds words until the text is one and a half times the screen's width in the main
        // window's font.
        while (mainWindow.fontMetrics().horizontalAdvance(typed) < area.width() * 3 / 2)
            typed += QStringLiteral("Балка подкрановая ");
        QRect frame;
        // wholeText is off because such text cannot be shown whole, while every column must still
        // stay in view.
        const QStringList cut = typeForSecondMark(column, typed, Qt::NoModifier, false, frame);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY2(area.contains(frame), "the dialog lies beyond its screen");
        // The dialog grows to more than nine tenths of the screen's width but no further than the
        // screen.
        QVERIFY2(frame.width() > area.width() * 9 / 10, qPrintable(QString::number(frame.width())));
        const TMark *mark = document->Marks_GetMarkByName(QStringLiteral("Б2"));
        QCOMPARE(column == DescriptionColumn ? mark->Description : mark->Note, typed);
    }

    // Choosing a description or typing a key of the note for every mark
    // costs the list what it costs for one mark: it is told of the change
    // once and measures no more rows, however many marks are selected. The
    // caption that names them all shows what fits, and keeps the dialog's
    // size.
    void editOfEveryMarkCostsTheListWhatOneMarkDoes()
    {
        // Adds 300 marks to the three, so selecting all covers 303.
        for (int index = 1; index <= 300; ++index)
            document->Marks_Add(QStringLiteral("К%1").arg(index));
        const int count = document->Marks_GetCount();
        CountingDelegate measures;
        QAbstractItemDelegate *delegate = marks()->itemDelegate();
        // measures is local, so the shared form must get its own delegate back before measures
        // goes away.
        const auto restore = qScopeGuard([&] { marks()->setItemDelegate(delegate); });
        // Rows measured and changes told of for a chosen description and for
        // a typed note, with the first mark selected and with every mark.
        QList<QList<int>> costs;
        WhenDialogShown(form, [&] {
            marks()->setItemDelegate(&measures);
            // Counts dataChanged signals from the list's model, which tell the view of changed
            // rows.
            QSignalSpy changes(marks()->model(), &QAbstractItemModel::dataChanged);
            for (const bool every : {false, true}) {
                clickRow(0);
                if (every)
                    QTest::keyClick(marks(), Qt::Key_A, Qt::ControlModifier);
                QCOMPARE(marks()->selectionModel()->selectedRows().size(), every ? count : 1);
                if (every)
                    checkShownCaption();
                // Starting from the first entry, Down then chooses the second one, which is
                // "Опора" in the sorted lists used here.
                description()->setCurrentIndex(0);
                // Lets the effects of setting the index finish before the counting starts.
                QCoreApplication::processEvents();
                QList<int> cost;
                // Records one edit's cost as the cells measured and the changes signalled, in that
                // order.
                const auto edit = [&](const std::function<void()> &keys) {
                    measures.Cells = 0;
                    changes.clear();
                    keys();
                    cost << measures.Cells << int(changes.count());
                };
                edit([&] { QTest::keyClick(description(), Qt::Key_Down); });
                edit([&] {
                    markNote()->setFocus();
                    // The note field is empty when every mark is selected, so the typed key
                    // becomes the note of each mark.
                    TypeText(markNote(), every ? QStringLiteral("в") : QStringLiteral("о"));
                });
                costs << cost;
            }
            form->close();
        });
        QVERIFY(form->EditProperties());
        // The long caption that names all marks must not resize the dialog.
        QCOMPARE(form->size(), QSize(554, 359));
        QCOMPARE(costs.size(), 2);
        // Both rounds must cost the same, whether one mark or every mark is selected.
        QCOMPARE(costs[1], costs[0]);
        // Marks are indexed from 1 to count.
        for (int index = 1; index <= count; ++index) {
            const TMark *mark = document->Marks_GetMarkByIndex(index);
            QCOMPARE(mark->Description, QStringLiteral("Опора"));
            QCOMPARE(mark->Note, QStringLiteral("в"));
        }
    }

    void documentWithoutMarksOffersTheDrawingFieldsOnly()
    {
        // Only this test's copy is emptied, because init refills the document before the next
        // test.
        document->Marks_Clear();
        WhenDialogShown(form, [&] {
            QCOMPARE(marks()->model()->rowCount(), 0);
            QVERIFY(!markGroup()->isVisible());
            // With no marks, the fields for a mark are disabled and its group is hidden.
            QVERIFY(!description()->isEnabled());
            QVERIFY(!markNote()->isEnabled());
            QLineEdit *note = child<QLineEdit>("edDrawingNote");
            note->setFocus();
            note->selectAll();
            TypeText(note, QStringLiteral("Лист 4"));
            form->close();
        });
        QVERIFY(form->EditProperties());
        QCOMPARE(document->DrawingNote(), QStringLiteral("Лист 4"));
    }
};

// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(MarksPropertiesFormTest)
#include "tst_markspropertiesform.moc"
