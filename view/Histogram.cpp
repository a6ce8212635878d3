#include "Histogram.h"

#include <algorithm>

Histogram Histogram::of(const QImage& screen, bool colour)
{
    Histogram histogram;
    histogram.colour = colour;
    if (screen.format() != QImage::Format_RGB32)
        return histogram;
    auto& red = histogram.counts[Red];
    auto& green = histogram.counts[Green];
    auto& blue = histogram.counts[Blue];
    const int width = screen.width();
    std::uint64_t over = 0, under = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(screen.constScanLine(y));
        if (colour) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t r = (row[x] >> 16) & 0xffu, g = (row[x] >> 8) & 0xffu, b = row[x] & 0xffu;
                ++red[r];
                ++green[g];
                ++blue[b];
                // Bitwise, not short-circuit: no branch to mispredict.
                const unsigned full = unsigned(r == 0xffu) | unsigned(g == 0xffu) | unsigned(b == 0xffu);
                over += full;
                under += ~full & 1u & (unsigned(r == 0) | unsigned(g == 0) | unsigned(b == 0));
            }
        } else {
            for (int x = 0; x < width; ++x)
                ++red[row[x] & 0xffu];
        }
    }
    if (!colour) {
        over = red[0xff];
        under = red[0];
    }
    histogram.pixels = std::uint64_t(width) * std::uint64_t(std::max(screen.height(), 0));
    histogram.over = over;
    histogram.under = under;
    return histogram;
}

std::uint32_t Histogram::peak() const
{
    std::uint32_t highest = 0;
    for (int channel = 0; channel < channelCount(); ++channel)
        highest = std::max(highest, *std::max_element(counts[channel].begin(), counts[channel].end()));
    return highest;
}
