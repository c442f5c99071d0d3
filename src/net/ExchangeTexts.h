#pragma once

#include <QString>

// Every message that stops an exchange ends with this line.
inline const QString StopLine = QStringLiteral("\r\n\r\nПроцесс отрисовки спецификации прерван.");
