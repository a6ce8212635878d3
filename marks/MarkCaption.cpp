#include "MarkCaption.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double margin = 3;

QString joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

} // namespace

MarkCaption::MarkCaption(QGraphicsItem* mark)
    : QGraphicsItem(mark)
{
    setFlag(ItemIgnoresTransformations);
    setAcceptedMouseButtons(Qt::NoButton);
}

void MarkCaption::show(const MarkLabel& label, const QRectF& box, const QColor& ink, const QFont& font)
{
    prepareGeometryChange();
    setPos(label.anchor);
    frame = box;
    shownLines = label.lines;
    textColour = ink;
    typeface = font;
    update();
}

void MarkCaption::clear()
{
    if (shownLines.isEmpty())
        return;
    prepareGeometryChange();
    frame = QRectF();
    shownLines.clear();
}

void MarkCaption::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (shownLines.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(haloFor(textColour));
    painter->drawRoundedRect(frame, margin, margin);
    painter->setPen(textColour);
    painter->setFont(typeface);
    painter->drawText(frame.adjusted(margin, margin, -margin, -margin), Qt::AlignLeft | Qt::AlignTop,
                      joined(shownLines));
}

QSizeF MarkCaption::boxSize(const QStringList& lines, const QFont& font)
{
    const QRectF text = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignLeft | Qt::AlignTop, joined(lines));
    return text.size() + QSizeF(2 * margin, 2 * margin);
}

QRectF MarkCaption::pinnedBox(QPointF offset, Qt::Alignment pinned, QSizeF size)
{
    double left = offset.x();
    if (pinned & Qt::AlignRight)
        left -= size.width();
    else if (pinned & Qt::AlignHCenter)
        left -= size.width() / 2;
    double top = offset.y();
    if (pinned & Qt::AlignBottom)
        top -= size.height();
    else if (pinned & Qt::AlignVCenter)
        top -= size.height() / 2;
    return QRectF(QPointF(left, top), size);
}

QColor MarkCaption::haloFor(const QColor& ink)
{
    return qGray(ink.rgb()) > 110 ? QColor(0, 0, 0, 190) : QColor(255, 255, 255, 215);
}
