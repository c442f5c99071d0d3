#pragma once

#include <QByteArray>

// Turns the program's drawing-instruction text (a text-style line, then line,
// text and circle instructions; ANSI bytes) into a plain ASCII DXF drawing
// of release 12 with CR LF line ends. Texts keep their ANSI bytes; the
// drawing names the Cyrillic code page. False, with the number of the first
// bad line (counted from 1), when the text is not such instructions.
bool InstructionsToDxf(const QByteArray &instructions, QByteArray &dxf, int &badLine);
