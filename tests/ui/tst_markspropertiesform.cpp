#include "model/Common.h"
#include "support/DocumentFiles.h"
#include "support/MessageRecorder.h"
#include "support/ModalDialog.h"
#include "support/ReadableTexts.h"
#include "support/TempXdg.h"
#include "support/TypeText.h"
#include "ui/dialogs/MarksPropertiesForm.h"
#include "ui/dialogs/TextEditorForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

using namespace fixtures;

namespace {

const QStringList BuiltInDescriptions{QStringLiteral("Балка"), QStringLiteral("Колонна"), QStringLiteral("Лестница"),
                                      QStringLiteral("Настил"), QStringLiteral("Связь"), QStringLiteral("Ферма")};

QStringList comboEntries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

}  // namespace

class MarksPropertiesFormTest : public QObject {
    Q_OBJECT

private:
    TempXdg xdg;
    QWidget mainWindow;
    std::unique_ptr<TSpecification> document;
    TfrmMarksPoperties *form = nullptr;

    QString shippedList() const { return xdg.path() + "/program/Data/MarksDescriptions.txt"; }
    QString userList() const { return UserDataFolder + "/MarksDescriptions.txt"; }

    template <class T>
    T *child(const char *name) const
    {
        return form->findChild<T *>(QLatin1String(name));
    }
    QTreeWidget *marks() const { return child<QTreeWidget>("lvMarks"); }
    QComboBox *description() const { return child<QComboBox>("cbMarkDescription"); }
    QLineEdit *markNote() const { return child<QLineEdit>("edMarkNote"); }
    QGroupBox *markGroup() const { return child<QGroupBox>("gbMark"); }

    QStringList row(int index) const
    {
        const QTreeWidgetItem *item = marks()->topLevelItem(index);
        return {item->text(0), item->text(1), item->text(2)};
    }

    void clickRow(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QRect r = marks()->visualItemRect(marks()->topLevelItem(index));
        QTest::mouseClick(marks()->viewport(), Qt::LeftButton, modifiers, r.center());
    }

    // Chooses an entry of the description list with the arrow keys.
    void chooseDescription(const QString &entry) const
    {
        description()->setFocus();
        const int target = description()->findText(entry);
        QVERIFY(target >= 0);
        while (description()->currentIndex() > target)
            QTest::keyClick(description(), Qt::Key_Up);
        while (description()->currentIndex() < target)
            QTest::keyClick(description(), Qt::Key_Down);
    }

    void fillDocument()
    {
        if (document)
            document->Clear();
        else
            document = NewDocument();
        document->SetDrawingNumber(QStringLiteral("КМД-12"));
        document->SetDrawingNote(QStringLiteral("лист 3"));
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
        InitFolders(xdg.path() + "/program");
        mainWindow.setGeometry(100, 80, 900, 700);
        mainWindow.show();
        frmTextEditor = new TfrmTextEditor(&mainWindow);
        MessageRecorder recorder;
        fillDocument();
        form = new TfrmMarksPoperties(&mainWindow, document.get());
        QVERIFY(recorder.messages.isEmpty());
    }

    void init() { fillDocument(); }

    void descriptionsComeSortedFromTheUsersFile()
    {
        QCOMPARE(comboEntries(description()),
                 (QStringList{QStringLiteral("Балка"), QStringLiteral("Опора"), QStringLiteral("Ферма")}));
        QVERIFY(QFile::exists(userList()));
        QVERIFY(description()->isEditable());
        QCOMPARE(description()->maxVisibleItems(), 24);
    }

    void missingDescriptionsWarnAndKeepTheBuiltInOnes()
    {
        MessageRecorder recorder;
        QStringList entries;
        {
            TempXdg otherUser;
            InitFolders(otherUser.path() + "/program");
            TfrmMarksPoperties other(&mainWindow, document.get());
            entries = comboEntries(other.findChild<QComboBox *>("cbMarkDescription"));
        }
        InitFolders(xdg.path() + "/program");
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(recorder.messages[0].kind, MessageKind::Warning);
        QCOMPARE(recorder.messages[0].text,
                 QStringLiteral("Не найден файл \"MarksDescriptions.txt\" со списком описаний для марок!\r\n\r\n"
                                "Список описаний марок будет недоступен."));
        QCOMPARE(entries, BuiltInDescriptions);
    }

    void readableAtTheDefaultSize()
    {
        WhenDialogShown(form, [&] {
            QVERIFY_READABLE(form);
            form->close();
        });
        form->EditProperties();
    }

    void showsTheDocumentAndChangesNothingByItself()
    {
        WhenDialogShown(form, [&] {
            QCOMPARE(form->size(), QSize(554, 359));
            QCOMPARE(form->windowTitle(), QStringLiteral("Дополнительные свойства марок"));
            QCOMPARE(child<QLineEdit>("edDrawingNumber")->text(), QStringLiteral("КМД-12"));
            QCOMPARE(child<QLineEdit>("edDrawingNote")->text(), QStringLiteral("лист 3"));
            QCOMPARE(marks()->topLevelItemCount(), 3);
            QCOMPARE(row(2), (QStringList{QStringLiteral("Б3"), QStringLiteral("Балка"), QStringLiteral("прим. Б3")}));
            QCOMPARE(marks()->headerItem()->text(2), QStringLiteral("Примечание"));
            // The first mark is shown.
            QVERIFY(markGroup()->isVisible());
            QCOMPARE(markGroup()->title(), QStringLiteral("Б1"));
            QCOMPARE(description()->currentText(), QStringLiteral("Балка"));
            QCOMPARE(markNote()->text(), QStringLiteral("прим. Б1"));
            clickRow(1);
            QCOMPARE(markGroup()->title(), QStringLiteral("Б2"));
            QCOMPARE(markNote()->text(), QStringLiteral("прим. Б2"));
            form->close();
        });
        QVERIFY(!form->EditProperties());
        QCOMPARE(document->DrawingNumber(), QStringLiteral("КМД-12"));
        QCOMPARE(document->Marks_GetMarkByName(QStringLiteral("Б2"))->Note, QStringLiteral("прим. Б2"));
    }

