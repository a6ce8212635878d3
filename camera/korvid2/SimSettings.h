// The sensor parameters of one simulated camera: their ranges, the automatic
// exposure and gain, and the tone curve they give the picture.
#pragma once

#include "korvid2/Backend.h"

#include <array>
#include <cstdint>
#include <memory>

namespace korvid2 {

struct SimSettings
{
    static constexpr int maxGain = 255;
    static constexpr int maxAdvancedGain = 3;
    static constexpr int minExposure = 1;
    static constexpr int maxExposure = 80000; // microseconds
    static constexpr int maxLevel = 255;      // black level and AE target
    static constexpr int maxDelay = 10000;    // milliseconds

    // Gain and exposure are kept fractional so that the automatic modes can
    // approach their goal smoothly; they read back rounded.
    double gain = 16;
    int advancedGain = 0;
    double exposure = 1000;
    int blackLevel = 0;
    int aeTarget = 120;
    int delay = 0;
    int antiFlicker = 0;
    int linkShare = 0; // percent; 0 no limit
    double gamma = 1.0;
    double contrast = 1.0;
    double saturation = 1.0;
    bool autoExposure = false;
    bool autoGain = false;
    bool mirrorX = false;
    bool mirrorY = false;
    bool highspeed = false;

    // KORVID2_OK, or KORVID2_ERR_ARGUMENT (value out of range, or a parameter
    // these settings do not hold) leaving the settings unchanged.
    int set(IntParam param, int value);
    int get(IntParam param, int& value) const;
    int set(RealParam param, double value);
    int get(RealParam param, double& value) const;
    int set(FlagParam param, bool value);
    int get(FlagParam param, bool& value) const;

    // How much brighter than the base picture the sensor makes the scene.
    double brightness() const;

    // Moves exposure (and gain) toward what the AE target asks of a scene
    // whose base picture has the given mean level, as `seconds` of
    // adjustment would; nothing when neither automatic mode is on.
    void approachAutoTarget(double meanLevel, double seconds);
};

// A picture's colour before the sensor, per channel 0 to 1.
struct BaseColour
{
    double r, g, b;
};

// Per palette index of the base picture: the grey level and the R, G, B
// bytes (packed R | G << 8 | B << 16) that the sensor delivers.
struct ToneTable
{
    std::array<std::uint8_t, 256> grey;
    std::array<std::uint32_t, 256> rgb;
    // Two grey pixels at once: index first | second << 8 gives their levels alike.
    std::array<std::uint16_t, 65536> greyPairs;
};

// `palette` gives the colour of each index of the base picture.
std::shared_ptr<const ToneTable> makeToneTable(const SimSettings& settings, const std::array<BaseColour, 256>& palette);

} // namespace korvid2
