#pragma once

#include "Histogram.h"

#include <QImage>

#include <atomic>
#include <chrono>
#include <mutex>

// The operator's instruments over one slot's screen images: the clipping
// highlight and the histogram, both taken from the image the display makes
// anyway, so they cost what the screen shows and never the sensor's full
// resolution. The capture thread applies them to every screen image; the
// GUI thread switches them and reads the newest histogram. Thread-safe.
class ScreenInstruments
{
public:
    void setHighlightClipping(bool on) { clipping.store(on); }
    bool highlightsClipping() const { return clipping.load(); }
    // Switched on, the next screen image is counted at once.
    void setCounting(bool on);
    bool isCounting() const { return counting.load(); }

    // Counts `screen` when counting and the last count is older than a
    // tenth of a second (its values before any highlight; the histogram is
    // read five times a second, frames come up to sixty), then paints the
    // highlight into it when on.
    void apply(QImage& screen, bool colour);

    // Of the newest screen image counted; empty before the first.
    Histogram histogram() const;

private:
    std::atomic<bool> clipping{false};
    std::atomic<bool> counting{false};
    mutable std::mutex lock;
    Histogram newest;
    // Images are made on the capture thread, the plan builder and the GUI thread.
    std::atomic<std::chrono::steady_clock::rep> lastCount{0};
    std::atomic<bool> countNext{false};
};
