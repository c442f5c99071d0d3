#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Takes the drawing piece by piece, in order; false stops the drawing.
using DxfSink = std::function<bool(QByteArrayView piece)>;

enum class DrawingResult {
    Drawn,
    BadLine,  // nothing reached the sink
    Stopped,  // the sink refused a piece
};

// Turns the program's drawing-instruction text (a text-style line, then line,
// text and circle instructions; ANSI bytes) into a plain ASCII DXF drawing
// of release 12 with CR LF line ends. Texts keep their ANSI bytes; the
// drawing names the Cyrillic code page. Every line is checked before the
// first piece goes out; badLine is the number of the first bad one (counted
// from 1). The drawing is never held whole: it leaves in pieces of about
// 64 KB, so a drawing many times the size of its instructions costs no more
// memory than a small one.
DrawingResult InstructionsToDxf(const QByteArray &instructions, const DxfSink &sink, int &badLine);
