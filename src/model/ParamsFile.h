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

// Reads every key, each with the variable's current value as its default
// (the sizes with the defaults the structure holds, one per column of the
// given lists). False when there is no file: nothing is changed then.
bool ReadParamsFile(const QString &fileName, TWindowSizes &sizes);

// Writes every key into the file, keeping the keys it does not know; the
// account password only in the protected form and only while it is to be
// remembered. False when the file cannot be written: it is then unchanged.
bool WriteParamsFile(const QString &fileName, const TWindowSizes &sizes);

// A recent folder that names no existing folder becomes the program folder.
void CheckRecentWorkDirectories();
