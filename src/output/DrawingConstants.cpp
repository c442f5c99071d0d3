/*
 * Defines the constant fixed parts that the drawing builders copy into their items: frame lines,
 * three-language captions and caption points for headers, continuation rows, empty marks rows and
 * bottoms. It also defines the profile pictures and their placement offsets, looked up by section
 * kind. The short helpers L, C and T keep the tables compact by supplying default widths, heights
 * and rotation. Every kind lookup goes through PictureRow, so kinds outside the tables land on the
 * all-zero row 0 instead of indexing past the arrays.
 */
#include "output/DrawingData.h"

// The fixed geometry and captions of the four tables. Ukrainian captions
// write "i" with the Latin letter, as the drawing fonts expect.

namespace {

// Default width of table frame lines; picture lines use Pen instead.
constexpr double Thick = 0.5;

// A frame line; width falls back to Thick when not given.
TLineEntry L(double x1, double y1, double x2, double y2, double width = Thick)
{
    return {x1, y1, x2, y2, width};
}

// A caption point with rotation 0; height falls back to 3.5.
TCaptionEntry C(double x, double y, double height = 3.5)
{
    return {x, y, height, 0};
}

// The argument order fixes the column order Russian, Ukrainian, English that TDrawing::Caption
// indexes with FLanguage - 1.
TLanguageTexts T(const char *russian, const char *ukrainian, const char *english)
{
    return {QString::fromUtf8(russian), QString::fromUtf8(ukrainian), QString::fromUtf8(english)};
}

}  // namespace

// 185 mm wide and 33 mm high, matching the height Spec_AddHeader gives it; the 16 texts pair with
// the 16 caption points by index, e.g. the title at (92.5, 9) sits centred across the width.
const TSpecHeader SpecHeaderConst = {
    {T("Спецификация на отправочные элементы", "Специфiкацiя на вiдправний елемент",
       "Specification for dispatching items"),
     T("Марка", "Марка", "Mark"), T("Поз.", "Дет.", "Pos."), T("Кол-во", "Кiльк.", "Quantity"),
     T("штук", "шт.", "piece"), T("т", "т", "s"), T("н", "н", "vv"), T("Сечение", "Перерiз", "Section"),
     T("Длина,мм", "Довж.,мм", "Length,мм"), T("Масса, кг", "Маса, кг", "Weight, kg"),
     T("шт.", "1 дет.", "piece"), T("общ.", "всiх", "total"), T("элем.", "марки", "elem."),
     T("Марка", "Марка", "Mark or"), T("стали", "сталi", "steel name"), T("Примеч.", "Примiткa", "Reference")},
    {L(0, 0, 185, 0), L(0, 0, 0, 18), L(185, 0, 185, 18), L(0, 18, 0, 33), L(15, 18, 15, 33),
     L(25, 18, 25, 33), L(35, 25.5, 35, 33), L(45, 18, 45, 33), L(75, 18, 75, 33), L(95, 18, 95, 33),
     L(110, 25.5, 110, 33), L(125, 25.5, 125, 33), L(140, 18, 140, 33), L(165, 18, 165, 33),
     L(185, 18, 185, 33), L(0, 18, 185, 18), L(25, 25.5, 45, 25.5), L(95, 25.5, 140, 25.5),
     L(0, 33, 185, 33)},
    {C(92.5, 9), C(7.5, 25.5), C(20, 25.5), C(35, 20, 3), C(35, 23, 3), C(30, 29.25), C(40, 29.25),
     C(60, 25.5), C(85, 25.5), C(117.5, 21.75), C(102.5, 29.25), C(117.5, 29.25), C(132.5, 29.25),
     C(152.5, 23), C(152.5, 28), C(175, 25.5)},
};

// An 8 mm row drawn with its bottom and both sides only; the top edge is left to whatever stands
// above it. The caption at (92.5, 4) is the centre of the 185 x 8 row.
const TSpecBreakDown1 SpecBreakDown1Const = {
    {L(0, 8, 185, 8), L(0, 0, 0, 8), L(185, 0, 185, 8)},
    {T("см. продолжение спецификации", "дивiться продовження специфiкацii", "see continuation sheet")},
    {C(92.5, 4)},
};

// The same 8 mm row with its top line added, for the row that opens a continued table.
const TSpecBreakDown2 SpecBreakDown2Const = {
    {L(0, 0, 185, 0), L(0, 8, 185, 8), L(0, 0, 0, 8), L(185, 0, 185, 8)},
    {T("продолжение спецификации", "продовження специфiкацii", "continuation sheet")},
    {C(92.5, 4)},
};

