#pragma once

#include <QString>

#include <array>
#include <vector>

// The records through which the tables reach the drawing: line and caption
// entries, the fixed parts of the tables with their captions in three
// languages, and the data rows of marks, metal and fasteners. Geometry is in
// mm, x to the right, y downward, every item built at its own origin.
//
// The С that begins the word for captions in the type names is the Cyrillic
// capital Es, as the table code has always spelt it.

// x1, y1, x2, y2, width; a negative width marks an entry that is not drawn.
using TLineEntry = std::array<double, 5>;
// x, y (the anchor), text height, rotation in degrees.
using TCaptionEntry = std::array<double, 4>;
// One caption text per drawing language: Russian, Ukrainian, English.
using TLanguageTexts = std::array<QString, 3>;

using TLinesInfo = std::vector<TLineEntry>;
using TMarkCaptionsInfo = std::vector<TCaptionEntry>;
using TMarkPositionCaptionsInfo = std::array<TCaptionEntry, 12>;
// Primitives of a picture; for kinds 4 and 7 a circle: centre x1, y1, radius x2.
using TProfilePictureInfo = std::array<TLineEntry, 4>;
using TMarksMarkCaptionsInfo = std::array<TCaptionEntry, 4>;
using TMetalsProfileCaptionsInfo = std::array<TCaptionEntry, 5>;
using TMetizesMetizCaptionsInfo = std::array<TCaptionEntry, 6>;

// ---- Fixed parts: lines, caption texts and caption entries ----

#define TERVALIN_FIXED_PART_TYPES(Name, captions, lines)         \
    using Name##LinesInfo = std::array<TLineEntry, lines>;       \
    using Name##Captions = std::array<TLanguageTexts, captions>; \
    using Name##CaptionsInfo = std::array<TCaptionEntry, captions>;

TERVALIN_FIXED_PART_TYPES(TSpecHeader, 16, 19)
TERVALIN_FIXED_PART_TYPES(TSpecBreakDown1, 1, 3)
TERVALIN_FIXED_PART_TYPES(TSpecBreakDown2, 1, 4)
TERVALIN_FIXED_PART_TYPES(TMarksHeader, 7, 9)
TERVALIN_FIXED_PART_TYPES(TMetalsHeader, 4, 7)
TERVALIN_FIXED_PART_TYPES(TMetizesHeader, 8, 11)
TERVALIN_FIXED_PART_TYPES(TCommonBottom, 2, 4)
TERVALIN_FIXED_PART_TYPES(TCommonBreakDown1, 1, 4)
TERVALIN_FIXED_PART_TYPES(TCommonBreakDown2, 1, 4)
#undef TERVALIN_FIXED_PART_TYPES

struct TSpecHeader {
    TSpecHeaderCaptions Captions;
    TSpecHeaderLinesInfo LinesInfo;
    TSpecHeaderCaptionsInfo CaptionsInfo;
};
struct TSpecBreakDown1 {
    TSpecBreakDown1LinesInfo LinesInfo;
    TSpecBreakDown1Captions Captions;
    TSpecBreakDown1CaptionsInfo CaptionsInfo;
};
struct TSpecBreakDown2 {
    TSpecBreakDown2LinesInfo LinesInfo;
    TSpecBreakDown2Captions Captions;
    TSpecBreakDown2CaptionsInfo CaptionsInfo;
};
struct TMarksHeader {
    TMarksHeaderCaptions Captions;
    TMarksHeaderLinesInfo LinesInfo;
    TMarksHeaderCaptionsInfo CaptionsInfo;
};
struct TMetalsHeader {
    TMetalsHeaderCaptions Captions;
    TMetalsHeaderLinesInfo LinesInfo;
    TMetalsHeaderCaptionsInfo CaptionsInfo;
};
struct TMetizesHeader {
    TMetizesHeaderCaptions Captions;
    TMetizesHeaderLinesInfo LinesInfo;
    TMetizesHeaderCaptionsInfo CaptionsInfo;
};
struct TCommonBottom {
    TCommonBottomCaptions Captions;
    TCommonBottomLinesInfo LinesInfo;
    TCommonBottomCaptionsInfo CaptionsInfo;
};
struct TCommonBreakDown1 {
    TCommonBreakDown1LinesInfo LinesInfo;
    TCommonBreakDown1Captions Captions;
    TCommonBreakDown1CaptionsInfo CaptionsInfo;
};
struct TCommonBreakDown2 {
    TCommonBreakDown2LinesInfo LinesInfo;
    TCommonBreakDown2Captions Captions;
    TCommonBreakDown2CaptionsInfo CaptionsInfo;
};
// The lines of one empty marks row; it has no captions.
using TMarksContainerLinesInfo = std::array<TLineEntry, 6>;

