#pragma once

#include <QtGlobal>

// The settings that choose one of a few ways. The settings file keeps each as
// its number (the rounding its low 8 bits, the language and the sheet format
// their low 16), so a number of no named way is kept as read.
enum class TRoundingType : quint8 {
    Full = 0,      // "полное"
    None = 1,      // "отсутствует"
    Partial1 = 2,  // "частичное 1"
    Partial2 = 3,  // "частичное 2"
};
enum class TLanguage : quint16 { Russian = 0, Ukrainian = 1, English = 2 };
enum class TSheetFormat : quint16 { A1 = 0, A2 = 1, A3 = 2 };
enum class TProxyType : int { Http = 0, Socks5 = 1 };
