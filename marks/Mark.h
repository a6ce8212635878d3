// The base of every overlay the scene holds: measurement shapes, lines, the
// calibration corner marks and the text overlays. A mark moves by changing its
// own geometry; its item position stays at the origin, so item coordinates are
// scene coordinates.
#pragma once

#include "MarkLabel.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QMetaType>
#include <QPainterPath>
#include <QStringList>
#include <QVector>

#include <functional>

class MarkCaption;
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

    // What the mark's caption shows and where; empty for a mark without labels.
    virtual MarkLabel caption() const;
    // The measurement as the status bar shows it while the mark is drawn or edited.
    virtual QString measurement() const;

    // The points that fix the mark's geometry, in the order its line holds them.
    virtual QVector<QPointF> definingPoints() const;
    // Takes points as definingPoints() gives them; a list of another length changes nothing.
    virtual void setDefiningPoints(const QVector<QPointF>& points);
    // Where the mark's handles lie, in scene coordinates.
    virtual QVector<QPointF> handles() const;
    // Reshapes the mark so that handle `index` lies at `to`.
    virtual void moveHandle(int index, QPointF to);
    // A reshaping by handle has ended.
    virtual void finishEdit();
    // The drawn shape in scene coordinates, by which a press picks the mark;
    // empty for marks that are not edited by hand this way.
    virtual QPainterPath outline() const;
    bool isEditable() const;
    // True when `at` lies within `tolerance` scene pixels of the outline.
    bool isHitBy(QPointF at, double tolerance) const;

    // The caption follows a change of the units, the zoom or the label flag.
    void labelsChanged();
    // The item that shows the caption; null until there was one to show.
    MarkCaption* captionItem() const { return captionShown; }
    QFont labelFont() const;
    // Unique among all marks made during the run, never reused.
    quint64 serial() const { return serialNumber; }

    // The pen width of corner marks at a view zoom, before the extra pixel of a selected one.
    static int cornerPenWidthForZoom(double zoom);
    // The side of a handle's square, screen pixels.
    static constexpr int handleSize = 8;

    int itemType = 0;
    QColor color;
    int penWidth = 1;
    bool showLabel = true;
    double angle = 0.0; // degrees about the centre; rectangles and ellipses only

protected:
    // Announces a change of the mark's geometry while it lives: the scene
    // learns of it before, and the caption follows once it is done.
    class GeometryChange
    {
    public:
        explicit GeometryChange(Mark& mark);
        ~GeometryChange();
        GeometryChange(const GeometryChange&) = delete;
        GeometryChange& operator=(const GeometryChange&) = delete;

    private:
        Mark& mark;
    };

    // One system of units a label shows its values in.
    struct Units
    {
        double scale;   // label units per scene pixel
        QString length; // the length unit's name
        QString area;
        bool tagged;    // more than one system is shown: unitless values name theirs too
    };

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    double sceneWidth() const;
    double sceneHeight() const;
    // The view zoom, 1 when there is no scene or it holds no usable zoom.
    double zoom() const;
    // The systems a label shows, the one chosen first.
    QVector<Units> shownUnits() const;
    // One line for each system shown.
    QStringList unitLines(const std::function<QString(const Units&)>& line) const;
    void requestSceneRepaint() const;

    // Installs QPen(color) with the given width in scene pixels.
    void applyPen(QPainter* painter, int width) const;
    // Installs QPen(color) `penWidth` screen pixels wide at any zoom, at least one.
    void applyScreenPen(QPainter* painter) const;
    // Squares at the handles while the mark is selected, in a view only
    // (`widget` is its viewport): a snapshot shows the marks without them.
    void paintHandles(QPainter* painter, const QWidget* widget) const;
    // How far, in scene pixels, the drawing may reach beyond the geometry:
    // half the pen, or half a handle while selected, at the current zoom.
    double paintMargin() const;

    // The common fields of every line: colour, pen width, label flag.
    QStringList headerFields() const;
    void readHeader(const MarkLine& line);

    static QString labelNumber(double value);
    // Conversion to single precision that saturates to infinity instead of overflowing.
    static float single(double value);

private:
    void syncCaption();
    // The caption's box, turned to the other side of its anchor where it
    // would leave the scene and its mirror would not.
    QRectF boxInsideScene(const MarkLabel& label, QRectF box) const;

    MarkHost* const owner;
    MarkCaption* captionShown = nullptr;
    const quint64 serialNumber;
};

Q_DECLARE_METATYPE(Mark*)
