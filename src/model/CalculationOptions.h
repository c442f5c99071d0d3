#pragma once

#include <QtGlobal>

// The settings that calculating a document reads, as one value that the
// caller builds from the program's settings. The defaults are the settings'
// own before the settings file is read.
struct TCalculationOptions {
    quint8 RoundingType = 0;  // 0 full, 1 none, 2 partial 1, 3 partial 2
    bool ConsiderMetizInMark = false;
    double ExpenseRatio = 0;
    bool MetalSampleByProfile = true;
};
