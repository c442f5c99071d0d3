#pragma once

#include "model/Mark.h"
#include "model/Records.h"

#include <QByteArrayView>

// Whether a text read from a file is, byte for byte, what the document
// writer writes for a record, without writing it: so that the text of a
// loaded file can serve as the record's text. Each gives the length of the
// writer's text of the record (an element of the Positions or Marks list,
// its indenting tabs first and its line break last) at the start of text,
// and 0 when the text there is anything else, even where it would read as
// the same record (another number form, other blanks), and also where it
// holds what the check leaves to the writer (an escaped character, an
// amount in exponent form or one that 15 digits do not hold exactly): that
// record is written anew.
qsizetype WrittenPositionLength(QByteArrayView text, const TPosition &p);
qsizetype WrittenMarkLength(QByteArrayView text, const TMark &mark);
