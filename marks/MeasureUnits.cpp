#include "MeasureUnits.h"

#include <cmath>

namespace {

bool positive(double value) { return std::isfinite(value) && value > 0; }

} // namespace

MeasureUnits MeasureUnits::from(double pixelsPerMm, int choice)
{
    if (!positive(pixelsPerMm) || !positive(1 / pixelsPerMm) || choice == Pixels)
        return {};
    return {1, 1 / pixelsPerMm, choice != Millimetres};
}

std::optional<double> MeasureUnits::pixelsPerMm(double pixels, double millimetres)
{
    if (!positive(pixels) || !positive(millimetres) || !positive(pixels / millimetres))
        return std::nullopt;
    return pixels / millimetres;
}
