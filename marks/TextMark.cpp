#include "TextMark.h"

#include "ItemType.h"
#include "MarkLine.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// A pen width from a stored line sets the font size; beyond this the text
// could not be shown on any picture.
constexpr int maxFontWidth = 20;

} // namespace

TextMark::TextMark(MarkHost* scene)
    : Mark(scene)
{
    setToolTip(QStringLiteral("Text Mark"));
    itemType = ItemType::Barcode;
    color = Qt::red;
    penWidth = 1;
    setAcceptHoverEvents(true);
}

QString TextMark::placeholder()
{
    return QStringLiteral("########");
}

std::unique_ptr<TextMark> TextMark::fromLine(const QString& line, MarkHost* scene)
{
    const MarkLine fields = MarkLine::parse(line);
    if (fields.typeWord() != QLatin1String("Text") || fields.fieldCount() < 17)
        return nullptr;
    auto mark = std::make_unique<TextMark>(scene);
    mark->readHeader(fields);
    mark->setZValue(5);
    mark->baselineStart = fields.point(5);
    mark->farCorner = fields.point(7);
    mark->showDateTime = fields.nonZeroFlag(10);
    mark->dateTimeFormat = fields.text(11);
    mark->showText = fields.nonZeroFlag(12);
    mark->text = fields.text(13);
    mark->showBarcode = fields.nonZeroFlag(14);
    mark->reservedFlag1 = fields.nonZeroFlag(15);
    mark->reservedFlag2 = fields.nonZeroFlag(16);
    mark->reservedNumber = fields.number(17);
    mark->barcode = placeholder();
    return mark;
}

QRectF TextMark::boundingRect() const
{
    // The extent is only known once painted; the text as it would be drawn
    // now keeps a new or changed overlay inside its box before that.
    const QFontMetricsF metrics(font());
    const QString drawn = showLabel ? composeText() : placeholder();
    const QRectF text(QPointF(baselineStart.x(), baselineStart.y() - metrics.ascent()),
                      QSizeF(metrics.horizontalAdvance(drawn), metrics.ascent() + metrics.descent()));
    return QRectF(baselineStart, farCorner).normalized() | text;
}

QFont TextMark::font() const
{
    QFont font;
    font.setPointSize(std::clamp(penWidth, 1, maxFontWidth) * 50);
    return font;
}

QString TextMark::composeText() const
{
    QString result;
    if (showDateTime)
        result += QDateTime::currentDateTime().toString(dateTimeFormat) + QLatin1Char(' ');
    if (showText)
        result += text + QLatin1Char(' ');
    if (showBarcode)
        result += barcode.isEmpty() ? placeholder() : barcode;
    return result;
}

void TextMark::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    applyPen(painter, std::max(0, penWidth));
    if (showBarcode && barcode.isEmpty())
        barcode = placeholder();
    composed = composeText();
    painter->setFont(font());
    painter->drawText(baselineStart, showLabel ? composed : placeholder());

    const QFontMetrics metrics = painter->fontMetrics();
    const QPointF corner(baselineStart.x() + metrics.horizontalAdvance(composed),
                         baselineStart.y() - metrics.height());
    if (corner != farCorner) {
        // The box follows the text, which changes with the time and the barcode.
        prepareGeometryChange();
        farCorner = corner;
    }
}

QVariant TextMark::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The overlays may be dragged aside for a while; their stored place is the anchor.
    return QGraphicsItem::itemChange(change, value);
}

bool TextMark::placePoint(QGraphicsSceneMouseEvent* event)
{
    // Placing puts the text at the press, wherever it had been dragged.
    setPos(0, 0);
    moveAnchor(event->scenePos());
    setZValue(1000);
    updateWholeArea();
    return true;
}

void TextMark::trackPoint(QGraphicsSceneMouseEvent* event)
{
    moveAnchor(event->scenePos());
    updateWholeArea();
}

void TextMark::nudge(double dx, double dy)
{
    moveAnchor(baselineStart + QPointF(dx, dy));
}

void TextMark::moveAnchor(QPointF to)
{
    prepareGeometryChange();
    baselineStart = to;
}

void TextMark::updateWholeArea()
{
    update(0, 0, sceneWidth(), sceneHeight());
}

QString TextMark::toLine() const
{
    return MarkLine::compose(QStringLiteral("Text"),
                             headerFields()
                                 << QStringLiteral("|")
                                 << MarkLine::formatNumber(baselineStart.x())
                                 << MarkLine::formatNumber(baselineStart.y())
                                 << MarkLine::formatNumber(farCorner.x())
                                 << MarkLine::formatNumber(farCorner.y())
                                 << QStringLiteral("|")
                                 << MarkLine::formatFlag(showDateTime)
                                 << dateTimeFormat
                                 << MarkLine::formatFlag(showText)
                                 << text
                                 << MarkLine::formatFlag(showBarcode)
                                 << MarkLine::formatFlag(reservedFlag1)
                                 << MarkLine::formatFlag(reservedFlag2)
                                 << MarkLine::formatNumber(reservedNumber));
}
