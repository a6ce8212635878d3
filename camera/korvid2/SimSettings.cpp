#include "korvid2/SimSettings.h"

#include "korvid2.h"

#include <algorithm>
#include <cmath>

namespace korvid2 {
namespace {

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// The dialog's sliders send hundredths, so 0.3 may arrive as 0.29999...
bool inRange(double value, double low, double high)
{
    constexpr double slack = 1e-9;
    return std::isfinite(value) && value >= low - slack && value <= high + slack;
}

int rounded(double value) { return int(std::lround(value)); }

double gainFactor(double gain) { return (gain + 16) / 32; }

// First-order approach, finished once within a hundredth of the goal so that
// the value read back settles on the goal itself.
double approach(double value, double goal, double alpha)
{
    const double next = value + (goal - value) * alpha;
    return std::abs(goal - next) < std::max(0.5, std::abs(goal) * 0.01) ? goal : next;
}

double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

} // namespace

int SimSettings::set(IntParam param, int value)
{
    switch (param) {
    case IntParam::Gain:
        if (!inRange(value, 0, maxGain))
            return KORVID2_ERR_ARGUMENT;
        gain = value;
        return KORVID2_OK;
    case IntParam::AdvancedGain:
        if (!inRange(value, 0, maxAdvancedGain))
            return KORVID2_ERR_ARGUMENT;
        advancedGain = value;
        return KORVID2_OK;
    case IntParam::Exposure:
        if (!inRange(value, minExposure, maxExposure))
            return KORVID2_ERR_ARGUMENT;
        exposure = value;
        return KORVID2_OK;
    case IntParam::BlackLevel:
        if (!inRange(value, 0, maxLevel))
            return KORVID2_ERR_ARGUMENT;
        blackLevel = value;
        return KORVID2_OK;
    case IntParam::AETarget:
        if (!inRange(value, 0, maxLevel))
            return KORVID2_ERR_ARGUMENT;
        aeTarget = value;
        return KORVID2_OK;
    case IntParam::Delay:
        if (!inRange(value, 0, maxDelay))
            return KORVID2_ERR_ARGUMENT;
        delay = value;
        return KORVID2_OK;
    case IntParam::AntiFlicker:
        if (!inRange(value, 0, 2))
            return KORVID2_ERR_ARGUMENT;
        antiFlicker = value;
        return KORVID2_OK;
    case IntParam::LinkShare:
        if (!inRange(value, 0, 100))
            return KORVID2_ERR_ARGUMENT;
        linkShare = value;
        return KORVID2_OK;
    case IntParam::Timeout:
    case IntParam::SnapMode:
    case IntParam::TriggerActivation:
        break;
    }
    return KORVID2_ERR_ARGUMENT;
}

int SimSettings::get(IntParam param, int& value) const
{
    switch (param) {
    case IntParam::Gain: value = rounded(gain); return KORVID2_OK;
    case IntParam::AdvancedGain: value = advancedGain; return KORVID2_OK;
    case IntParam::Exposure: value = rounded(exposure); return KORVID2_OK;
    case IntParam::BlackLevel: value = blackLevel; return KORVID2_OK;
    case IntParam::AETarget: value = aeTarget; return KORVID2_OK;
    case IntParam::Delay: value = delay; return KORVID2_OK;
    case IntParam::AntiFlicker: value = antiFlicker; return KORVID2_OK;
    case IntParam::LinkShare: value = linkShare; return KORVID2_OK;
    case IntParam::Timeout:
    case IntParam::SnapMode:
    case IntParam::TriggerActivation:
        break;
    }
    return KORVID2_ERR_ARGUMENT;
}

int SimSettings::set(RealParam param, double value)
{
    const double low = param == RealParam::Gamma ? 0.3 : 0.0;
    const double high = param == RealParam::Gamma ? 3.0 : 2.0;
    if (!inRange(value, low, high))
        return KORVID2_ERR_ARGUMENT;
    value = std::clamp(value, low, high);
    switch (param) {
    case RealParam::Gamma: gamma = value; break;
    case RealParam::Contrast: contrast = value; break;
    case RealParam::Saturation: saturation = value; break;
    }
    return KORVID2_OK;
}

int SimSettings::get(RealParam param, double& value) const
{
    switch (param) {
    case RealParam::Gamma: value = gamma; break;
    case RealParam::Contrast: value = contrast; break;
    case RealParam::Saturation: value = saturation; break;
    }
    return KORVID2_OK;
}

int SimSettings::set(FlagParam param, bool value)
{
    switch (param) {
    case FlagParam::AutoExposure: autoExposure = value; break;
    case FlagParam::AutoGain: autoGain = value; break;
    case FlagParam::MirrorX: mirrorX = value; break;
    case FlagParam::MirrorY: mirrorY = value; break;
    case FlagParam::Highspeed: highspeed = value; break;
    }
    return KORVID2_OK;
}

int SimSettings::get(FlagParam param, bool& value) const
{
    switch (param) {
    case FlagParam::AutoExposure: value = autoExposure; break;
    case FlagParam::AutoGain: value = autoGain; break;
    case FlagParam::MirrorX: value = mirrorX; break;
    case FlagParam::MirrorY: value = mirrorY; break;
    case FlagParam::Highspeed: value = highspeed; break;
    }
    return KORVID2_OK;
}

double SimSettings::brightness() const
{
    return exposure / 1000 * gainFactor(gain) * double(1 << advancedGain);
}

void SimSettings::approachAutoTarget(double meanLevel, double seconds)
{
    if ((!autoExposure && !autoGain) || seconds <= 0)
        return;
    constexpr double settlingSeconds = 0.15;
    const double alpha = 1 - std::exp(-seconds / settlingSeconds);
    const double wanted = meanLevel > 0 ? aeTarget / meanLevel : 1;
    const double advanced = double(1 << advancedGain);
    double exposureGoal = exposure;
    if (autoExposure) {
        // With both modes on, exposure does the work at the default gain and
        // gain makes up only what exposure cannot reach.
        const double assumedGain = autoGain ? gainFactor(16) : gainFactor(gain);
        exposureGoal = std::clamp(1000 * wanted / (assumedGain * advanced), double(minExposure), double(maxExposure));
        exposure = approach(exposure, exposureGoal, alpha);
    }
    if (autoGain) {
        const double factor = wanted / (exposureGoal / 1000 * advanced);
        const double gainGoal = std::clamp(std::round(32 * factor - 16), 0.0, double(maxGain));
        gain = approach(gain, gainGoal, alpha);
    }
}

std::shared_ptr<const ToneTable> makeToneTable(const SimSettings& settings, const std::array<BaseColour, 256>& palette)
{
    const double brightness = settings.brightness();
    const double inverseGamma = 1 / settings.gamma;
    const double black = settings.blackLevel / 255.0;
    const auto shade = [&](double v) {
        v = clamp01(v * brightness);
        v = std::pow(v, inverseGamma);
        v = clamp01(0.5 + (v - 0.5) * settings.contrast);
        return black + v * (1 - black);
    };
    const auto byte = [](double v) { return std::uint32_t(std::lround(clamp01(v) * 255)); };

    auto made = std::make_shared<ToneTable>();
    ToneTable& table = *made;
    for (int i = 0; i < 256; ++i) {
        const BaseColour& c = palette[i];
        table.grey[i] = std::uint8_t(byte(shade(luma(c.r, c.g, c.b))));
        const double r = shade(c.r), g = shade(c.g), b = shade(c.b);
        const double y = luma(r, g, b);
        const double s = settings.saturation;
        table.rgb[i] = byte(y + s * (r - y)) | byte(y + s * (g - y)) << 8 | byte(y + s * (b - y)) << 16;
    }
    for (int pair = 0; pair < 65536; ++pair)
        table.greyPairs[pair] = std::uint16_t(table.grey[pair & 0xFF] | table.grey[pair >> 8] << 8);
    return made;
}

} // namespace korvid2
