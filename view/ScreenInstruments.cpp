#include "ScreenInstruments.h"

#include "ClippingHighlight.h"

#include <utility>

namespace {

constexpr std::chrono::milliseconds countEvery(100);

} // namespace

void ScreenInstruments::setCounting(bool on)
{
    countNext.store(on);
    counting.store(on);
}

void ScreenInstruments::apply(QImage& screen, bool colour)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto every = std::chrono::duration_cast<std::chrono::steady_clock::duration>(countEvery).count();
    if (counting.load() && (countNext.exchange(false) || now - lastCount.load() >= every)) {
        lastCount.store(now);
        Histogram counted = Histogram::of(screen, colour);
        std::lock_guard<std::mutex> guard(lock);
        newest = std::move(counted);
    }
    if (clipping.load())
        ClippingHighlight::paint(screen);
}

Histogram ScreenInstruments::histogram() const
{
    std::lock_guard<std::mutex> guard(lock);
    return newest;
}
