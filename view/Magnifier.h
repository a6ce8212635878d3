#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>

// A small window over the view that shows the part of the frame around the
// pointer eight times as large as the view shows it, made from the frame's
// own pixels, with a fine cross-hair on the point the pointer stands for:
// zoomed in, a corner can be put on the pixel. It sits beside the pointer
// and lets every mouse event through to the view.
class Magnifier : public QWidget
{
    Q_OBJECT

public:
    static constexpr int factor = 8;
    static constexpr int side = 168;

    explicit Magnifier(QWidget* viewport);

    // `framePoint`: the pointer in `frame`'s pixels (pixel (i, j) covering
    // [i, i + 1) x [j, j + 1)); `pointer`: where it is in the viewport;
    // `viewScale`: screen pixels per frame pixel in the view.
    void showAround(const QImage& frame, const QPointF& framePoint, const QPoint& pointer, double viewScale);

    // The value under the pointer, written along the bottom; empty: none.
    void setCaption(const QString& text);
    QString caption() const { return captionText; }

    // A `side` x `side` picture of the frame around `point`, `magnification`
    // screen pixels to a frame pixel, with `point` at its middle; outside
    // the frame grey.
    static QImage magnified(const QImage& frame, const QPointF& point, double magnification);
    // Where the top-left corner of a magnifier of `own` size goes for a
    // pointer at `pointer`: above and right of it, or on whichever side
    // keeps it inside `area`.
    static QPoint placeFor(const QPoint& pointer, QSize own, QSize area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage shown;
    QString captionText;
};
