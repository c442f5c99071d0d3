#pragma once

#include "output/Drawing.h"
#include "platform/AnsiCodePage.h"

#include <QStringList>

#include <memory>

// Builders of drawing items for the table output tests.
namespace fixtures {

// A mark block of the given number of empty rows (8 mm each).
inline void AddEmptyBlock(TDrawing &drawing, int rows, const QString &name = QStringLiteral("Б1"))
{
    auto data = std::make_unique<TMarkDataForSpecificationTable>();
    data->MarkName = name;
    data->CountEmptyRow = rows;
    drawing.Spec_AddMark(std::move(data));
}

// The marks table as the driver builds it, with empty data rows; then the
// metal table with its data rows and two empty rows.
inline void AddTotals(TDrawing &drawing, int markRows, int metalRows)
{
    drawing.Marks_AddHeader();
    for (int i = 0; i < markRows + 2; ++i)
        drawing.Marks_AddMark(std::make_unique<TMarkDataForRequiredToMakeTable>());
    drawing.Common_AddBottom(1, 0);
    drawing.Marks_Container();
    drawing.Common_AddEmptyRow();
    drawing.Metals_AddHeader();
    for (int i = 0; i < metalRows + 2; ++i)
        drawing.Metals_AddProfile(std::make_unique<TDataForProfilesTable>());
    drawing.Common_AddBottom(2, 0);
}

inline void AddMetizes(TDrawing &drawing, int rows)
{
    drawing.Metizes_AddHeader();
    for (int i = 0; i < rows + 2; ++i)
        drawing.Metizes_AddMetiz(std::make_unique<TMetizDataForMetizesTable>());
    drawing.Common_AddBottom(3, 0);
}

// The instruction lines of a stream; the stream must end with CR LF.
inline QStringList InstructionLines(const QByteArray &stream)
{
    QStringList lines = platform::fromAnsi(stream).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QStringList DrawnLines(TDrawing &drawing)
{
    QByteArray stream;
    drawing.Draw(stream);
    return InstructionLines(stream);
}

}  // namespace fixtures
