#pragma once

#include "CapturedFrame.h"
#include "DisplayPlan.h"
#include "FramePool.h"
#include "ScreenInstruments.h"

#include <atomic>
#include <memory>
#include <mutex>

// What the view shows of one slot's frames: the display plan in effect
// (replaced whenever the view changes) and the pooled memory of the images
// made with it. The slot's capture thread prepares every frame with it, so
// the GUI thread only swaps finished images. Thread-safe.
class SlotDisplay : public FrameProcessor
{
public:
    SlotDisplay();

    void setPlan(std::shared_ptr<const DisplayPlan> plan);
    std::shared_ptr<const DisplayPlan> plan() const;

    // Makes `frame.shown` from `frame.raw` with the plan in effect; leaves it
    // null when there is no plan or the frame does not fit it. A plan that
    // shows none of the picture (out of sight) makes nothing but still sets
    // `frame.shownPicture`: the picture needs no other plan.
    // The clipping highlight and the histogram are applied to what is made.
    void prepare(CapturedFrame& frame) override;

    // The frames the slot's picture keeps besides the one it shows.
    void setFramesKept(int count) { kept = count; }
    int framesKept() const override { return kept; }

    ScreenInstruments& instruments() { return onScreen; }
    const ScreenInstruments& instruments() const { return onScreen; }

private:
    mutable std::mutex lock;
    std::shared_ptr<const DisplayPlan> current;
    std::shared_ptr<FramePool> images;
    ScreenInstruments onScreen;
    std::atomic<int> kept{0};
};
