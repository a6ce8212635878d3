#include "korvid2/AravisFeatures.h"

#include "korvid2.h"
#include "korvid2/AravisError.h"

#include <arv.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace korvid2 {
namespace aravisfeatures {
namespace {

constexpr int gainSteps = 255;
constexpr double decibelsPerDoubling = 6.0206;
constexpr int maxAdvancedGain = 3;
constexpr int neutralAETarget = 128;

int statusOf(CallError& error) { return error.failed() ? KORVID2_ERR_DEVICE : KORVID2_OK; }

bool hasFeature(ArvCamera* camera, const char* feature)
{
    CallError error;
    const bool available = arv_camera_is_feature_available(camera, feature, &error);
    return !error.failed() && available;
}

bool hasEnumEntry(ArvCamera* camera, const char* feature, const char* entry)
{
    if (!hasFeature(camera, feature))
        return false;
    CallError error;
    guint count = 0;
    const char** entries = arv_camera_dup_available_enumerations_as_strings(camera, feature, &count, &error);
    bool found = false;
    for (guint i = 0; entries && i < count; ++i)
        found = found || std::string(entries[i]) == entry;
    g_free(entries);
    return !error.failed() && found;
}

bool isFloatFeature(ArvCamera* camera, const char* feature)
{
    ArvGcNode* node = arv_device_get_feature(arv_camera_get_device(camera), feature);
    return node && ARV_IS_GC_FLOAT(node);
}

int readNumber(ArvCamera* camera, const char* feature, double& value)
{
    CallError error;
    value = isFloatFeature(camera, feature) ? arv_camera_get_float(camera, feature, &error)
                                            : static_cast<double>(arv_camera_get_integer(camera, feature, &error));
    return statusOf(error);
}

// The first of `candidates` the camera has, or null.
const char* firstFeature(ArvCamera* camera, std::initializer_list<const char*> candidates)
{
    for (const char* feature : candidates)
        if (hasFeature(camera, feature))
            return feature;
    return nullptr;
}

// Points the shared Gain feature at the analogue or the digital stage where
// the camera has a selector; false when the asked stage does not exist.
bool selectGainStage(ArvCamera* camera, bool digital)
{
    if (!hasFeature(camera, "GainSelector"))
        return !digital;
    const char* stage = digital ? "DigitalAll" : hasEnumEntry(camera, "GainSelector", "All") ? "All" : "AnalogAll";
    if (!hasEnumEntry(camera, "GainSelector", stage))
        return false;
    CallError error;
    arv_camera_set_string(camera, "GainSelector", stage, &error);
    return !error.failed();
}

bool gainBounds(ArvCamera* camera, double& low, double& high)
{
    CallError error;
    arv_camera_get_gain_bounds(camera, &low, &high, &error);
    return !error.failed() && high > low;
}

int readGain(ArvCamera* camera, int& value)
{
    double low = 0, high = 0;
    if (!arv_camera_is_gain_available(camera, nullptr) || !selectGainStage(camera, false) || !gainBounds(camera, low, high)) {
        value = 0;
        return KORVID2_OK;
    }
    CallError error;
    const double gain = arv_camera_get_gain(camera, &error);
    value = static_cast<int>(std::lround((gain - low) / (high - low) * gainSteps));
    return statusOf(error);
}

int writeGain(ArvCamera* camera, int value)
{
    double low = 0, high = 0;
    if (!arv_camera_is_gain_available(camera, nullptr) || !selectGainStage(camera, false) || !gainBounds(camera, low, high))
        return KORVID2_OK;
    const double fraction = std::clamp(value, 0, gainSteps) / double(gainSteps);
    CallError error;
    arv_camera_set_gain(camera, low + fraction * (high - low), &error);
    return statusOf(error);
}

int readAdvancedGain(ArvCamera* camera, int& value)
{
    value = 0;
    if (!selectGainStage(camera, true))
        return KORVID2_OK;
    CallError error;
    const double decibels = arv_camera_get_gain(camera, &error);
    selectGainStage(camera, false);
    value = std::clamp(static_cast<int>(std::lround(decibels / decibelsPerDoubling)), 0, maxAdvancedGain);
    return statusOf(error);
}

int writeAdvancedGain(ArvCamera* camera, int value)
{
    if (!selectGainStage(camera, true))
        return KORVID2_OK;
    double low = 0, high = 0;
    int status = KORVID2_OK;
    if (gainBounds(camera, low, high)) {
        CallError error;
        arv_camera_set_gain(camera, std::clamp(std::clamp(value, 0, maxAdvancedGain) * decibelsPerDoubling, low, high), &error);
        status = statusOf(error);
    }
    selectGainStage(camera, false);
    return status;
}

int readExposure(ArvCamera* camera, int& value)
{
    value = 0;
    if (!arv_camera_is_exposure_time_available(camera, nullptr))
        return KORVID2_OK;
    CallError error;
    value = static_cast<int>(std::lround(arv_camera_get_exposure_time(camera, &error)));
    return statusOf(error);
}

int writeExposure(ArvCamera* camera, int microseconds)
{
    if (!arv_camera_is_exposure_time_available(camera, nullptr))
        return KORVID2_OK;
    double low = 0, high = 0;
    CallError error;
    arv_camera_get_exposure_time_bounds(camera, &low, &high, &error);
    if (error.failed())
        return KORVID2_ERR_DEVICE;
    arv_camera_set_exposure_time(camera, std::clamp(double(microseconds), low, high), &error);
    return statusOf(error);
}

// AE target candidates: grey levels as they are, or a brightness fraction.
const char* aeTargetLevelFeature(ArvCamera* camera) { return firstFeature(camera, {"AutoTargetValue", "ExpectedGrayValue"}); }
bool hasAeTargetBrightness(ArvCamera* camera) { return hasFeature(camera, "AutoTargetBrightness"); }

int readAETarget(ArvCamera* camera, int& value)
{
    value = neutralAETarget;
    double number = 0;
    if (const char* feature = aeTargetLevelFeature(camera)) {
        const int status = readNumber(camera, feature, number);
        value = static_cast<int>(std::lround(number));
        return status;
    }
    if (hasAeTargetBrightness(camera)) {
        const int status = readNumber(camera, "AutoTargetBrightness", number);
        value = static_cast<int>(std::lround(number * 255));
        return status;
    }
    return KORVID2_OK;
}

int writeAETarget(ArvCamera* camera, int value)
{
    const int level = std::clamp(value, 0, 255);
    if (const char* feature = aeTargetLevelFeature(camera))
        return writeNumber(camera, feature, level);
    if (hasAeTargetBrightness(camera))
        return writeNumber(camera, "AutoTargetBrightness", level / 255.0);
    return KORVID2_OK;
}

// A numeric feature read as an int, or `neutral` when the camera lacks all candidates.
int readPlain(ArvCamera* camera, std::initializer_list<const char*> candidates, int neutral, int& value)
{
    value = neutral;
    const char* feature = firstFeature(camera, candidates);
    if (!feature)
        return KORVID2_OK;
    double number = 0;
    const int status = readNumber(camera, feature, number);
    value = static_cast<int>(std::lround(number));
    return status;
}

int writePlain(ArvCamera* camera, std::initializer_list<const char*> candidates, double value)
{
    const char* feature = firstFeature(camera, candidates);
    return feature ? writeNumber(camera, feature, value) : KORVID2_OK;
}

bool selectAllBlackLevels(ArvCamera* camera)
{
    if (!hasEnumEntry(camera, "BlackLevelSelector", "All"))
        return true;
    CallError error;
    arv_camera_set_string(camera, "BlackLevelSelector", "All", &error);
    return !error.failed();
}

} // namespace

int readSnapMode(ArvCamera* camera, const std::string& source, int& mode)
{
    mode = 1;
    if (!hasFeature(camera, "TriggerMode"))
        return KORVID2_OK;
    CallError error;
    const char* trigger = arv_camera_get_string(camera, "TriggerMode", &error);
    const char* current = hasFeature(camera, "TriggerSource") ? arv_camera_get_string(camera, "TriggerSource", &error)
                                                               : source.c_str();
    if (error.failed())
        return KORVID2_ERR_DEVICE;
    mode = trigger && current && std::string(trigger) == "On" && current == source ? 2 : 1;
    return KORVID2_OK;
}

int writeSnapMode(ArvCamera* camera, int mode, const std::string& source)
{
    if (mode != 1 && mode != 2)
        return KORVID2_ERR_ARGUMENT;
    if (!hasFeature(camera, "TriggerMode"))
        return KORVID2_OK;
    CallError error;
    if (hasEnumEntry(camera, "TriggerSelector", "FrameStart"))
        arv_camera_set_string(camera, "TriggerSelector", "FrameStart", &error);
    if (mode == 2 && hasFeature(camera, "TriggerSource"))
        arv_camera_set_string(camera, "TriggerSource", source.c_str(), &error);
    if (!error.failed())
        arv_camera_set_string(camera, "TriggerMode", mode == 2 ? "On" : "Off", &error);
    return statusOf(error);
}

int triggerSources(ArvCamera* camera, std::vector<std::string>& names)
{
    names.clear();
    if (!hasFeature(camera, "TriggerSource")) {
        names.push_back(softwareTriggerSource);
        return KORVID2_OK;
    }
    CallError error;
    guint count = 0;
    const char** entries = arv_camera_dup_available_enumerations_as_strings(camera, "TriggerSource", &count, &error);
    for (guint i = 0; entries && i < count; ++i)
        names.emplace_back(entries[i]);
    g_free(entries);
    return statusOf(error);
}

namespace {

int readActivation(ArvCamera* camera, int& value)
{
    value = KORVID2_TRIGGER_RISING;
    if (!hasFeature(camera, "TriggerActivation"))
        return KORVID2_OK;
    CallError error;
    const char* activation = arv_camera_get_string(camera, "TriggerActivation", &error);
    if (error.failed())
        return KORVID2_ERR_DEVICE;
    if (activation && std::string(activation) == "FallingEdge")
        value = KORVID2_TRIGGER_FALLING;
    return KORVID2_OK;
}

int writeActivation(ArvCamera* camera, int value)
{
    if (value != KORVID2_TRIGGER_RISING && value != KORVID2_TRIGGER_FALLING)
        return KORVID2_ERR_ARGUMENT;
    const char* edge = value == KORVID2_TRIGGER_FALLING ? "FallingEdge" : "RisingEdge";
    if (!hasEnumEntry(camera, "TriggerActivation", edge))
        return KORVID2_OK;
    CallError error;
    arv_camera_set_string(camera, "TriggerActivation", edge, &error);
    return statusOf(error);
}

int readAuto(ArvCamera* camera, bool exposure, bool& on)
{
    on = false;
    if (!(exposure ? arv_camera_is_exposure_auto_available(camera, nullptr) : arv_camera_is_gain_auto_available(camera, nullptr)))
        return KORVID2_OK;
    CallError error;
    const ArvAuto mode = exposure ? arv_camera_get_exposure_time_auto(camera, &error) : arv_camera_get_gain_auto(camera, &error);
    on = mode != ARV_AUTO_OFF;
    return statusOf(error);
}

int writeAuto(ArvCamera* camera, bool exposure, bool on)
{
    if (!(exposure ? arv_camera_is_exposure_auto_available(camera, nullptr) : arv_camera_is_gain_auto_available(camera, nullptr)))
        return KORVID2_OK;
    const ArvAuto mode = on ? ARV_AUTO_CONTINUOUS : ARV_AUTO_OFF;
    CallError error;
    if (exposure)
        arv_camera_set_exposure_time_auto(camera, mode, &error);
    else
        arv_camera_set_gain_auto(camera, mode, &error);
    return statusOf(error);
}

int readBoolean(ArvCamera* camera, const char* feature, bool& on)
{
    on = false;
    if (!hasFeature(camera, feature))
        return KORVID2_OK;
    CallError error;
    on = arv_camera_get_boolean(camera, feature, &error);
    return statusOf(error);
}

int writeBoolean(ArvCamera* camera, const char* feature, bool on)
{
    if (!hasFeature(camera, feature))
        return KORVID2_OK;
    CallError error;
    arv_camera_set_boolean(camera, feature, on, &error);
    return statusOf(error);
}

// High speed lifts the camera's link throughput limit.
int readHighspeed(ArvCamera* camera, bool& on)
{
    on = false;
    if (!hasFeature(camera, "DeviceLinkThroughputLimitMode"))
        return KORVID2_OK;
    CallError error;
    const char* mode = arv_camera_get_string(camera, "DeviceLinkThroughputLimitMode", &error);
    on = mode && std::string(mode) == "Off";
    return statusOf(error);
}

int writeHighspeed(ArvCamera* camera, bool on)
{
    if (!hasFeature(camera, "DeviceLinkThroughputLimitMode"))
        return KORVID2_OK;
    CallError error;
    arv_camera_set_string(camera, "DeviceLinkThroughputLimitMode", on ? "Off" : "On", &error);
    return statusOf(error);
}

// A GigE link carries this many bits a second unless the camera says
// otherwise (GevLinkSpeed, in megabits).
double gigeLinkBitsPerSecond(ArvCamera* camera)
{
    double megabits = 1000;
    if (hasFeature(camera, "GevLinkSpeed")) {
        double read = 0;
        if (readNumber(camera, "GevLinkSpeed", read) == KORVID2_OK && read > 0)
            megabits = read;
    }
    return megabits * 1e6;
}

// Nanoseconds one packet takes on the GigE link at its full speed.
double gigePacketNs(ArvCamera* camera)
{
    CallError error;
    const guint packetBytes = arv_camera_gv_get_packet_size(camera, &error);
    if (error.failed() || packetBytes == 0)
        return 0;
    return packetBytes * 8.0 / gigeLinkBitsPerSecond(camera) * 1e9;
}

// USB3: the throughput limit as a share of what the camera allows at most;
// GigE: a pause after each packet so that packets fill the share of the
// link's time (a share s leaves (100 / s - 1) packet times between packets).
int readLinkShare(ArvCamera* camera, int& percent)
{
    percent = 0;
    CallError error;
    if (arv_camera_is_uv_device(camera)) {
        if (!arv_camera_uv_is_bandwidth_control_available(camera, &error) || error.failed())
            return KORVID2_OK;
        bool unlimited = false;
        if (readHighspeed(camera, unlimited) == KORVID2_OK && unlimited)
            return KORVID2_OK;
        guint low = 0, high = 0;
        arv_camera_uv_get_bandwidth_bounds(camera, &low, &high, &error);
        const guint limit = arv_camera_uv_get_bandwidth(camera, &error);
        if (error.failed() || high == 0)
            return KORVID2_ERR_DEVICE;
        percent = std::clamp(int(std::lround(100.0 * limit / high)), 1, 100);
        return KORVID2_OK;
    }
    if (arv_camera_is_gv_device(camera) && hasFeature(camera, "GevSCPD")) {
        const double packetNs = gigePacketNs(camera);
        const gint64 delayNs = arv_camera_gv_get_packet_delay(camera, &error);
        if (error.failed() || packetNs <= 0)
            return KORVID2_ERR_DEVICE;
        percent = delayNs <= 0 ? 0 : std::clamp(int(std::lround(100.0 * packetNs / (packetNs + delayNs))), 1, 100);
    }
    return KORVID2_OK;
}

int writeLinkShare(ArvCamera* camera, int percent)
{
    CallError error;
    if (arv_camera_is_uv_device(camera)) {
        if (!arv_camera_uv_is_bandwidth_control_available(camera, &error) || error.failed())
            return KORVID2_OK;
        if (percent == 0)
            return writeHighspeed(camera, true);
        guint low = 0, high = 0;
        arv_camera_uv_get_bandwidth_bounds(camera, &low, &high, &error);
        if (error.failed())
            return KORVID2_ERR_DEVICE;
        const guint limit = std::clamp(guint(std::llround(double(high) * percent / 100)), low, high);
        arv_camera_uv_set_bandwidth(camera, limit, &error);
        return statusOf(error);
    }
    if (arv_camera_is_gv_device(camera) && hasFeature(camera, "GevSCPD")) {
        const double packetNs = gigePacketNs(camera);
        if (packetNs <= 0)
            return KORVID2_ERR_DEVICE;
        const double delayNs = percent == 0 ? 0 : packetNs * (100.0 / percent - 1);
        arv_camera_gv_set_packet_delay(camera, gint64(std::llround(delayNs)), &error);
        return statusOf(error);
    }
    return KORVID2_OK;
}

const char* realFeature(RealParam param)
{
    switch (param) {
    case RealParam::Gamma: return "Gamma";
    case RealParam::Contrast: return "Contrast";
    case RealParam::Saturation: return "Saturation";
    }
    return nullptr;
}

int runUserSetCommand(ArvCamera* camera, int set, const char* command)
{
    if (set < 0)
        return KORVID2_ERR_ARGUMENT;
    if (!hasFeature(camera, "UserSetSelector") || !hasFeature(camera, command))
        return KORVID2_OK;
    const std::string name = "UserSet" + std::to_string(set + 1);
    if (!hasEnumEntry(camera, "UserSetSelector", name.c_str()))
        return KORVID2_ERR_ARGUMENT;
    CallError error;
    arv_camera_set_string(camera, "UserSetSelector", name.c_str(), &error);
    if (!error.failed())
        arv_camera_execute_command(camera, command, &error);
    return statusOf(error);
}

} // namespace

int writeNumber(ArvCamera* camera, const char* feature, double value)
{
    CallError error;
    if (isFloatFeature(camera, feature)) {
        double low = 0, high = 0;
        arv_camera_get_float_bounds(camera, feature, &low, &high, &error);
        if (error.failed())
            return KORVID2_ERR_DEVICE;
        arv_camera_set_float(camera, feature, std::clamp(value, low, high), &error);
    } else {
        gint64 low = 0, high = 0;
        arv_camera_get_integer_bounds(camera, feature, &low, &high, &error);
        if (error.failed())
            return KORVID2_ERR_DEVICE;
        const double clamped = std::clamp(value, double(low), double(high));
        arv_camera_set_integer(camera, feature, static_cast<gint64>(std::llround(clamped)), &error);
    }
    return statusOf(error);
}

int readInt(ArvCamera* camera, IntParam param, int& value)
{
    switch (param) {
    case IntParam::Gain: return readGain(camera, value);
    case IntParam::AdvancedGain: return readAdvancedGain(camera, value);
    case IntParam::Exposure: return readExposure(camera, value);
    case IntParam::BlackLevel:
        selectAllBlackLevels(camera);
        return readPlain(camera, {"BlackLevel", "BlackLevelRaw"}, 0, value);
    case IntParam::AETarget: return readAETarget(camera, value);
    case IntParam::Delay: return readPlain(camera, {"TriggerDelay", "TriggerDelayAbs"}, 0, value);
    case IntParam::SnapMode: return readSnapMode(camera, softwareTriggerSource, value);
    case IntParam::TriggerActivation: return readActivation(camera, value);
    case IntParam::AntiFlicker:
        value = 0;
        return KORVID2_OK;
    case IntParam::LinkShare: return readLinkShare(camera, value);
    case IntParam::Timeout: break;
    }
    return KORVID2_ERR_ARGUMENT;
}

int writeInt(ArvCamera* camera, IntParam param, int value)
{
    switch (param) {
    case IntParam::Gain: return writeGain(camera, value);
    case IntParam::AdvancedGain: return writeAdvancedGain(camera, value);
    case IntParam::Exposure: return writeExposure(camera, value);
    case IntParam::BlackLevel:
        if (!selectAllBlackLevels(camera))
            return KORVID2_ERR_DEVICE;
        return writePlain(camera, {"BlackLevel", "BlackLevelRaw"}, value);
    case IntParam::AETarget: return writeAETarget(camera, value);
    case IntParam::Delay: return writePlain(camera, {"TriggerDelay", "TriggerDelayAbs"}, std::max(value, 0));
    case IntParam::SnapMode: return writeSnapMode(camera, value, softwareTriggerSource);
    case IntParam::TriggerActivation: return writeActivation(camera, value);
    case IntParam::AntiFlicker: return value >= 0 && value <= 2 ? KORVID2_OK : KORVID2_ERR_ARGUMENT;
    case IntParam::LinkShare: return writeLinkShare(camera, value);
    case IntParam::Timeout: break;
    }
    return KORVID2_ERR_ARGUMENT;
}

int readReal(ArvCamera* camera, RealParam param, double& value)
{
    value = 1.0;
    const char* feature = realFeature(param);
    return hasFeature(camera, feature) ? readNumber(camera, feature, value) : KORVID2_OK;
}

int writeReal(ArvCamera* camera, RealParam param, double value)
{
    if (!std::isfinite(value))
        return KORVID2_ERR_ARGUMENT;
    const char* feature = realFeature(param);
    if (!hasFeature(camera, feature))
        return KORVID2_OK;
    if (param == RealParam::Gamma)
        writeBoolean(camera, "GammaEnable", true);
    return writeNumber(camera, feature, value);
}

int readFlag(ArvCamera* camera, FlagParam param, bool& value)
{
    switch (param) {
    case FlagParam::AutoExposure: return readAuto(camera, true, value);
    case FlagParam::AutoGain: return readAuto(camera, false, value);
    case FlagParam::MirrorX: return readBoolean(camera, "ReverseX", value);
    case FlagParam::MirrorY: return readBoolean(camera, "ReverseY", value);
    case FlagParam::Highspeed: return readHighspeed(camera, value);
    }
    return KORVID2_ERR_ARGUMENT;
}

int writeFlag(ArvCamera* camera, FlagParam param, bool value)
{
    switch (param) {
    case FlagParam::AutoExposure: return writeAuto(camera, true, value);
    case FlagParam::AutoGain: return writeAuto(camera, false, value);
    case FlagParam::MirrorX: return writeBoolean(camera, "ReverseX", value);
    case FlagParam::MirrorY: return writeBoolean(camera, "ReverseY", value);
    case FlagParam::Highspeed: return writeHighspeed(camera, value);
    }
    return KORVID2_ERR_ARGUMENT;
}

int loadUserSet(ArvCamera* camera, int set) { return runUserSetCommand(camera, set, "UserSetLoad"); }
int saveUserSet(ArvCamera* camera, int set) { return runUserSetCommand(camera, set, "UserSetSave"); }

} // namespace aravisfeatures
} // namespace korvid2
