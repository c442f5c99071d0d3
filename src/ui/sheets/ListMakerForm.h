#pragma once

#include "sheets/Sheets.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

// The sheet-list window: shows the sheet data of the last reply as lists by
// drawing, by mark index, of metal and of fasteners, and exports any list as
// text. A window of its own beside the main window; closing only hides it.
class TfrmListMaker : public QWidget {
    Q_OBJECT

public:
    // The main window is the one the window is centred over; it is no owner.
    explicit TfrmListMaker(QWidget *mainWindow);
    ~TfrmListMaker() override;

    // Data is the compressed body of a sheet-data reply; failures are
    // reported here.
    void ShowSheets(const QByteArray &Data);
    void ClearViews();
    // The text export of the items of one list.
    void ListItemsToMemo(QTableWidget *list);

    const TSheets &Sheets() const { return *FSheets; }

    QTabWidget *pcMain;
    QWidget *tsDrawings;
    QWidget *tsMarks;
    QWidget *tsMetals;
    QWidget *tsMetizes;
    QWidget *tsText;
    QTableWidget *lvDrawings;
    QTableWidget *lvDrawing;
    QTableWidget *lvSheets;
    QTableWidget *lvSheet;
    QTableWidget *lvMetals;
    QTableWidget *lvMetizes;
    QLabel *panAllDrawingsWeight;
    QLabel *panDrawingWeight;
    QLabel *panIndex;
    QLabel *panAllMetalsWeight;
    QLabel *panAllMetizesWeight;
    QPlainTextEdit *Memo;
    QMenu *pmLists;

    QAction *actGetSheetsList;
    QAction *actGetDrawingsList;
    QAction *actGetMetals;
    QAction *actGetMetizes;
    QAction *actGetDrawingByNumber;
    QAction *actGetSheetByIndex;
    QAction *actGetDrawingsToText;
    QAction *actGetDrawingToText;
    QAction *actGetSheetsToText;
    QAction *actGetSheetToText;
    QAction *actGetMetalsToText;
    QAction *actGetMetizesToText;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreatePages();
    void CreateActions();
    QTableWidget *CreateList(QWidget *page, const QList<QPair<QString, int>> &columns, const QList<int> &centred);
    void AppendRow(QTableWidget *list, const QStringList &texts, int pictureKind = 0);
    // Each column as wide as the widest of its texts in the rows, never
    // narrower than designed; a picture before the first column's texts.
    static void FitColumns(QTableWidget *list, const QList<QStringList> &rows, bool withPicture);
    void FitColumnsToData();
    // The marks of the group found into a lower list; false after a warning
    // when no group was found or it has no marks.
    bool FillMarksList(QTableWidget *list, const Sheets::TMarkList *marks, const QString &notFoundText,
                       const QString &emptyText);
    void UpdateActions();
    void ShowListMenu(QTableWidget *list, const QPoint &position);
    QAction *TextActionOf(const QTableWidget *list) const;
    void SetMemoLines(const QStringList &lines);
    void AddMemoLine(const QString &line);

    void actGetSheetsListExecute();
    void actGetDrawingsListExecute();
    void actGetMetalsExecute();
    void actGetMetizesExecute();
    void actGetDrawingByNumberExecute();
    void actGetSheetByIndexExecute();
    void actGetMetalsToTextExecute();

    QWidget *FMainWindow;
    std::unique_ptr<TSheets> FSheets;
};
