#include "DocumentGenerator.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/DocumentFiles.h"
#include "support/MainFormFixture.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/MarkPositionsModel.h"
#include "ui/pages/MarksModel.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include <random>

using namespace fixtures;

namespace {

// A cell's value in a role, as text that tells values apart.
QString Shown(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QColor:
        return value.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    default:
        return value.toString();
    }
}

// Everything a view paints of its model's cells, row by row.
using TCells = QList<QStringList>;

TCells CellsOf(const QAbstractItemModel &model)
{
    static const int roles[] = {Qt::DisplayRole, Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole};
    TCells rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model.columnCount(); ++col) {
            for (const int role : roles)
                cells << Shown(model.index(row, col).data(role));
        }
        rows << cells;
    }
    return rows;
}

// What a view of the model shows: the cells its model told it of since the
// view was last complete, read again; every other cell as it was then. The
// models read the document on every call, so a cell that changed without
// being told of is one the view goes on showing as it was.
class TViewOfModel {
public:
    explicit TViewOfModel(QAbstractItemModel *model)
        : FModel(model), FShown(CellsOf(*model))
    {
        QObject::connect(model, &QAbstractItemModel::dataChanged, &FContext,
                         [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                             FTold.push_back(QRect(QPoint(topLeft.column(), topLeft.row()),
                                                   QPoint(bottomRight.column(), bottomRight.row())));
                         });
        const auto everything = [this] { FEverything = true; };
        QObject::connect(model, &QAbstractItemModel::modelReset, &FContext, everything);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &FContext, everything);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &FContext, everything);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &FContext, everything);
    }

    // The view as it is after what the model told it since the last call.
    const TCells &Shown()
    {
        const TCells now = CellsOf(*FModel);
        if (FEverything) {
            FShown = now;
        } else {
            const int rolesPerCol = FShown.isEmpty() ? 0 : int(FShown.first().size()) / FModel->columnCount();
            for (const QRect &told : FTold) {
                for (int row = told.top(); row <= told.bottom(); ++row) {
                    if (row < 0 || row >= FShown.size() || row >= now.size())
                        continue;
                    for (int cell = told.left() * rolesPerCol; cell < (told.right() + 1) * rolesPerCol; ++cell)
                        FShown[row][cell] = now[row][cell];
                }
            }
        }
        FTold.clear();
        FEverything = false;
        return FShown;
    }

    const QAbstractItemModel &Model() const { return *FModel; }

private:
    QAbstractItemModel *FModel;
    TCells FShown;
    std::vector<QRect> FTold;
    bool FEverything = false;
    QObject FContext;
};

// A copy of the document with every record's stored fields and hidden
// flag, calculated whole.
std::unique_ptr<TSpecification> WholeCalculated(const TSpecification &document, const TCalculationOptions &options)
{
    auto copy = NewDocument(options);
    copy->SetUniqueFileID(document.GetUniqueFileID());
    copy->SetCommonWeldRatio(document.CommonWeldRatio());
    copy->SetHeavierRatio(document.GetHeavierRatio());
    copy->SetDrawingNumber(document.DrawingNumber());
    copy->SetDrawingNote(document.DrawingNote());
    for (int i = 1; i <= document.GlobalPositionsCount(); ++i)
        copy->AddGlobalPosition(std::make_unique<TPosition>(*document.GetGlobalPosition(i)));
    for (int i = 1; i <= document.Marks_GetCount(); ++i) {
        const TMark *mark = document.Marks_GetMarkByIndex(i);
        copy->Marks_Add(mark->Name);
        PMark copied = copy->Marks_GetMarkByName(mark->Name);
        copied->SetCount(mark->Count());
        copied->SetWeldPresence(mark->WeldPresence());
        copied->SetEnumerationMarkName(mark->EnumerationMarkName());
        copied->SetEnumerationIsInverse(mark->EnumerationIsInverse());
        copied->SetEmptyMarkPositionsCount(mark->EmptyMarkPositionsCount());
        copied->SetPseudoMarkCountList(mark->PseudoMarkCountList());
        copied->Note = mark->Note;
        copied->Description = mark->Description;
        copied->SetForcedUnrounded(mark->ForcedUnrounded());
        copied->SetIsHidden(mark->IsHidden());
        for (const auto &markPosition : mark->PositionsList())
            copied->AddPosition2(std::make_unique<TMarkPosition>(*markPosition));
    }
    if (StoredFields(*copy) != StoredFields(document))
        return nullptr;
    copy->Calculate(options);
    return copy;
}

// The settings that the window calculates with, varied by the seed.
QByteArray SettingsText(unsigned seed)
{
    return QStringLiteral("[Parameters]\r\nMetalSampleByProfile=%1\r\nRoundingType=%2\r\nConsiderMetizInMark=%3\r\n")
        .arg(seed % 2)
        .arg(seed % 4)
        .arg(seed % 3 == 0 ? 1 : 0)
        .toLatin1();
}

