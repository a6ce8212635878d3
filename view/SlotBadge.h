#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// The small label at the corner of a slot's picture that tells the state of
// the camera behind it, drawn at a fixed size on the screen.
class SlotBadge
{
public:
    enum class State { None, NoSignal };

    SlotBadge() = default;
    SlotBadge(State state, QString text);

    State state() const { return shown; }
    QString text() const { return words; }
    bool isShown() const { return shown != State::None; }

    // The badge's box with its top-left corner at `corner`, in the painter's device pixels.
    QRectF box(QPointF corner) const;
    void paint(QPainter& painter, QPointF corner) const;

    static QColor background(State state);
    static QFont font();

private:
    State shown = State::None;
    QString words;
};
