#include "CameraPicture.h"

#include <QPainter>

CameraPicture::CameraPicture(int slot, QSize pictureSize, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , slotIndex(slot)
    , size(pictureSize)
{
}

void CameraPicture::setPictureSize(QSize pictureSize)
{
    if (pictureSize == size)
        return;
    prepareGeometryChange();
    size = pictureSize;
    shown = QImage();
    region = QRect();
}

void CameraPicture::show(const QImage& image, const QRect& shownPart)
{
    shown = image;
    region = shownPart;
    update(QRectF(shownPart));
}

void CameraPicture::setFullImage(const QImage& image)
{
    full = image;
    update();
}

QRectF CameraPicture::boundingRect() const { return QRectF(QPointF(0, 0), QSizeF(size)); }

QPainterPath CameraPicture::opaqueArea() const
{
    QPainterPath area;
    if (!full.isNull())
        area.addRect(boundingRect());
    else if (!shown.isNull())
        area.addRect(QRectF(region));
    return area;
}

void CameraPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!full.isNull())
        painter->drawImage(boundingRect(), full);
    else if (!shown.isNull())
        painter->drawImage(QRectF(region), shown);
}
