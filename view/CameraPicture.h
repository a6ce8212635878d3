#pragma once

#include <QGraphicsObject>
#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

class DisplayPlan;

// One camera's picture in the scene. It keeps the picture's full-resolution
// geometry (marks, corners and snapshots are in its pixels) but paints what
// the view needs: an image of the visible part at the view's resolution,
// stretched over that part. For a snapshot it paints its frame at full
// resolution instead, made only for the rows being drawn, so that a
// snapshot drawn a band at a time makes each band's pixels as it goes.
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

    // `frame` made by `plan` (at full resolution, of the picture's size) is
    // painted instead of the shown image while set; a null plan ends it.
    void setFullResolution(std::shared_ptr<const DisplayPlan> plan, const QImage& frame);

    QRectF boundingRect() const override;
    QPainterPath opaqueArea() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool paintsFullResolution() const { return fullPlan != nullptr; }
    void paintFullResolution(QPainter& painter);
    // Makes the rows straight in the painter's image where nothing the painter
    // would do changes them; false, having drawn nothing, otherwise.
    bool paintStraightIntoImage(QPainter& painter);

    int slotIndex;
    QSize size;
    QImage shown;
    QRect region;
    QImage sourceFrame;
    std::shared_ptr<const DisplayPlan> fullPlan;
    QImage fullFrame;
    QImage fullRows; // scratch for the rows being painted
};
