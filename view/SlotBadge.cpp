#include "SlotBadge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace {

constexpr qreal padding = 6;
constexpr qreal cornerRadius = 4;
const QString separator = QStringLiteral(" \u00b7 ");

} // namespace

SlotBadge SlotBadge::of(const Facts& facts)
{
    SlotBadge badge;
    const std::pair<bool, State> candidates[] = {
        {facts.lost, State::NoSignal},
        {facts.paused, State::Paused},
        {facts.frozen, State::Frozen},
        {facts.waitingForTrigger, State::WaitingForTrigger},
        {facts.demo, State::Demo},
    };
    for (const auto& [holds, state] : candidates) {
        if (holds)
            badge.states << state;
    }
    QStringList parts{facts.serial.isEmpty() ? tr("Cam%1").arg(facts.slot)
                                             : tr("Cam%1 %2").arg(facts.slot).arg(facts.serial)};
    for (State state : badge.states)
        parts << stateText(state);
    // A picture that stands still has no rate to show.
    if (!facts.lost && !facts.paused && !facts.frozen)
        parts << tr("%1 fps").arg(QString::number(facts.rate, 'f', 1));
    if (badge.states.isEmpty())
        badge.states << State::Live;
    badge.words = parts.join(separator);
    return badge;
}

QString SlotBadge::stateText(State state)
{
    switch (state) {
    case State::NoSignal:
        return tr("No signal");
    case State::Paused:
        return tr("Paused");
    case State::Frozen:
        return tr("Frozen");
    case State::WaitingForTrigger:
        return tr("Waiting for trigger");
    case State::Demo:
        return tr("Demo");
    case State::Live:
        break;
    }
    return QString();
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
    case State::Paused:
        return QColor(200, 120, 0, 230);
    case State::Frozen:
        return QColor(30, 90, 200, 230);
    case State::WaitingForTrigger:
        return QColor(0, 120, 120, 230);
    case State::Demo:
        return QColor(110, 60, 160, 230);
    case State::Live:
        break;
    }
    return QColor(0, 0, 0, 160);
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
    painter.setBrush(background(state()));
    painter.drawRoundedRect(area, cornerRadius, cornerRadius);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, words);
    painter.restore();
}
