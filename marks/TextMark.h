// A text overlay over the pictures: the barcode overlay or the date-time overlay.
#pragma once

#include "Mark.h"

#include <QFont>

#include <memory>

class TextMark : public Mark
{
public:
    explicit TextMark(MarkHost* scene);

    // Takes the whole line, type word included; no mark unless it is a
    // "Text" line with all its fields.
    static std::unique_ptr<TextMark> fromLine(const QString& line, MarkHost* scene);
    // Shown for the barcode before one is typed, and in place of the text without labels.
    static QString placeholder();

    // Covers both the measured extent and the text as it would be drawn now.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    bool placePoint(QGraphicsSceneMouseEvent* event) override;
    void trackPoint(QGraphicsSceneMouseEvent* event) override;
    void nudge(double dx, double dy) override;
    QString toLine() const override;

    // Start of the text baseline, scene coordinates.
    QPointF anchor() const { return baselineStart; }
    // The far corner of the text box, measured at the last paint.
    QPointF extent() const { return farCorner; }
    // The text built at the last paint.
    QString composedText() const { return composed; }
    // The text as it would be composed now; the barcode placeholder is not filled in.
    QString composeText() const;
    QFont font() const;

    bool showDateTime = false;
    QString dateTimeFormat;
    bool showText = false;
    QString text;
    bool showBarcode = false;
    QString barcode;
    bool reservedFlag1 = false;
    bool reservedFlag2 = false;
    double reservedNumber = 0.0;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void moveAnchor(QPointF to);
    void updateWholeArea();

    QPointF baselineStart;
    QPointF farCorner;
    QString composed;
};
