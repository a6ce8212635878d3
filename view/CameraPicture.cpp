#include "CameraPicture.h"

#include "DisplayPlan.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The first and end rows of a picture `height` rows tall that reach the
// painter's device, a row more each side against rounding; all of them
// when the picture is drawn other than moved.
std::pair<int, int> rowsReaching(const QPainter& painter, int height)
{
    const QTransform transform = painter.combinedTransform();
    const QPaintDevice* device = painter.device();
    if (!device || transform.type() > QTransform::TxTranslate)
        return {0, height};
    const QRectF reached = transform.inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    const int first = int(std::clamp(std::floor(reached.top()) - 1, 0.0, double(height)));
    const int end = int(std::clamp(std::ceil(reached.bottom()) + 1, double(first), double(height)));
    return {first, end};
}

} // namespace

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

void CameraPicture::setFullResolution(std::shared_ptr<const DisplayPlan> plan, const QImage& frame)
{
    // A plan that cannot make this picture leaves the shown image painted.
    const bool usable = plan && plan->canRender(frame) && plan->outputSize() == size;
    fullPlan = usable ? std::move(plan) : nullptr;
    fullFrame = usable ? frame : QImage();
    if (!fullPlan)
        fullRows = QImage();
    update();
}

bool CameraPicture::paintStraightIntoImage(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    auto& image = *static_cast<QImage*>(device);
    const QTransform transform = painter.combinedTransform();
    if (image.format() != QImage::Format_RGB32 || transform.type() > QTransform::TxTranslate
        || transform.dx() != std::round(transform.dx()) || transform.dy() != std::round(transform.dy()))
        return false;
    const QRect picture(QPoint(int(transform.dx()), int(transform.dy())), size);
    // Only whole rows of the picture: its columns must all fit the image.
    QRect allowed = image.rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion().translated(picture.topLeft());
        if (clip.rectCount() != 1)
            return false;
        allowed &= clip.boundingRect();
    }
    const QRect target = picture & allowed;
    if (target.isEmpty())
        return true;
    if (target.left() != picture.left() || target.right() != picture.right())
        return false;
    const int first = target.top() - picture.top();
    // A view of the target rows, so the plan writes where they land.
    QImage rows(image.scanLine(target.top()) + 4 * std::size_t(target.left()), target.width(), target.height(),
                image.bytesPerLine(), QImage::Format_RGB32);
    return fullPlan->renderRows(fullFrame, first, target.height(), rows);
}

QRectF CameraPicture::boundingRect() const { return QRectF(QPointF(0, 0), QSizeF(size)); }

QPainterPath CameraPicture::opaqueArea() const
{
    QPainterPath area;
    if (paintsFullResolution())
        area.addRect(boundingRect());
    else if (!shown.isNull())
        area.addRect(QRectF(region));
    return area;
}

void CameraPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (paintsFullResolution())
        paintFullResolution(*painter);
    else if (!shown.isNull())
        painter->drawImage(QRectF(region), shown);
}

void CameraPicture::paintFullResolution(QPainter& painter)
{
    if (paintStraightIntoImage(painter))
        return;
    const auto [first, end] = rowsReaching(painter, size.height());
    if (end > first && fullPlan->renderRows(fullFrame, first, end - first, fullRows))
        painter.drawImage(QRectF(0, first, fullRows.width(), fullRows.height()), fullRows);
}
