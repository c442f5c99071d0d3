/*
 * Draws the small section pictures used by the kind combos and the favourites table. makePictures
 * paints one transparent 16 by 16 pixmap for each kind number from 0 up to ProfileKind::PieceItem
 * using drawShape. ProfilePicture builds that list on its first call and returns pixmaps from it
 * afterwards.
 */
#include "ui/dialogs/ProfilePictures.h"

#include "model/Records.h"

#include <QList>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int PictureSize = 16;
// One picture for each kind number from 0 through PieceItem, so a kind is its own index.
constexpr int KindCount = ProfileKind::PieceItem + 1;

const QColor Outline(60, 60, 70);
const QColor Steel(150, 170, 195);

void drawShape(QPainter &p, quint8 kind)
{
    // Every shape uses the same outline pen and steel fill, except the pipe and square tube, which
    // draw a thick outline with no fill.
    p.setPen(QPen(Outline, 1));
    p.setBrush(Steel);
    switch (kind) {
    case 1:  // angle
        p.drawPolygon(QPolygon({{2, 2}, {5, 2}, {5, 11}, {14, 11}, {14, 14}, {2, 14}}));
        break;
    case 2:  // channel
        p.drawPolygon(QPolygon({{3, 2}, {13, 2}, {13, 5}, {6, 5}, {6, 11}, {13, 11}, {13, 14}, {3, 14}}));
        break;
    case 3:  // I-beam
        p.drawPolygon(QPolygon({{2, 2}, {14, 2}, {14, 5}, {9, 5}, {9, 11}, {14, 11}, {14, 14}, {2, 14}, {2, 11}, {7, 11},
                                {7, 5}, {2, 5}}));
        break;
    case 4:  // pipe
        // A 3-pixel pen with no brush draws a hollow section.
        p.setPen(QPen(Outline, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(3, 3, 10, 10));
        break;
    case 5:  // square tube
        p.setPen(QPen(Outline, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(3, 3, 10, 10));
        break;
    case 6:  // sheet
        p.drawRect(QRect(1, 6, 14, 4));
        break;
    case 7:  // round bar
        p.drawEllipse(QRect(2, 2, 12, 12));
        break;
    case 8:  // tee
        p.drawPolygon(QPolygon({{2, 2}, {14, 2}, {14, 5}, {9, 5}, {9, 14}, {7, 14}, {7, 5}, {2, 5}}));
        break;
    case 9:  // flat bar
        p.drawRect(QRect(3, 6, 10, 4));
        break;
    case 10:  // square bar
        p.drawRect(QRect(3, 3, 10, 10));
        break;
    case 11: {  // bent angle
        QPainterPath path;
        path.moveTo(2, 2);
        path.lineTo(4, 2);
        path.lineTo(4, 9);
        path.quadTo(4, 12, 7, 12);
        path.lineTo(14, 12);
        path.lineTo(14, 14);
        path.lineTo(7, 14);
        path.quadTo(2, 14, 2, 9);
        path.closeSubpath();
        // Antialiasing smooths the curved bends. Each picture gets its own painter, so the hint
        // does not carry over to other kinds.
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPath(path);
        break;
    }
    case 12: {  // bent channel
        QPainterPath path;
        path.moveTo(14, 2);
        path.lineTo(7, 2);
        path.quadTo(3, 2, 3, 6);
        path.lineTo(3, 10);
        path.quadTo(3, 14, 7, 14);
        path.lineTo(14, 14);
        path.lineTo(14, 12);
        path.lineTo(7, 12);
        path.quadTo(5, 12, 5, 10);
        path.lineTo(5, 6);
        path.quadTo(5, 4, 7, 4);
        path.lineTo(14, 4);
        path.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPath(path);
        break;
    }
    case 13:  // bolt: head and shank
        p.drawRect(QRect(5, 1, 6, 4));
        p.drawRect(QRect(7, 5, 2, 10));
        break;
    // Kind 0 and unknown kinds draw nothing, leaving the pixmap transparent.
    default:
        break;
    }
}

QList<QPixmap> makePictures()
{
    QList<QPixmap> pictures;
    for (int kind = 0; kind < KindCount; ++kind) {
        QPixmap picture(PictureSize, PictureSize);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        drawShape(painter, quint8(kind));
        // Painting ends before the pixmap is copied into the list.
        painter.end();
        pictures << picture;
    }
    return pictures;
}

}  // namespace

QPixmap ProfilePicture(quint8 kind)
{
    // Built once, on the first call, and reused. As with any QPixmap, this needs the application
    // object to exist already.
    static const QList<QPixmap> pictures = makePictures();
    // Kind 0 is drawn but never returned. It and any kind beyond the list give a null pixmap.
    return kind > ProfileKind::None && kind < pictures.size() ? pictures.at(kind) : QPixmap();
}
