#pragma once

#include "model/Mark.h"
#include "model/Records.h"

#include <pugixml.hpp>

class TSpecification;

// The elements of the document XML, written into a DOM: the document file,
// the undo snapshots and the kept text of single records all come from here.

// Info, Parameters and Sheets, appended to the root.
void WriteDocumentHead(pugi::xml_node root, const TSpecification &document);
// The attributes and children of one Position element of the Positions list.
void WritePositionElement(pugi::xml_node node, const TPosition &p);
// The attributes and mark positions of one Mark element.
void WriteMarkElement(pugi::xml_node node, const TMark &mark);