    void descriptionGoesIntoEverySelectedMark()
    {
        WhenDialogShown(form, [&] {
            clickRow(2, Qt::ControlModifier);
            QCOMPARE(markGroup()->title(), QStringLiteral("Б1, Б3"));
            QVERIFY(description()->currentText().isEmpty());
            QVERIFY(markNote()->text().isEmpty());
            chooseDescription(QStringLiteral("Ферма"));
            QCOMPARE(row(0)[1], QStringLiteral("Ферма"));
            QCOMPARE(row(2)[1], QStringLiteral("Ферма"));
            QCOMPARE(row(1)[1], QStringLiteral("Балка"));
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
            clickRow(1, Qt::ShiftModifier);  // Б1 and Б2
            markNote()->setFocus();
            QTest::keyClick(markNote(), Qt::Key_Right);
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
        const QByteArray before = ReadFile(userList());
        WhenDialogShown(form, [&] {
            QLineEdit *number = child<QLineEdit>("edDrawingNumber");
            number->setFocus();
            QTest::keyClick(number, Qt::Key_End);
            TypeText(number, QStringLiteral("/1"));
            QCOMPARE(document->DrawingNumber(), QStringLiteral("КМД-12/1"));
            clickRow(2);
            WhenDialogShown(frmTextEditor, [] { QTest::keyClick(frmTextEditor, Qt::Key_Escape); });
            child<QPushButton>("btEdit")->click();
            // Active again, the dialog shows the document anew.
            QTRY_COMPARE(markGroup()->title(), QStringLiteral("Б1"));
            form->close();
        });
        QVERIFY(form->EditProperties());
        QCOMPARE(ReadFile(userList()), before);
        QCOMPARE(comboEntries(description()).size(), 3);
    }

    void editedListReplacesTheEntriesAndTheFile()
    {
        const QByteArray before = ReadFile(userList());
        const auto typeLine = [](Qt::KeyboardModifiers closeModifiers, Qt::Key closeKey) {
            WhenDialogShown(frmTextEditor, [=] {
                auto *memo = frmTextEditor->findChild<QPlainTextEdit *>("memText");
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
            typeLine(Qt::ControlModifier, Qt::Key_Return);
            edit->click();
            form->close();
        });
        QVERIFY(!form->EditProperties());
        const QStringList expected{QStringLiteral("Балка"), QStringLiteral("Опора"), QStringLiteral("Стойка"),
                                   QStringLiteral("Ферма")};
        QCOMPARE(comboEntries(description()), expected);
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
        const ScopedFontSize font(pointSize);
        TempXdg otherUser;
        const auto restore = qScopeGuard([&] { InitFolders(xdg.path() + "/program"); });
        InitFolders(otherUser.path() + "/program");
        QVERIFY(QDir().mkpath(DataFolder));
        QVERIFY(QFile::copy(QStringLiteral(TESTS_SOURCE_DIR "/../data/MarksDescriptions.txt"),
                            DataFolder + "/MarksDescriptions.txt"));
        TfrmMarksPoperties shipped(&mainWindow, document.get());
        auto *combo = shipped.findChild<QComboBox *>("cbMarkDescription");
        auto *list = shipped.findChild<QTreeWidget *>("lvMarks");

        QStringList cut;
        QStringList chosen;
        WhenDialogShown(&shipped, [&] {
            cut << CutTexts(&shipped);
            combo->showPopup();
            QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
            for (const QString &text : CutListEntries(combo->view()))
                cut << QStringLiteral("drop-down: ") + text;
            combo->hidePopup();
            combo->setFocus();
            for (int entry = 1; entry < combo->count(); ++entry) {
                QTest::keyClick(combo, Qt::Key_Down);
                chosen << list->topLevelItem(0)->text(1);
                for (const QString &text : CutEditText(combo->lineEdit()) + CutCells(list, 1))
                    cut << QStringLiteral("chosen: ") + text;
            }
            shipped.close();
        });
        shipped.EditProperties();
        QCOMPARE(combo->count(), 30);
        QCOMPARE(chosen.size(), 29);
        QCOMPARE(chosen.last(), QStringLiteral("Ферма стропильная"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void documentWithoutMarksOffersTheDrawingFieldsOnly()
    {
        document->Marks_Clear();
        WhenDialogShown(form, [&] {
            QCOMPARE(marks()->topLevelItemCount(), 0);
            QVERIFY(!markGroup()->isVisible());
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

QTEST_MAIN(MarksPropertiesFormTest)
#include "tst_markspropertiesform.moc"