// 90 mm wide and 28 mm high; the title point (45, 7) is the centre of the top 14 mm band.
const TMarksHeader MarksHeaderConst = {
    {T("Требуется изготовить", "Вiдомiсть вiдправних елементiв", "Required to make"),
     T("Отправ.", "Марка", "Dispatching"), T("марка", "елемента", "mark"), T("Кол-во", "Кiльк.", "Quant."),
     T("Масса, кг", "Маса, кг", "Weight, kg"), T("шт.", "марки", "one mark"), T("всех", "всiх", "total")},
    {L(0, 0, 90, 0), L(0, 14, 90, 14), L(42, 21, 90, 21), L(0, 28, 90, 28), L(0, 0, 0, 28),
     L(27, 14, 27, 28), L(42, 14, 42, 28), L(66, 21, 66, 28), L(90, 0, 90, 28)},
    {C(45, 7), C(13.5, 18), C(13.5, 24), C(34.5, 21), C(66, 17.5), C(54, 24.5), C(78, 24.5)},
};

// A 7 mm empty row whose verticals at 0, 27, 42, 66 and 90 continue the column lines of the marks
// header; it has a bottom line only.
const TMarksContainerLinesInfo MarksContainerConst = {
    L(0, 7, 90, 7), L(0, 0, 0, 7), L(27, 0, 27, 7), L(42, 0, 42, 7), L(66, 0, 66, 7), L(90, 0, 90, 7),
};

// Column lines at 30 and 60; caption 2 is replaced in Metals_AddHeader by the standard or steel
// caption.
const TMetalsHeader MetalsHeaderConst = {
    {T("Выборка металла", "Вибiрка металу", "Sampling metal"), T("Профиль", "Профiль", "Sections"),
     T("ГОСТ", "ГОСТ, ДСТУ", "Standard"), T("Масса, кг", "Маса, кг", "Weight, kg")},
    {L(0, 0, 90, 0), L(0, 14, 90, 14), L(0, 28, 90, 28), L(0, 0, 0, 28), L(30, 14, 30, 28),
     L(60, 14, 60, 28), L(90, 0, 90, 28)},
    {C(45, 7), C(15, 21), C(45, 21), C(75, 21)},
};

// The fastener header spans 185 mm, twice the 90 mm width of the marks and metal tables plus 5.
const TMetizesHeader MetizesHeaderConst = {
    {T("Ведомость метизов", "Вiдомiсть метизiв", "Sheet metal products"),
     T("Обозначение", "Позначення", "Designation"), T("ГОСТ", "ГОСТ", "Standard"),
     T("Кол-во", "Кiльк.", "Quant."), T("Масса, кг", "Маса, кг", "Weight, kg"), T("шт.", "шт.", "pcs."),
     T("всех", "всiх", "total"), T("Примечания", "Примiтки", "Notes")},
    {L(0, 0, 185, 0), L(0, 14, 185, 14), L(107, 21, 155, 21), L(0, 28, 185, 28), L(0, 0, 0, 28),
     L(45, 14, 45, 28), L(90, 14, 90, 28), L(107, 14, 107, 28), L(131, 21, 131, 28), L(155, 14, 155, 28),
     L(185, 0, 185, 28)},
    {C(92.5, 7), C(22.5, 21), C(67.5, 21), C(98.5, 21), C(131, 17.5), C(119, 24.5), C(143, 24.5),
     C(170, 21)},
};

// The second caption has empty texts and an all-zero point; Common_AddBottom fills in both with
// the total and an x chosen by table.
const TCommonBottom CommonBottomConst = {
    {T("Итого", "Разом", "Total"), TLanguageTexts{}},
    {L(0, 0, 90, 0), L(0, 14, 90, 14), L(0, 0, 0, 14), L(90, 0, 90, 14)},
    {C(13.5, 7), C(0, 0, 0)},
};

// Replaces the 90 mm frame of CommonBottomConst for table 3.
const TCommonBottomLinesInfo MetizesBottomLinesConst = {
    L(0, 0, 185, 0), L(0, 14, 185, 14), L(0, 0, 0, 14), L(185, 0, 185, 14),
};

// Closed 7 mm box; differs from CommonBreakDown2Const only in its caption.
const TCommonBreakDown1 CommonBreakDown1Const = {
    {L(0, 0, 90, 0), L(0, 7, 90, 7), L(0, 0, 0, 7), L(90, 0, 90, 7)},
    {T("см. продолжение таблицы", "дивiться продовження таблицi", "see the continuation of the table")},
    {C(45, 3.5)},
};

const TCommonBreakDown2 CommonBreakDown2Const = {
    {L(0, 0, 90, 0), L(0, 7, 90, 7), L(0, 0, 0, 7), L(90, 0, 90, 7)},
    {T("продолжение таблицы", "продовження таблицi", "continued table")},
    {C(45, 3.5)},
};

// Carries the same texts as caption 2 of MetalsHeaderConst, so grouping by profile leaves that
// header unchanged.
const TLanguageTexts MetalsHeaderStandardCaption = T("ГОСТ", "ГОСТ, ДСТУ", "Standard");
const TLanguageTexts MetalsHeaderSteelCaption = T("Сталь", "Сталь", "Steel");
const TLanguageTexts WeldCaption = T("На сварку", "На зварнi шви", "For welding");

