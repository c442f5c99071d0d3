#include "model/Specification2.h"
#include "support/DocumentFiles.h"
#include "support/DocumentWindowFixture.h"
#include "support/ModalDialog.h"
#include "ui/dialogs/EnumPositionsEditor.h"
#include "ui/dialogs/ProfileForm.h"
#include "ui/pages/OptionsFromSettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace fixtures;

namespace {

const char *const FastenersInMarks = "[Parameters]\r\nConsiderMetizInMark=1\r\n";

// Two angles and a bolt, each once in К1 and once in К2; К2 takes the one
// position named over from К1. Written as a user who counts fasteners in
// marks saves it.
QString WriteEnumeratingDocument(const QString &path, const QString &taken)
{
    const TCalculationOptions options{.ConsiderMetizInMark = true};
    auto document = NewDocument(options);
    AddCalculated(*document, MakeUsual(QStringLiteral("1"), 1, 3.77, 1000), options);
    AddCalculated(*document, MakeUsual(QStringLiteral("2"), 1, 4.81, 2000, 0, QStringLiteral("L63x5")), options);
    AddCalculated(*document, WithSteel(MakeUsual(QStringLiteral("3"), 13, 0.25, 0, 0, QStringLiteral("Болт М16")), "C235"),
                  options);
    for (const char *name : {"К1", "К2"})
        NewMark(*document, QString::fromUtf8(name), 1, {{"1", 1, 0}, {"2", 1, 0}, {"3", 1, 0}});
    PMark repeating = document->Marks_GetMarkByName(QStringLiteral("К2"));
    repeating->SetEnumerationMarkName(QStringLiteral("К1"));
    repeating->GetMarkPositionbyName(taken)->IsEnumerated = true;
    document->Calculate(options);
    return document->SaveToFile(path) ? path : QString();
}

// A field of a position given by its keys: copied with Ctrl+Shift+C from
// one position's cell of that column, pasted with Ctrl+Shift+V into another's.
void copyField(DocumentWindowFixture &f, int col, const QString &from, const QString &to)
{
    f.focusPositionCell(col, f.document().GlobalPositionIndex(from) + 1);
    QTest::keyClick(f.ui.dgPositions, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    f.focusPositionCell(col, f.document().GlobalPositionIndex(to) + 1);
    QTest::keyClick(f.ui.dgPositions, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
}

void pasteBoltSection(DocumentWindowFixture &f)
{
    f.clock.advance(1000);
    copyField(f, 2, QStringLiteral("3"), QStringLiteral("2"));
}

// Enter on the section of position 2 opens its properties, where it is made
// a bolt and applied.
void applyBoltProperties(DocumentWindowFixture &f)
{
    f.focusPositionCell(2, f.document().GlobalPositionIndex(QStringLiteral("2")) + 1);
    WhenDialogShown(frmProfile, [] {
        auto *kinds = frmProfile->findChild<QComboBox *>(QStringLiteral("cbProfiles"));
        kinds->setCurrentIndex(13);
        emit kinds->activated(13);
        frmProfile->findChild<QLineEdit *>(QStringLiteral("edProfileName"))->setText(QStringLiteral("Болт М20"));
        frmProfile->findChild<QLineEdit *>(QStringLiteral("edWeight"))->setText(QStringLiteral("0.3"));
        QTest::mouseClick(frmProfile->findChild<QPushButton *>(QStringLiteral("btApply")), Qt::LeftButton);
    });
    QTest::keyClick(f.ui.dgPositions, Qt::Key_Return);
}

// К2's enumeration dialog, with the bolt ticked in place of position 2.
void enumerateTheBolt(DocumentWindowFixture &f)
{
    f.ui.pcMain->setCurrentWidget(f.ui.tsMarks);
    f.selectMark(QStringLiteral("К2"));
    f.form.UpdateActions();
    WhenDialogShown(frmEnumPositionsEditor, [] {
        auto *rows = frmEnumPositionsEditor->findChild<QTreeWidget *>(QStringLiteral("lvMarkPosition"));
        QCOMPARE(rows->topLevelItemCount(), 3);
        rows->findItems(QStringLiteral("2"), Qt::MatchExactly).first()->setCheckState(0, Qt::Unchecked);
        rows->findItems(QStringLiteral("3"), Qt::MatchExactly).first()->setCheckState(0, Qt::Checked);
        QTest::mouseClick(frmEnumPositionsEditor->findChild<QPushButton *>(QStringLiteral("btApply")),
                          Qt::LeftButton);
    });
    f.ui.actEnumeration->trigger();
}

}  // namespace

class EnumerationStepsTest : public QObject {
    Q_OBJECT

private slots:
    void stepsLeaveWhatReadingTheFileGives_data();
    void stepsLeaveWhatReadingTheFileGives();
};

using TSteps = std::function<void(DocumentWindowFixture &)>;
Q_DECLARE_METATYPE(TSteps)

void EnumerationStepsTest::stepsLeaveWhatReadingTheFileGives_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<TSteps>("steps");
    // Each leaves К2 with its one enumerated position a bolt, which the
    // enumeration gives up while fasteners are not counted in marks.
    QTest::newRow("opened") << QByteArray() << "3" << TSteps([](DocumentWindowFixture &) {});
    QTest::newRow("pasted section") << QByteArray() << "2" << TSteps(pasteBoltSection);
    QTest::newRow("applied properties") << QByteArray() << "2" << TSteps(applyBoltProperties);
    QTest::newRow("applied enumeration") << QByteArray() << "2" << TSteps(enumerateTheBolt);
    QTest::newRow("fasteners box") << QByteArray(FastenersInMarks) << "3" << TSteps([](DocumentWindowFixture &f) {
        f.ui.pcMain->setCurrentWidget(f.ui.tsParameters);
        f.ui.chbConsiderMetizInMark->click();
    });
    // Snapshots are taken before the calculation of their step.
    QTest::newRow("undone") << QByteArray() << "2" << TSteps([](DocumentWindowFixture &f) {
        pasteBoltSection(f);
        f.clock.advance(1000);
        copyField(f, 7, QStringLiteral("3"), QStringLiteral("1"));
        f.ui.actUndo->trigger();
    });
    QTest::newRow("redone") << QByteArray() << "2" << TSteps([](DocumentWindowFixture &f) {
        pasteBoltSection(f);
        f.ui.actUndo->trigger();
        f.ui.actRedo->trigger();
    });
}

// After each step the document is what reading the file saved from it
// gives: a mark that has given up its last enumerated position has given
// up its source too.
void EnumerationStepsTest::stepsLeaveWhatReadingTheFileGives()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, taken);
    QFETCH(TSteps, steps);
    DocumentWindowFixture f(false, settings.constData());
    frmProfile = new TfrmProfile(&f.form);
    frmEnumPositionsEditor = new TfrmEnumPositionsEditor(&f.form, &f.document());
    const QString path = WriteEnumeratingDocument(f.documentPath(QStringLiteral("repeating.tvk")), taken);
    QVERIFY(!path.isEmpty());
    f.dialogAnswers.append(path);
    f.ui.actOpenFile->trigger();
    QCOMPARE(f.document().Marks_GetCount(), 2);

    steps(f);
    QVERIFY(!QTest::currentTestFailed());
    const QString saved = f.documentPath(QStringLiteral("saved.tvk"));
    QVERIFY(f.document().SaveToFile(saved));
    const TCalculationOptions options = CalculationOptionsFromSettings();
    auto read = NewDocument(options);
    QVERIFY(read->LoadFromFile(saved, options));
    QCOMPARE(EveryValue(f.document()), EveryValue(*read));
    QVERIFY(f.mark(QStringLiteral("К2"))->EnumerationMarkName().isEmpty());

    delete frmProfile;
    frmProfile = nullptr;
    delete frmEnumPositionsEditor;
    frmEnumPositionsEditor = nullptr;
}

QTEST_MAIN(EnumerationStepsTest)
#include "tst_enumerationsteps.moc"
