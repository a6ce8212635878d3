#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QRect>
#include <QSize>

// One camera's picture in the scene. It keeps the picture's full-resolution
// geometry (marks, corners and snapshots are in its pixels) but paints what
// the view needs: an image of the visible part at the view's resolution,
// stretched over that part. For a snapshot a full-resolution image stands
// in for it.
class CameraPicture : public QGraphicsObject
{
    Q_OBJECT

public:
    enum { Type = UserType + 1 };

    CameraPicture(int slot, QSize pictureSize, QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    int slot() const { return slotIndex; }

    QSize pictureSize() const { return size; }
    void setPictureSize(QSize pictureSize);

    // `image` covers `region` of the picture (in picture pixels).
    void show(const QImage& image, const QRect& region);
    QImage shownImage() const { return shown; }
    QRect shownRegion() const { return region; }

    // The camera frame the shown image was made from.
    void setSource(const QImage& frame) { sourceFrame = frame; }
    QImage source() const { return sourceFrame; }

    // Painted over the whole picture instead of the shown image while set.
    void setFullImage(const QImage& image);

    QRectF boundingRect() const override;
    QPainterPath opaqueArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    int slotIndex;
    QSize size;
    QImage shown;
    QRect region;
    QImage sourceFrame;
    QImage full;
};