const TMarksMarkCaptionsInfo MarksRowCaptionsConst = {
    C(13.5, 3.5, 3), C(34.5, 3.5, 3), C(54, 3.5, 3), C(78, 3.5, 3),
};
// Captions 1 and 2 share x 45, the centre of the 30..60 column.
const TMetalsProfileCaptionsInfo MetalsRowCaptionsConst = {
    C(9.5, 3.5, 3), C(45, 3.5, 3), C(45, 3.5, 3), C(75, 3.5, 3), C(3, 3.5, 3),
};
// 67.5, 98.5, 119 and 143 are the centres of the 45..90, 90..107, 107..131 and 131..155 columns; 2
// and 157 stand 2 mm inside the left edges of the first and last columns.
const TMetizesMetizCaptionsInfo MetizesRowCaptionsConst = {
    C(2, 3.5, 3), C(67.5, 3.5, 3), C(98.5, 3.5, 3), C(119, 3.5, 3), C(143, 3.5, 3), C(157, 3.5, 3),
};

namespace {

// Line width of picture primitives.
constexpr double Pen = 0.4;

// Each radius fills the next slot as a circle at the origin with the radius in index 2 and width
// 0; unused slots stay all zero.
TProfilePictureInfo Circles(std::initializer_list<double> radii)
{
    TProfilePictureInfo picture{};
    std::size_t i = 0;
    for (double radius : radii)
        picture[i++] = {0, 0, radius, 0, 0};
    return picture;
}

// Index = section kind 0..10; kinds 11 and 12 borrow 1 and 2.
const std::array<TProfilePictureInfo, 11> Pictures = {
    TProfilePictureInfo{},
    TProfilePictureInfo{L(0, 0, 0, 3.2, Pen), L(-0.2, 3.1, 3, 3.1, Pen)},
    TProfilePictureInfo{L(-0.2, 0, 1.7, 0, Pen), L(0, 0, 0, 4, Pen), L(-0.2, 4, 1.7, 4, Pen)},
    TProfilePictureInfo{L(0, 0, 3.2, 0, Pen), L(1.6, 0, 1.6, 4, Pen), L(0, 4, 3.2, 4, Pen)},
    Circles({2, 1.9, 1.8}),
    TProfilePictureInfo{L(0, 0, 3.8, 0, Pen), L(0, 3.8, 3.8, 3.8, Pen), L(0, -0.2, 0, 4, Pen),
                        L(3.8, -0.2, 3.8, 4, Pen)},
    TProfilePictureInfo{L(0, 0, 3.6, 0, Pen)},
    Circles({1, 0.75, 0.5, 0.25}),
    TProfilePictureInfo{L(0, 0, 3.2, 0, Pen), L(1.6, 0, 1.6, 4, Pen)},
    TProfilePictureInfo{L(0, 0, 3.6, 0, 0.8)},
    TProfilePictureInfo{L(0, 2, 4, 2, 4)},
};

// The two placements of one kind's picture: in a metal row and in a position row of a mark block.
struct TKindOffsets {
    TPictureOffset Metal;
    TPictureOffset Spec;
};

// Each spec DX is the metal DX plus 45, e.g. 6.5 and 51.5 for kind 1; row 0 is all zero.
const std::array<TKindOffsets, 11> Offsets = {{
    {},
    {{6.5, 3}, {51.5, 3.5}},
    {{6.9, 2.5}, {51.9, 3}},
    {{6.4, 2.5}, {51.4, 3}},
    {{7.4, 4.5}, {52.4, 5}},
    {{5.5, 2.6}, {50.5, 3.1}},
    {{6.2, 4.5}, {51.2, 5}},
    {{7.4, 4.5}, {52.4, 5}},
    {{6.4, 2.6}, {51.4, 3}},
    {{6.2, 4.5}, {51.2, 5}},
    {{5.5, 2.6}, {50.5, 3.1}},
}};

// The table row of a kind: 11 and 12 are drawn as 1 and 2, others outside 1..10 as none.
std::size_t PictureRow(int kind)
{
    // Kind 11 maps to row 1, kind 12 to row 2.
    if (kind == 11 || kind == 12)
        return std::size_t(kind - 10);
    // Kind 0, negative kinds and kinds above 12 map to row 0, whose picture and offsets are all
    // zero.
    return kind >= 1 && kind <= 10 ? std::size_t(kind) : 0;
}

}  // namespace

// The reference points into the static table and stays valid for the program's lifetime.
const TProfilePictureInfo &ProfilePicture(int kind)
{
    return Pictures[PictureRow(kind)];
}

bool IsCirclePicture(int kind)
{
    // Exactly the two rows built by Circles.
    return kind == 4 || kind == 7;
}

TPictureOffset MetalsPictureOffset(int kind)
{
    // Uses the same row mapping as ProfilePicture, so kinds 11 and 12 get the offsets of 1 and 2.
    return Offsets[PictureRow(kind)].Metal;
}

TPictureOffset SpecPictureOffset(int kind)
{
    return Offsets[PictureRow(kind)].Spec;
}
