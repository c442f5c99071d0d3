#pragma once

#include "model/CalculationOptions.h"

#include <QtGlobal>

// The settings that the drawn tables and the HTML page read, as one value
// that the caller builds from the program's settings. The defaults are the
// settings' own before the settings file is read.
struct TOutputOptions {
    TCalculationOptions Calculation{};  // the tables are made from a fresh calculation
    TLanguage Language = TLanguage::Russian;
    bool EnableEmptyRows = true;
    bool EnableItalicFont = true;
    bool WANMode = true;              // the weld percentage in the marks' blocks
    double Scale = 10;
    TSheetFormat SheetFormat = TSheetFormat::A1;
    double HeightMainStamp = 75;
};
