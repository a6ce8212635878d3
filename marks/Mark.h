// The base of every overlay the scene holds: measurement shapes, lines, the
// calibration corner marks and the text overlays. A mark moves by changing its
// own geometry; its item position stays at the origin, so item coordinates are
// scene coordinates.
#pragma once

#include "MarkLabel.h"

#include <QColor>
#include <QGraphicsItem>
#include <QMetaType>
#include <QStringList>
#include <QVector>

class MarkHost;
class MarkLine;
class QGraphicsSceneMouseEvent;

class Mark : public QGraphicsItem
{
public:
    explicit Mark(MarkHost* scene);
    ~Mark() override;

    // Takes one press while the mark is being created; true once it is complete.
    virtual bool placePoint(QGraphicsSceneMouseEvent* event) = 0;
    // Follows the mouse while the mark is being created or dragged.
    virtual void trackPoint(QGraphicsSceneMouseEvent* event);
    // Moves the geometry (not the item position) by (dx, dy) scene pixels.
    virtual void nudge(double dx, double dy) = 0;
    // The mark's line in the mark file.
    virtual QString toLine() const = 0;

    // The pen width of the measurement marks at a view zoom.
    static int penWidthForZoom(double zoom);
    // The same for corner marks, before the extra pixel of a selected one.
    static int cornerPenWidthForZoom(double zoom);

    int itemType = 0;
    QColor color;
    int penWidth = 1;
    bool showLabel = true;
    double angle = 0.0; // degrees about the centre; rectangles and ellipses only

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    double sceneWidth() const;
    double sceneHeight() const;
    // The view zoom, 1 when there is no scene or it holds no usable zoom.
    double zoom() const;
    double unitScale() const;
    QString lengthUnit() const;
    QString areaUnit() const;
    void requestSceneRepaint() const;

    // Installs QPen(color) with the given width.
    void applyPen(QPainter* painter, int width) const;
    // Draws the labels with the painter scaled by 1/zoom, if showLabel is set.
    void drawLabels(QPainter* painter, const QVector<MarkLabel>& labels) const;

    // The common fields of every line: colour, pen width, label flag.
    QStringList headerFields() const;
    void readHeader(const MarkLine& line);

    static QString labelNumber(double value);
    // A label laid out in the rectangle spanned by two corner points.
    static MarkLabel label(const QString& text, QPointF from, QPointF to, int flags = Qt::AlignCenter);
    // A scene coordinate as the painter's integers take it: truncated toward
    // zero, and kept far enough inside the int range that adding a width to
    // it cannot overflow.
    static int painterCoordinate(double value);
    // Conversion to single precision that saturates to infinity instead of overflowing.
    static float single(double value);

private:
    MarkHost* const owner;
};

Q_DECLARE_METATYPE(Mark*)
