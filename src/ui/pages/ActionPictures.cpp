/*
 * Gives each tool bar and menu command its icon. StylePicture maps a command to one of the current
 * style's standard pictures, and answers SP_CustomBase for every other command; ActionPicture
 * takes that answer as the sign to paint the icon itself onto a transparent 16 by 16 pixmap.
 * drawPicture then picks the small drawing helpers, which share the colour constants and draw in
 * fixed pixmap coordinates from 0 to 15.
 */
#include "ui/pages/ActionPictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>

// The file and history commands take the style's own pictures; the others
// are drawn here, 16 x 16 like the section pictures.

namespace {

constexpr int PictureSize = 16;

const QColor Outline(60, 60, 70);
const QColor Paper(250, 250, 245);
const QColor AddColor(40, 150, 50);
const QColor DeleteColor(200, 40, 40);
const QColor FieldColor(40, 90, 200);
// Also used for the clip of the paste board and for the real-area plate.
const QColor MarkColor(150, 170, 195);

void drawPlus(QPainter &p, const QRect &box, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The bar is a quarter of the box wide but at least 2 pixels: a 12-pixel box gives 3, and an
    // 8- or 6-pixel box gives 2.
    const int thick = qMax(2, box.width() / 4);
    const QPoint c = box.center();
    // Integer halving puts an odd thickness one pixel off centre: with thick 3 and a centre y of
    // 7, the bar starts at 6.
    p.drawRect(QRect(box.left(), c.y() - thick / 2, box.width(), thick));
    p.drawRect(QRect(c.x() - thick / 2, box.top(), thick, box.height()));
}

void drawCross(QPainter &p, const QRect &box)
{
    p.setPen(QPen(DeleteColor, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

void drawSheet(QPainter &p, const QRect &box, const QColor &line)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawRect(box);
    p.setPen(QPen(line, 1));
    // Lines fall every 3 pixels and stop short of the bottom edge: the 11-high copy sheet at top 1
    // has bottom 11, so it gets lines at 4 and 7 only.
    for (int y = box.top() + 3; y < box.bottom() - 1; y += 3)
        p.drawLine(box.left() + 2, y, box.right() - 2, y);
}

// Fixed coordinates are used, so the scissors always fill the whole picture.
void drawScissors(QPainter &p, const QColor &color)
{
    p.setPen(QPen(color, 1.5));
    p.drawLine(4, 1, 10, 10);
    p.drawLine(12, 1, 6, 10);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(2, 10, 5, 5));
    p.drawEllipse(QRect(9, 10, 5, 5));
}

void drawCopy(QPainter &p, const QColor &color)
{
    // The second sheet is drawn over the first, shifted down and right, so it hides part of it.
    drawSheet(p, QRect(1, 1, 9, 11), color);
    drawSheet(p, QRect(6, 4, 9, 11), color);
}

void drawPaste(QPainter &p, const QColor &color)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(190, 150, 90));
    p.drawRect(QRect(1, 2, 11, 13));
    p.setBrush(MarkColor);
    p.drawRect(QRect(4, 1, 5, 3));
    // The sheet is drawn after the board so that it lies on top.
    drawSheet(p, QRect(6, 6, 9, 9), color);
}

// A mark: a small assembly of two plates.
void drawMark(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(MarkColor);
    p.drawRect(QRect(1, 9, 10, 3));
    p.drawRect(QRect(4, 2, 3, 7));
}

