#pragma once

#include "model/CalculationOptions.h"
#include "model/Mark.h"
#include "model/Records.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

// The records of a document DOM: the positions in file order, each
// calculated on its own with the options given; the marks in name order,
// each with its mark positions in name order, none calculated. Long lists
// are read on several threads; the records, and the error thrown
// (EDocumentReadError) when an element cannot be read, are those of reading
// the elements one by one.
struct TDocumentRecords {
    std::vector<std::unique_ptr<TPosition>> Positions;
    std::vector<std::unique_ptr<TMark>> Marks;
};
TDocumentRecords ReadDocumentRecords(const pugi::xml_node &positionList, const pugi::xml_node &markList,
                                     double weldRatio, const TCalculationOptions &options);
