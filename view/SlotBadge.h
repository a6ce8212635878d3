#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// The small label at the corner of a slot's picture that says which camera
// it is, how fast its picture changes, and what state it is in when it is
// not plainly live; drawn at a fixed size on the screen.
class SlotBadge
{
    Q_DECLARE_TR_FUNCTIONS(SlotBadge)

public:
    // In the order of how much the operator must know: the first one a slot
    // is in gives the badge its colour.
    enum class State { NoSignal, Paused, Frozen, WaitingForTrigger, Demo, Live };

    // What is known of a slot at one moment.
    struct Facts
    {
        int slot = 0;
        QString serial;        // empty in demo mode
        float rate = 0;        // pictures per second
        bool lost = false;     // its camera or demo image delivers nothing
        bool paused = false;
        bool frozen = false;
        bool waitingForTrigger = false; // the camera takes pictures only when triggered
        bool demo = false;
    };

    // Shows nothing.
    SlotBadge() = default;
    // "Cam1 KS2560A0002 · No signal", "Cam0 · Demo · 5.0 fps": the states
    // the slot is in, and its rate unless its picture stands still.
    static SlotBadge of(const Facts& facts);

    bool isShown() const { return !states.isEmpty(); }
    // The most pressing state; Live for a badge that shows nothing.
    State state() const { return states.isEmpty() ? State::Live : states.first(); }
    bool has(State state) const { return states.contains(state); }
    QString text() const { return words; }

    // The badge's box with its top-left corner at `corner`, in the painter's device pixels.
    QRectF box(QPointF corner) const;
    void paint(QPainter& painter, QPointF corner) const;

    // What a state is called, in the language of the installed translation.
    static QString stateText(State state);
    static QColor background(State state);
    static QFont font();

    bool operator==(const SlotBadge& other) const { return states == other.states && words == other.words; }
    bool operator!=(const SlotBadge& other) const { return !(*this == other); }

private:
    QList<State> states; // most pressing first; Live alone when plainly live
    QString words;
};
