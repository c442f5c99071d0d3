#pragma once

#include "model/CalculationOptions.h"
#include "output/OutputOptions.h"

// What the program's settings say now about calculating a document and
// about drawing its tables.
TCalculationOptions CalculationOptionsFromSettings();
TOutputOptions OutputOptionsFromSettings();
