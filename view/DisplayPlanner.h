#pragma once

#include "DisplayPlan.h"
#include "SlotDisplay.h"

#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <opencv2/core.hpp>

#include <array>
#include <atomic>

class CameraPicture;
class QGraphicsView;

// Keeps each slot's display plan matched to what the view shows. A request
// that differs from the slot's last one is built on a worker thread and put
// in effect there; the frame the picture shows now is then made anew with
// it, so that a frozen or paused picture follows the view as well.
class DisplayPlanner : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxSlots = 4;

    // What a slot's picture is made of: the frame as it is, or its cut-out
    // rectified with the source pixels its tables pick.
    // `generation` changes whenever the tables do.
    struct Source
    {
        QSize frame;
        bool rectified = false;
        std::shared_ptr<const SourceTable> sources;
        QRect crop;
        quint64 generation = 0;
    };

    explicit DisplayPlanner(QObject* parent = nullptr);
    // Waits for the plans being built.
    ~DisplayPlanner() override;

    SlotDisplay& display(int slot) { return displays[slot]; }
    const SlotDisplay& display(int slot) const { return displays[slot]; }

    // The view now shows `wanted` of the slot's picture; `current` is the
    // frame the picture shows now (null when it shows none).
    void request(int slot, const Source& source, const DisplayRequest& wanted, const QImage& current);

    // The part of `picture` that `view` shows, in picture pixels, and the
    // view's scale; all of the picture while the view is not on screen.
    static DisplayRequest visiblePart(const QGraphicsView& view, const CameraPicture& picture);

    // True when no plan is being built any more; the GUI thread waits only
    // for a picture that has no plan for its geometry yet.
    bool waitForDone(int msecs = -1) { return builders.waitForDone(msecs); }

signals:
    // Emitted from the worker: `shown` made of `frame` with the slot's new plan.
    void remade(int slot, QImage frame, QImage shown, QRect region, QSize picture);

private:
    struct Requested
    {
        bool valid = false;
        bool rectified = false;
        quint64 generation = 0;
        QSize frame;
        QRect crop;
        QRect region;
        double scale = 0;
        bool operator==(const Requested& other) const;
    };

    std::array<SlotDisplay, maxSlots> displays;
    std::array<Requested, maxSlots> last;
    std::array<std::atomic<quint64>, maxSlots> newest{};
    QThreadPool builders;
};
