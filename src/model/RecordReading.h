#pragma once

#include "model/CalculationOptions.h"
#include "model/Mark.h"
#include "model/Records.h"
#include "model/XmlValues.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

// The records of a document DOM in file order: the positions, each
// calculated on its own with the options given; the marks, each with its
// mark positions in name order, none calculated; and where the name of
// each record's element lies in the DOM's text. Long lists are read on
// several threads; the records, and the error thrown (EDocumentReadError)
// when an element cannot be read, are those of reading the elements one by
// one.
struct TDocumentRecords {
    std::vector<std::unique_ptr<TPosition>> Positions;
    std::vector<std::unique_ptr<TMark>> Marks;
    std::vector<const char *> PositionNames;
    std::vector<const char *> MarkNames;
};
TDocumentRecords ReadDocumentRecords(const pugi::xml_node &positionList, const pugi::xml_node &markList,
                                     double weldRatio, const TCalculationOptions &options);

// One element of each list, read as ReadDocumentRecords reads it.
std::unique_ptr<TPosition> ReadPositionElement(const pugi::xml_node &node, const TCalculationOptions &options,
                                               TXmlTextPool &pool);
std::unique_ptr<TMark> ReadMarkElement(const pugi::xml_node &node, double weldRatio, TXmlTextPool &pool);

// Marks in name order, those of one name in the order they came.
void SortMarksInNameOrder(std::vector<std::unique_ptr<TMark>> &marks);
