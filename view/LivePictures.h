#pragma once

#include "CapturedFrame.h"
#include "DisplayPlanner.h"
#include "PixelReadout.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <array>

class CameraPicture;
class QGraphicsScene;
class QGraphicsView;
class Stitching;

// The slots' pictures in the scene: made at each slot's first frame, given
// every frame as its capture thread prepared it, kept matched to what the
// view shows (the display plans follow zoom, scrolling, size, position and
// calibration), and shown at full resolution for a snapshot. GUI thread.
class LivePictures : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxSlots = DisplayPlanner::maxSlots;

    LivePictures(QGraphicsScene& scene, QGraphicsView& view, Stitching& stitching, QObject* parent = nullptr);

    // What the slot's capture thread prepares its frames with.
    SlotDisplay& display(int slot) { return planner.display(slot); }
    // Null until the slot's first frame.
    CameraPicture* picture(int slot) const;
    // Whether any slot has had its first frame: a camera missing at start
    // leaves its slot without a picture, whichever slot it is.
    bool hasPictures() const;

    // The slot's first frame makes its picture at `position`.
    CameraPicture* create(const CapturedFrame& first, QPointF position);
    void show(CameraPicture& picture, const CapturedFrame& frame);
    // Shows the frame or, while frozen, keeps it as its slot's newest.
    void present(CameraPicture& picture, const CapturedFrame& frame);
    // Frozen pictures keep what they show; the newest frames wait for showNewest().
    void setFrozen(bool on);
    bool isFrozen() const { return frozen; }
    // The newest frames kept while frozen are shown, so that a snapshot holds
    // what the cameras see now; none are kept once the pictures thaw.
    void showNewest();
    // A slot whose camera went away keeps its last frame, faded: it is not live.
    void setLive(int slot, bool live);
    // The topmost picture of the slots in order whose area holds the point; null over none.
    CameraPicture* pictureAt(const QPointF& scenePoint) const;
    void setFlags(QGraphicsItem::GraphicsItemFlags flags);

    // Rectified pictures are the cut-outs, the others whole frames.
    void setCalibrated(bool on);
    bool isCalibrated() const { return calibrated; }
    // On the screen only: snapshots and full-resolution pictures keep their values.
    void setHighlightClipping(bool on);
    // The histograms follow the screen images while counting.
    void setCounting(bool on);
    // Of the slot's newest screen image; empty when none was counted.
    Histogram histogram(int slot) const;
    // The pixel under `scenePoint` of the topmost picture there, as shown
    // (rectified or not); invalid where no picture is.
    PixelReading pixelAt(QPointF scenePoint);
    // Whatever changed what the view shows: the plans follow soon.
    void viewChanged() { planTimer.start(); }

    // The frame a picture shows, at full resolution (rectified when calibrated).
    QImage fullResolution(const CameraPicture& picture);
    // Snapshots paint every picture at full resolution while this is on,
    // each band of rows made as the snapshot draws it.
    void showFullResolution(bool on);

    // Lets the plans being built finish; the capture threads must be done with the displays.
    void stop() { planner.waitForDone(); }

signals:
    // A slot's frame that answered a trigger was taken in (shown, or kept
    // while frozen); `trigger` as the frame has it. Free-run frames, which
    // answer none, are not told: nothing waits for them.
    void frameTaken(int slot, quint64 trigger, const QImage& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize pictureSizeFor(int slot, QSize frameSize);
    DisplayPlanner::Source sourceFor(int slot, QSize frameSize);
    // What makes the picture's frame at full resolution (rectified when calibrated).
    std::shared_ptr<const DisplayPlan> fullPlan(const CameraPicture& picture);
    void requestPlan(int slot);
    void requestPlans();
    void tellTrigger(int slot, const CapturedFrame& frame);
    // Each picture's frame made anew, for a change in how it is shown.
    void remakeShown();
    void showRemade(int slot, const QImage& frame, const QImage& shown, const QRect& region, const QSize& size);

    QGraphicsScene& scene;
    QGraphicsView& view;
    Stitching& stitching;
    // Compared, never called: it may be going while its events still arrive.
    const QObject* viewport;
    bool calibrated = false;
    bool frozen = false;
    std::array<QImage, maxSlots> newest;
    std::array<CameraPicture*, maxSlots> pictures{};
    // The plans that make full-resolution pictures of frames shown as they are, by slot.
    std::array<std::shared_ptr<const DisplayPlan>, maxSlots> directFull;
    QTimer planTimer;
    DisplayPlanner planner;
};
