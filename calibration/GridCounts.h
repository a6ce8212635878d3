#pragma once

#include <array>

// Grid cells between the marked corners of each slot: across (x) and down (y).
struct GridCounts
{
    std::array<int, 4> x{};
    std::array<int, 4> y{};
};
