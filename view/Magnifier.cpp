#include "Magnifier.h"

#include "ImageConversion.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int border = 2;
constexpr int gap = 24; // between the pointer and the magnifier
const QColor outside(127, 127, 127);

} // namespace

Magnifier::Magnifier(QWidget* viewport)
    : QWidget(viewport)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(side + 2 * border, side + 2 * border);
    hide();
}

QImage Magnifier::magnified(const QImage& frame, const QPointF& point, double magnification)
{
    QImage picture(side, side, ImageConversion::screenFormat);
    picture.fill(outside);
    if (frame.isNull() || !std::isfinite(magnification) || magnification <= 0)
        return picture;
    // The frame pixels the picture covers, and the whole ones around them.
    const double half = 0.5 * side / magnification;
    const QRect around(QPoint(int(std::floor(point.x() - half)), int(std::floor(point.y() - half))),
                       QPoint(int(std::ceil(point.x() + half)), int(std::ceil(point.y() + half))));
    const QRect inside = around.intersected(frame.rect());
    if (inside.isEmpty())
        return picture;
    QImage part = ImageConversion::converted(frame.copy(inside), ImageConversion::screenFormat);
    // Where those pixels land: the point at the middle of the picture. The
    // warp counts pixels by their centres, half a pixel in from their edges.
    const double centring = 0.5 * magnification - 0.5;
    const double left = 0.5 * side + (inside.left() - point.x()) * magnification + centring;
    const double top = 0.5 * side + (inside.top() - point.y()) * magnification + centring;
    const cv::Matx23d toPicture(magnification, 0, left, 0, magnification, top);
    cv::Mat target = ImageConversion::matOver(picture);
    // Enlarged, each frame pixel stays a sharp square; reduced, they are averaged.
    const int interpolation = magnification >= 1 ? cv::INTER_NEAREST : cv::INTER_AREA;
    cv::warpAffine(ImageConversion::matOver(part), target, toPicture, target.size(), interpolation,
                   cv::BORDER_TRANSPARENT);
    return picture;
}

// Above the pointer first: a tool tip comes up below it.
QPoint Magnifier::placeFor(const QPoint& pointer, QSize own, QSize area)
{
    int x = pointer.x() + gap;
    int y = pointer.y() - gap - own.height();
    if (x + own.width() > area.width())
        x = pointer.x() - gap - own.width();
    if (y < 0)
        y = pointer.y() + gap;
    return QPoint(std::clamp(x, 0, std::max(0, area.width() - own.width())),
                  std::clamp(y, 0, std::max(0, area.height() - own.height())));
}

void Magnifier::showAround(const QImage& frame, const QPointF& framePoint, const QPoint& pointer, double viewScale)
{
    if (frame.isNull()) {
        hide();
        return;
    }
    shown = magnified(frame, framePoint, factor * viewScale);
    if (parentWidget())
        move(placeFor(pointer, size(), parentWidget()->size()));
    show();
    raise();
    update();
}

void Magnifier::setCaption(const QString& text)
{
    if (text == captionText)
        return;
    captionText = text;
    update();
}

void Magnifier::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint(border, border), shown);
    // A thin cross on a dark rim, as the corner mark is drawn.
    const QPointF at(border + 0.5 * side, border + 0.5 * side);
    const QLineF lines[] = {QLineF(at.x() - 20, at.y(), at.x() - 3, at.y()), QLineF(at.x() + 3, at.y(), at.x() + 20, at.y()),
                            QLineF(at.x(), at.y() - 20, at.x(), at.y() - 3), QLineF(at.x(), at.y() + 3, at.x(), at.y() + 20)};
    painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
    painter.drawLines(lines, 4);
    painter.setPen(QPen(QColor(0, 230, 255), 1));
    painter.drawLines(lines, 4);
    if (captionText.isEmpty())
        return;
    const int textHeight = fontMetrics().height();
    const QRect band(border, border + side - textHeight, side, textHeight);
    painter.fillRect(band, QColor(0, 0, 0, 170));
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, captionText);
}
