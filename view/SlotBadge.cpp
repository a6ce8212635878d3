#include "SlotBadge.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr qreal padding = 6;
constexpr qreal cornerRadius = 4;

} // namespace

SlotBadge::SlotBadge(State state, QString text)
    : shown(state), words(std::move(text))
{
}

QFont SlotBadge::font()
{
    QFont chosen;
    chosen.setPixelSize(16);
    chosen.setBold(true);
    return chosen;
}

QColor SlotBadge::background(State state)
{
    switch (state) {
    case State::NoSignal:
        return QColor(200, 30, 30, 230);
    case State::None:
        break;
    }
    return Qt::transparent;
}

QRectF SlotBadge::box(QPointF corner) const
{
    const QFontMetricsF metrics(font());
    const QSizeF textSize(metrics.horizontalAdvance(words), metrics.height());
    return QRectF(corner, textSize + QSizeF(2 * padding, 2 * padding / 2));
}

void SlotBadge::paint(QPainter& painter, QPointF corner) const
{
    if (!isShown())
        return;
    const QRectF area = box(corner);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background(shown));
    painter.drawRoundedRect(area, cornerRadius, cornerRadius);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, words);
    painter.restore();
}