// The window with a generated document open (repeated positions, positions
// in several marks, a mark that repeats another), edited by a user at
// random: typed lengths, widths, mark counts and mark position counts, a
// steel grade or a section copied from one position to another, positions
// deleted and pasted, marks hidden and shown, weld switched, undo and redo.
class TEditSession {
public:
    explicit TEditSession(unsigned seed)
        : FSettings(SettingsText(seed)), f(true, FSettings.constData()), FRandom(seed)
    {
        auto generated = NewDocument();
        bench::TDocumentGenerator(40).Fill(*generated);
        generated->Calculate({});
        const QString path = f.documentPath(QStringLiteral("edits.tvk"));
        FOpened = generated->SaveToFile(path) && f.form.OpenDocument(path);
        f.form.activateWindow();
        FOpened = FOpened && QTest::qWaitForWindowActive(&f.form);
        for (QAbstractItemModel *model : {f.ui.dgPositions->model(), f.ui.dgMarks->model(),
                                          f.ui.dgMarkPositions->model(), f.ui.dgMetal->model(),
                                          f.ui.lvMetizes->model()})
            FViews.push_back(std::make_unique<TViewOfModel>(model));
        FStored.push_back(StoredFields(Document()));
    }

    bool Opened() const { return FOpened; }
    TSpecification &Document() const { return *f.form.Specification(); }

    void Step()
    {
        f.clock.advance(1000);  // each edit its own step of the history
        const int choice = Random(22);
        bool history = false;
        if (choice >= 20)
            ChangePositionsList(choice == 20);
        else if (choice < 5)
            TypePositionSize();
        else if (choice < 6)
            CopyField(SteelCol);
        else if (choice < 7)
            CopyField(ProfileCol);
        else if (choice < 10)
            TypeMarkCount();
        else if (choice < 13)
            TypeMarkPositionCount();
        else if (choice < 14)
            Trigger(f.ui.actMarkMarkAsHidden);
        else if (choice < 15)
            Trigger(f.ui.actMarkWeldPresense);
        else {
            history = true;
            (choice < 18 ? f.ui.actUndo : f.ui.actRedo)->trigger();
        }
        QCoreApplication::processEvents();
        CheckDocument(history);
        CheckViews();
    }

private:
    int Random(int below) { return int(FRandom() % std::uint32_t(below)); }

    void ShowPage(QWidget *page) { f.ui.pcMain->setCurrentWidget(page); }

    // Every view made complete again before the next edit, so that each
    // check sees what that edit alone told the views.
    void Navigated()
    {
        for (const auto &view : FViews)
            view->Shown();
        CheckViews();
    }

