#pragma once

#include "model/Common.h"

#include <QString>

// A number text of the sheets text as the sheet lists show it.
inline QString WithCommaSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}
