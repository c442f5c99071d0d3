#pragma once

#include <QList>
#include <QString>

#include <array>

// The settings file "Params.ini": every setting of model/Settings.h that has
// a key, and the sizes of the main window, its panels and its lists.

// The lists whose column widths the file keeps, in the file's order.
enum TSizedColumns { PositionsColumns, MarkPositionsColumns, MarksColumns, MetalColumns, MetizesColumns, SizedColumnsCount };

struct TWindowSizes {
    int MainWindowHeight = 670;  // outer size of the main window
    int MainWindowWidth = 880;
    int PanelResultsHeight = 265;
    int PanelRequiredWidth = 150;
    // One width per column of each list; the caller sizes the lists.
    std::array<QList<int>, SizedColumnsCount> ColumnWidths;
};

// What a read or a write of the file came to.
enum class TParamsFileResult {
    Done,
    Missing,     // read: there is no file
    Unreadable,  // a file is there that could not be read
    NotWritten,  // write: the file could not be written
};

// Reads every key, each with the variable's current value as its default
// (the sizes with the defaults the structure holds, one per column of the
// given lists). Nothing is changed unless the file was read.
TParamsFileResult ReadParamsFile(const QString &fileName, TWindowSizes &sizes);

// Writes every key into the file, keeping the keys it does not know; the
// account password only in the protected form and only while it is to be
// remembered. A file that could not be read, or not be written, is left as
// it was.
TParamsFileResult WriteParamsFile(const QString &fileName, const TWindowSizes &sizes);

// A recent folder that names no existing folder becomes the program folder.
void CheckRecentWorkDirectories();
