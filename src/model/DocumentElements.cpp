/*
 * Writes the head, a position and a mark as attributes and children of pugixml nodes, which the
 * callers then serialize. Each writer only appends, so a node must come in empty; writing twice to
 * one node would repeat its attributes. The order of the attributes here is the order of the text.
 * DocumentText compares that text byte by byte with the text read from a file, so reordering the
 * attributes stops read texts from being reused.
 */
#include "model/DocumentElements.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"

namespace {

void setText(pugi::xml_node node, const char *name, const QString &value)
{
    SetXmlText(node.append_attribute(name), value);
}

// Names are stored without blanks or control characters at their ends, as
// the reader reads them.
void setName(pugi::xml_node node, const char *name, const QString &value)
{
    setText(node, name, TrimControls(value));
}

void setAmount(pugi::xml_node node, const char *name, double value)
{
    SetXmlAmount(node.append_attribute(name), value);
}

void setInteger(pugi::xml_node node, const char *name, qint64 value)
{
    // Widened to long long for pugixml's set_value.
    node.append_attribute(name).set_value(static_cast<long long>(value));
}

void setBoolean(pugi::xml_node node, const char *name, bool value)
{
    SetXmlBoolean(node.append_attribute(name), value);
}

}  // namespace

void WriteDocumentHead(pugi::xml_node root, const TSpecification &document)
{
    pugi::xml_node info = root.append_child("Info");
    setText(info.append_child("FileID"), "value", document.GetUniqueFileID());
    // The file format version is written as a constant amount, not taken from the document.
    setAmount(info.append_child("TVKFileVersion"), "value", 1.4);

    pugi::xml_node parameters = root.append_child("Parameters");
    SetXmlRatio(parameters.append_child("Weld").append_attribute("ratio"), document.CommonWeldRatio());
    SetXmlRatio(parameters.append_child("Heavier").append_attribute("ratio"), document.GetHeavierRatio());

    pugi::xml_node drawing = root.append_child("Sheets").append_child("Drawing");
    setText(drawing, "number", document.DrawingNumber());
    setText(drawing, "note", document.DrawingNote());
}

void WritePositionElement(pugi::xml_node node, const TPosition &p)
{
    // Only the position name is trimmed; the section and steel texts below go out as they are.
    setName(node, "name", p.Name);
    setAmount(node, "width", p.Width);
    setAmount(node, "length", p.Length);
    setAmount(node, "area_real", p.AreaReal);
    // The note is the element's text content rather than an attribute, trimmed of end controls
    // like the name.
    node.append_child("Note").text().set(TrimControls(p.Note).toUtf8().constData());

    // Both sub-records are written whatever IsCurved says, so the file holds the inactive one too.
    pugi::xml_node profile = node.append_child("Profile");
    setBoolean(profile, "is_curved", p.Profile.IsCurved);

    const TUsual &u = p.Profile.Usual;
    pugi::xml_node usual = profile.append_child("Usual");
    setText(usual, "name", u.Name);
    setText(usual, "gost", u.GOST);
    setInteger(usual, "kind", u.Kind);
    setAmount(usual, "weight", u.Weight);
    setText(usual, "steel_name", u.Steel.Name);
    setText(usual, "steel_info", u.Steel.Info);

    const TCurved &c = p.Profile.Curved;
    pugi::xml_node curved = profile.append_child("Curved");
    setText(curved, "public_name", c.PublicName);
    setText(curved, "private_name", c.PrivateName);
    setText(curved, "gost", c.GOST);
    setInteger(curved, "kind", c.Kind);
    setBoolean(curved, "is_equal_regiments", c.IsEqualRegiments);
    setAmount(curved, "thickness", c.Thickness);
    setAmount(curved, "width1", c.Width1);
    setAmount(curved, "width2", c.Width2);
    setAmount(curved, "height", c.Height);
    setText(curved, "note", c.Note);
    setAmount(curved, "radius", c.Radius);
    setAmount(curved, "weight", c.Weight);
    setText(curved, "steel_name", c.Steel.Name);
    setText(curved, "steel_info", c.Steel.Info);
    setAmount(curved, "weight_list_metal", c.WeightListMetal);
}

void WriteMarkElement(pugi::xml_node node, const TMark &mark)
{
    // The mark name and the enumeration mark name are trimmed; the note, description and
    // pseudo-mark list are not.
    setName(node, "name", mark.Name);
    setInteger(node, "count", mark.Count());
    setBoolean(node, "weld_presence", mark.WeldPresence());
    setName(node, "enumeration_mark_name", mark.EnumerationMarkName());
    setBoolean(node, "enumeration_is_inverse", mark.EnumerationIsInverse());
    setInteger(node, "empty_mark_positions_count", mark.EmptyMarkPositionsCount());
    setText(node, "pseudo_mark_count_list", mark.PseudoMarkCountList());
    setText(node, "note", mark.Note);
    setText(node, "description", mark.Description);
    setBoolean(node, "forced_unrounded", mark.ForcedUnrounded());
    // GetMarkPosition counts from 1, so the loop runs from 1 to PositionsCount inclusive, each
    // mark position becoming a Position child in that order.
    for (int i = 1; i <= mark.PositionsCount(); ++i) {
        const TMarkPosition *markPosition = mark.GetMarkPosition(i);
        pugi::xml_node child = node.append_child("Position");
        setName(child, "name", markPosition->Name);
        setInteger(child, "count_t", markPosition->Count_T);
        setInteger(child, "count_n", markPosition->Count_N);
        setBoolean(child, "is_enumerated", markPosition->IsEnumerated);
    }
}
