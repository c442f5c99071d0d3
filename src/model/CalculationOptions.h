#pragma once

#include "model/SettingCodes.h"

// The settings that calculating a document reads, as one value that the
// caller builds from the program's settings. The defaults are the settings'
// own before the settings file is read.
struct TCalculationOptions {
    TRoundingType RoundingType = TRoundingType::Full;
    bool ConsiderMetizInMark = false;
    double ExpenseRatio = 0;
    bool MetalSampleByProfile = true;
};
