#pragma once

#include <QImage>

#include <cstdint>

// Marks the pixels of a screen image (RGB32) that are at either end of the
// sensor's scale, so that exposure and gain can be set by eye: full scale in
// any channel is painted pure red, 0 in any channel pure blue (full scale
// wins where both hold). Screen images only: what is saved keeps its values.
namespace ClippingHighlight {

constexpr std::uint32_t over = 0xffff0000u;
constexpr std::uint32_t under = 0xff0000ffu;

// The screen pixel `pixel` stands out as.
inline std::uint32_t marked(std::uint32_t pixel)
{
    const std::uint32_t r = (pixel >> 16) & 0xffu, g = (pixel >> 8) & 0xffu, b = pixel & 0xffu;
    if (r == 0xffu || g == 0xffu || b == 0xffu)
        return over;
    if (r == 0 || g == 0 || b == 0)
        return under;
    return pixel;
}

// In place; other formats are left alone.
void paint(QImage& screen);

} // namespace ClippingHighlight