    // Types the text into the current cell and ends it with Enter, as a
    // user does: the first key opens the editor.
    void TypeIntoCell(TDrawGrid *grid, const QString &text)
    {
        QTest::keyClick(grid, text.at(0).toLatin1());
        QLineEdit *editor = nullptr;
        for (QLineEdit *open : grid->findChildren<QLineEdit *>()) {
            if (open->isVisible())
                editor = open;
        }
        QVERIFY2(editor, "the cell opens no editor");
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A length, or a sheet's width: now and then that of another position,
    // which makes the two repeat each other or stop repeating.
    void TypePositionSize()
    {
        ShowPage(f.ui.tsPositions);
        const int row = 1 + Random(Document().GlobalPositionsCount());
        const TPosition *p = Document().GetGlobalPosition(row);
        if (IsPieceItem(p))
            return;
        const bool width = GetProfileKind(p) == ProfileKind::Sheet && Random(2) == 0;
        const TPosition *other = Document().GetGlobalPosition(1 + Random(Document().GlobalPositionsCount()));
        const double value = Random(3) == 0 ? (width ? other->Width : other->Length) : double(100 + Random(12000));
        f.ui.dgPositions->setFocus();
        f.ui.dgPositions->SetCurrentCell(width ? WidthCol : LengthCol, row);
        Navigated();
        if (value > 0)
            TypeIntoCell(f.ui.dgPositions, QString::number(value));
    }

    // A cell of that column in a row picked at random current in the
    // positions grid, the focus there and the commands' states as they are
    // for it.
    void SelectPositionCell(int col)
    {
        ShowPage(f.ui.tsPositions);
        f.ui.dgPositions->setFocus();
        f.ui.dgPositions->SetCurrentCell(col, 1 + Random(Document().GlobalPositionsCount()));
        f.form.UpdateActions();
    }

    // The steel grade or the section of one position pasted into another,
    // which may move the position to another row of the metal takeoff, or
    // make a part a fastener and a fastener a part.
    void CopyField(int col)
    {
        SelectPositionCell(col);
        f.ui.actCopyPositionField->trigger();
        SelectPositionCell(col);
        Navigated();
        f.ui.actPastePositionField->trigger();
    }

    // A position deleted with its mark positions, or one copied and pasted
    // under a new name.
    void ChangePositionsList(bool deleted)
    {
        SelectPositionCell(NameCol);
        if (deleted) {
            Navigated();
            f.ui.actDeletePosition->trigger();
            return;
        }
        f.ui.actCopy->trigger();
        f.form.UpdateActions();
        Navigated();
        f.ui.actPaste->trigger();
    }

    void SelectMark()
    {
        ShowPage(f.ui.tsMarks);
        f.ui.dgMarks->setFocus();
        f.ui.dgMarks->SetCurrentCell(TMarksModel::CountCol, 1 + Random(Document().Marks_GetCount()));
    }

    void TypeMarkCount()
    {
        SelectMark();
        Navigated();
        TypeIntoCell(f.ui.dgMarks, QString::number(Random(6)));
    }

    void TypeMarkPositionCount()
    {
        SelectMark();
        const TMark *mark = Document().Marks_GetMarkByIndex(f.ui.dgMarks->Row());
        if (mark->PositionsCount() == 0)
            return;
        f.ui.dgMarkPositions->setFocus();
        f.ui.dgMarkPositions->SetCurrentCell(Random(2) == 0 ? TMarkPositionsModel::CountTCol
                                                            : TMarkPositionsModel::CountNCol,
                                             1 + Random(mark->PositionsCount()));
        Navigated();
        TypeIntoCell(f.ui.dgMarkPositions, QString::number(Random(5)));
    }

    // A command on the selected mark.
    void Trigger(QAction *command)
    {
        SelectMark();
        f.form.UpdateActions();
        Navigated();
        command->trigger();
    }

    // Every value of the document as a whole calculation gives it; undo and
    // redo bring back what the document stored after that step.
    void CheckDocument(bool history)
    {
        const std::unique_ptr<TSpecification> whole = WholeCalculated(Document(), CalculationOptionsFromSettings());
        QVERIFY2(whole, "the copy of the document lacks a stored field");
        QCOMPARE(EveryValue(Document()), EveryValue(*whole));
        const size_t current = size_t(Document().RedoUndo_CurrentIndex());
        QVERIFY(current >= 1);
        if (history) {
            QCOMPARE(StoredFields(Document()), FStored[current - 1]);
        } else if (current != FCurrent) {
            FStored.resize(current - 1);
            FStored.push_back(StoredFields(Document()));
        }
        FCurrent = current;
    }

    // The texts of the labels and the checked commands, which the pages set.
    QStringList Captions() const
    {
        QStringList captions;
        for (const QLabel *label : f.form.findChildren<QLabel *>())
            captions << label->objectName() + QLatin1Char('=') + label->text() + (label->isHidden() ? "" : " shown");
        for (const QAction *action : f.form.findChildren<QAction *>()) {
            if (action->isCheckable())
                captions << action->objectName() + (action->isChecked() ? " checked" : "");
        }
        return captions;
    }

    // What the views show after the edit is what they show once the window
    // has shown everything anew.
    void CheckViews()
    {
        std::vector<TCells> shown;
        std::vector<int> rows;
        for (const auto &view : FViews) {
            shown.push_back(view->Shown());
            rows.push_back(view->Model().rowCount());
        }
        const QStringList captions = Captions();
        f.form.RefreshAll();
        for (size_t i = 0; i < FViews.size(); ++i) {
            QCOMPARE(rows[i], FViews[i]->Model().rowCount());
            const TCells complete = FViews[i]->Shown();
            QCOMPARE(shown[i].size(), complete.size());
            for (int row = 0; row < complete.size(); ++row) {
                if (shown[i][row] != complete[row])
                    QFAIL(qPrintable(QStringLiteral("view %1, row %2 shows\n%3\ninstead of\n%4")
                                         .arg(i)
                                         .arg(row + 1)
                                         .arg(shown[i][row].join(QLatin1Char('|')), complete[row].join(QLatin1Char('|')))));
            }
        }
        QCOMPARE(captions, Captions());
    }

    QByteArray FSettings;
    MainFormFixture f;
    std::mt19937 FRandom;
    bool FOpened = false;
    std::vector<std::unique_ptr<TViewOfModel>> FViews;
    std::vector<QStringList> FStored;  // what the document stored at each step of its history
    size_t FCurrent = 1;
};

}  // namespace

class EditStepsTest : public QObject {
    Q_OBJECT

private slots:
    void editsShowWhatTheWholeCalculationShows_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 6; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }

    // After every edit, undo and redo the document holds what a whole
    // calculation gives, and every cell and total the window shows is what
    // it shows once everything is shown anew.
    void editsShowWhatTheWholeCalculationShows()
    {
        QFETCH(unsigned, seed);
        TEditSession session(seed);
        QVERIFY(session.Opened());
        for (int step = 0; step < 120 && !QTest::currentTestFailed(); ++step)
            session.Step();
    }
};

QTEST_MAIN(EditStepsTest)
#include "tst_editsteps.moc"
