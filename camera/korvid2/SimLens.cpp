#include "korvid2/SimLens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace korvid2 {
namespace {

// The frames are 16:9 at every resolution: the corners lie this far from the
// centre in focal lengths of one frame width.
const double cornerRadius = std::hypot(0.5, 0.5 * 9 / 16);

// Radial scale at squared radius r2.
double radialFactor(const SimLens& lens, double r2) { return 1 + r2 * (lens.k1 + r2 * lens.k2); }

SimLens lensFromEnvironment()
{
    SimLens lens;
    const char* text = std::getenv("KORVID2_SIMULATED_LENS");
    if (text && *text && !SimLens::parse(text, lens))
        std::fprintf(stderr, "korvid2: KORVID2_SIMULATED_LENS=%s is not \"k1[,k2]\" of a usable lens, the "
                             "simulated cameras see through an ideal one\n", text);
    return lens;
}

struct CurrentLens
{
    std::mutex mutex;
    SimLens lens = lensFromEnvironment();
};

CurrentLens& currentLens()
{
    static CurrentLens instance;
    return instance;
}

} // namespace

bool SimLens::parse(const char* text, SimLens& lens)
{
    if (!text)
        return false;
    char* end = nullptr;
    SimLens parsed;
    parsed.k1 = std::strtod(text, &end);
    if (end == text)
        return false;
    if (*end == ',') {
        const char* second = end + 1;
        parsed.k2 = std::strtod(second, &end);
        if (end == second)
            return false;
    }
    if (*end != '\0' || !std::isfinite(parsed.k1) || !std::isfinite(parsed.k2) || !parsed.usable())
        return false;
    lens = parsed;
    return true;
}

bool SimLens::usable() const
{
    if (!std::isfinite(k1) || !std::isfinite(k2))
        return false;
    // The distorted radius r (1 + k1 r^2 + k2 r^4) must rise with r: its
    // derivative 1 + 3 k1 r^2 + 5 k2 r^4 stays positive a little beyond the
    // corners (the undistortion of a corner lies beyond it for a barrel lens).
    constexpr int steps = 256;
    const double reach = 1.5 * cornerRadius;
    for (int i = 0; i <= steps; ++i) {
        const double r2 = std::pow(reach * i / steps, 2);
        if (1 + r2 * (3 * k1 + 5 * k2 * r2) <= 0.05)
            return false;
    }
    return true;
}

std::array<double, 9> SimLens::cameraMatrix(int width, int height) const
{
    const double f = width;
    return {f, 0, 0.5 * width - 0.5, 0, f, 0.5 * height - 0.5, 0, 0, 1};
}

void SimLens::undistort(double& x, double& y, int width, int height) const
{
    if (ideal())
        return;
    const double f = width, cx = 0.5 * width, cy = 0.5 * height;
    const double xd = (x - cx) / f, yd = (y - cy) / f;
    const double rd = std::hypot(xd, yd);
    if (rd == 0)
        return;
    // Newton's method on r (1 + k1 r^2 + k2 r^4) = rd; `usable` keeps the
    // function rising, so it converges from rd in a few steps.
    double r = rd;
    for (int i = 0; i < 8; ++i) {
        const double r2 = r * r;
        const double step = (r * radialFactor(*this, r2) - rd) / (1 + r2 * (3 * k1 + 5 * k2 * r2));
        r -= step;
        if (std::abs(step) < 1e-12)
            break;
    }
    const double scale = r / rd;
    x = cx + f * xd * scale;
    y = cy + f * yd * scale;
}

void SimLens::distort(double& x, double& y, int width, int height) const
{
    if (ideal())
        return;
    const double f = width, cx = 0.5 * width, cy = 0.5 * height;
    const double xn = (x - cx) / f, yn = (y - cy) / f;
    const double factor = radialFactor(*this, xn * xn + yn * yn);
    x = cx + f * xn * factor;
    y = cy + f * yn * factor;
}

SimLens::Table::Table(const SimLens& lens, int width, int height)
    : cx(0.5 * width), cy(0.5 * height), inverseFocal(1.0 / width)
{
    // Frame points lie within the corners' radius; a little beyond it the
    // table still holds for points on the frame's very edge.
    constexpr int steps = 4096;
    const double reach2 = std::pow(1.01 * std::hypot(0.5, 0.5 * height / width), 2);
    inverseStep = steps / reach2;
    scales.resize(steps + 2);
    for (int i = 0; i < steps + 2; ++i) {
        const double rd = std::sqrt(reach2 * i / steps);
        double x = cx + rd * width, y = cy;
        lens.undistort(x, y, width, height);
        scales[std::size_t(i)] = rd > 0 ? (x - cx) / (rd * width) : 1;
    }
    // At the centre the scale is the limit of the next ones.
    scales[0] = 2 * scales[1] - scales[2];
}

bool SimLens::setCurrent(const SimLens& lens)
{
    if (!lens.usable())
        return false;
    CurrentLens& current = currentLens();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.lens = lens;
    return true;
}

SimLens SimLens::current()
{
    CurrentLens& current = currentLens();
    std::lock_guard<std::mutex> lock(current.mutex);
    return current.lens;
}

} // namespace korvid2
