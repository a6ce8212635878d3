#pragma once

#include <QImage>

#include <array>
#include <cstdint>

// How the values of one camera's picture are spread, counted over a screen
// image (RGB32) made of it: one channel for a grey camera, red, green and
// blue for a colour one, and the share of pixels at either end of the scale
// (in any channel), as the clipping highlight marks them.
struct Histogram
{
    enum Channel { Red, Green, Blue };
    static constexpr int levels = 256;

    bool colour = false;
    // Grey pictures count in `counts[Red]` only.
    std::array<std::array<std::uint32_t, levels>, 3> counts{};
    std::uint64_t pixels = 0;
    std::uint64_t over = 0;
    std::uint64_t under = 0;

    static Histogram of(const QImage& screen, bool colour);

    int channelCount() const { return colour ? 3 : 1; }
    bool isEmpty() const { return pixels == 0; }
    double overShare() const { return pixels ? double(over) / double(pixels) : 0; }
    double underShare() const { return pixels ? double(under) / double(pixels) : 0; }
    // The largest count of any level in any channel.
    std::uint32_t peak() const;
};