void drawPicture(QPainter &p, TActionPicture picture)
{
    // Pictures without a case here, the style's ones among them, leave the pixmap transparent.
    switch (picture) {
    case TActionPicture::Cut:
        drawScissors(p, Outline);
        break;
    case TActionPicture::CutField:
        drawScissors(p, FieldColor);
        break;
    case TActionPicture::Copy:
        drawCopy(p, Outline);
        break;
    case TActionPicture::CopyField:
        drawCopy(p, FieldColor);
        break;
    case TActionPicture::Paste:
        drawPaste(p, Outline);
        break;
    case TActionPicture::PasteField:
        drawPaste(p, FieldColor);
        break;
    case TActionPicture::Add:
        drawPlus(p, QRect(2, 2, 12, 12), AddColor);
        break;
    case TActionPicture::AddSeveral:
        drawPlus(p, QRect(1, 1, 8, 8), AddColor);
        drawPlus(p, QRect(7, 7, 8, 8), AddColor);
        break;
    case TActionPicture::Delete:
        drawCross(p, QRect(3, 3, 10, 10));
        break;
    case TActionPicture::RealArea:
        p.setPen(QPen(Outline, 1));
        p.setBrush(MarkColor);
        // A plate with its lower right corner cut off; the dashed red lines mark the full
        // rectangle that the cut removed.
        p.drawPolygon(QPolygon({{1, 1}, {14, 1}, {14, 8}, {8, 14}, {1, 14}}));
        p.setPen(QPen(DeleteColor, 1, Qt::DashLine));
        p.drawLine(14, 8, 14, 14);
        p.drawLine(8, 14, 14, 14);
        break;
    case TActionPicture::AddToMark:
        drawMark(p);
        drawPlus(p, QRect(9, 1, 6, 6), AddColor);
        break;
    case TActionPicture::DeleteFromMark:
        drawMark(p);
        drawCross(p, QRect(10, 2, 4, 4));
        break;
    case TActionPicture::Enumerate:
        p.setPen(QPen(Outline, 1));
        for (int row = 0; row < 3; ++row) {
            const int y = 3 + row * 5;
            p.setBrush(FieldColor);
            p.drawEllipse(QRect(1, y - 1, 3, 3));
            p.drawLine(6, y, 14, y);
        }
        break;
    case TActionPicture::PseudoMarks:
        drawMark(p);
        // The second mark is shifted 4 right and 3 down; the shift stays with the painter, which
        // ends once this picture is drawn.
        p.translate(4, 3);
        drawMark(p);
        break;
    case TActionPicture::EmptyRows:
        // Sheet lines in the paper colour cannot be seen, which leaves a blank sheet for the
        // dotted rows below.
        drawSheet(p, QRect(2, 1, 12, 14), Paper);
        p.setPen(QPen(Outline, 1, Qt::DotLine));
        for (int y = 4; y < 14; y += 3)
            p.drawLine(4, y, 12, y);
        break;
    case TActionPicture::FeedBack: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1, 1, 14, 10), 3, 3);
        bubble.moveTo(4, 11);
        bubble.lineTo(3, 15);
        bubble.lineTo(8, 11);
        p.setPen(QPen(Outline, 1));
        p.setBrush(Paper);
        // simplified() merges the tail and the rounded box into one outline, so no seam shows
        // inside the bubble.
        p.drawPath(bubble.simplified());
        p.setPen(QPen(FieldColor, 1));
        p.drawLine(4, 4, 12, 4);
        p.drawLine(4, 7, 10, 7);
        break;
    }
    default:
        break;
    }
}

QStyle::StandardPixmap StylePicture(TActionPicture picture)
{
    switch (picture) {
    case TActionPicture::New:
        return QStyle::SP_FileIcon;
    case TActionPicture::Open:
        return QStyle::SP_DialogOpenButton;
    case TActionPicture::Save:
        return QStyle::SP_DialogSaveButton;
    case TActionPicture::Undo:
        return QStyle::SP_ArrowBack;
    case TActionPicture::Redo:
        return QStyle::SP_ArrowForward;
    case TActionPicture::Manual:
        return QStyle::SP_DialogHelpButton;
    default:
        // Here SP_CustomBase stands for no picture; it only tells ActionPicture to draw its own.
        return QStyle::SP_CustomBase;
    }
}

}  // namespace

QIcon ActionPicture(TActionPicture picture)
{
    const QStyle::StandardPixmap standard = StylePicture(picture);
    if (standard != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(standard);
    QPixmap pixmap(PictureSize, PictureSize);
    // Filling with transparency first lets the undrawn pixels show the tool bar behind.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPicture(painter, picture);
    // The painter is ended before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}