// The constants that every fixed part is copied from.
extern const TSpecHeader SpecHeaderConst;
extern const TSpecBreakDown1 SpecBreakDown1Const;
extern const TSpecBreakDown2 SpecBreakDown2Const;
extern const TMarksHeader MarksHeaderConst;
extern const TMarksContainerLinesInfo MarksContainerConst;
extern const TMetalsHeader MetalsHeaderConst;
extern const TMetizesHeader MetizesHeaderConst;
extern const TCommonBottom CommonBottomConst;
extern const TCommonBreakDown1 CommonBreakDown1Const;
extern const TCommonBreakDown2 CommonBreakDown2Const;
// The totals row of the fastener table is 185 mm wide.
extern const TCommonBottomLinesInfo MetizesBottomLinesConst;

// Caption 3 of the metal header names what the rows group by.
extern const TLanguageTexts MetalsHeaderStandardCaption;
extern const TLanguageTexts MetalsHeaderSteelCaption;
// The weld caption of a mark block and of the metal table's weld row.
extern const TLanguageTexts WeldCaption;

// Caption points of the data rows before fitting.
extern const TMarksMarkCaptionsInfo MarksRowCaptionsConst;
extern const TMetalsProfileCaptionsInfo MetalsRowCaptionsConst;
extern const TMetizesMetizCaptionsInfo MetizesRowCaptionsConst;

// ---- Profile pictures ----

// The picture of a section kind at its own origin (kinds 11 and 12 use those
// of 1 and 2); all zero for a kind without picture.
const TProfilePictureInfo &ProfilePicture(int kind);
// Pictures of kinds 4 and 7 are circles: only their centres move.
bool IsCirclePicture(int kind);

struct TPictureOffset {
    double DX = 0;
    double DY = 0;
};
// Where the picture stands from the top left corner of a metal row and of a
// position row of a mark block.
TPictureOffset MetalsPictureOffset(int kind);
TPictureOffset SpecPictureOffset(int kind);

// ---- Data rows ----

// One row of a mark block. Captions 0 position, 1 count "т", 2 count "н",
// 3 bent marker, 4 section, 5 length, 6 weight of one, 7 total weight,
// 8 steel grade, 9-11 note lines.
struct TMarkPositionDataForDrawing {
    int ProfilePicture = 0;
    std::array<QString, 12> Captions;
    TMarkPositionCaptionsInfo CaptionsInfo{};
    TProfilePictureInfo ProfilePictureInfo{};
};

// The block of one mark in the specification.
struct TMarkDataForSpecificationTable {
    int CountPositions = 0;
    int CountEmptyRow = 0;
    int CountWeldRow = 0;
    int CountEnumPositionsRows = 0;
    int CountEnumTextRows = 0;
    QString EnumText;
    QString EnumWeight;
    QString MarkName;
    QString MarkWeight;
    QString MarkWeldWeight;
    QString MarkWeldPercent;
    TLinesInfo VerticalLinesInfo;
    TLinesInfo HorizontalLinesInfo;
    TMarkCaptionsInfo MarkCaptionsInfo;
    TMarkCaptionsInfo MarkEnumCaptionsInfo;
    std::vector<TMarkPositionDataForDrawing> Positions;
};
using PMarkDataForSpecificationTable = TMarkDataForSpecificationTable *;

// A row of the marks table: mark, count, weight of one mark, weight of all.
struct TMarkDataForRequiredToMakeTable {
    std::array<QString, 4> Captions;
    TMarksMarkCaptionsInfo CaptionsInfo{};
    TLinesInfo HorizontalLinesInfo;
};
using PMarkDataForRequiredToMakeTable = TMarkDataForRequiredToMakeTable *;

// A row of the metal table: profile, standard or steel grade, steel
// information, weight, bent marker.
struct TDataForProfilesTable {
    int ProfilePicture = 0;
    TProfilePictureInfo ProfilePictureInfo{};
    std::array<QString, 5> Captions;
    TMetalsProfileCaptionsInfo CaptionsInfo{};
    TLinesInfo HorizontalLinesInfo;
};
using PDataForProfilesTable = TDataForProfilesTable *;

// A row of the fastener table: designation, standard, count, weight of one,
// weight of all, note.
struct TMetizDataForMetizesTable {
    std::array<QString, 6> Captions;
    TMetizesMetizCaptionsInfo CaptionsInfo{};
    TLinesInfo HorizontalLinesInfo;
};
using PMetizDataForMetizesTable = TMetizDataForMetizesTable *;
