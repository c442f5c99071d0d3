/*
 * Takes a snapshot of the program's global settings as option structs. The output options nest the
 * calculation options, so both reflect the same moment.
 */
#include "ui/pages/OptionsFromSettings.h"

#include "model/Settings.h"

TCalculationOptions CalculationOptionsFromSettings()
{
    return {.RoundingType = RoundingType,
            .ConsiderMetizInMark = ConsiderMetizInMark,
            .ExpenseRatio = ExpenseRatio,
            .MetalSampleByProfile = MetalSampleByProfile};
}

TOutputOptions OutputOptionsFromSettings()
{
    return {.Calculation = CalculationOptionsFromSettings(),
            .Language = Language,
            .EnableEmptyRows = EnableEmptyRows,
            .EnableItalicFont = EnableItalicFont,
            .WANMode = WANMode,
            .Scale = Scale,
            .SheetFormat = SheetFormat,
            .HeightMainStamp = HeightMainStamp};
}
