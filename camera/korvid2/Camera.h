// What one device must provide behind the C functions of korvid2.h. Every
// call may come from several threads at once; each camera guards itself.
#pragma once

#include <string>
#include <vector>

namespace korvid2 {

enum class IntParam { Gain, AdvancedGain, Exposure, BlackLevel, AETarget, Delay, Timeout, AntiFlicker, SnapMode, LinkShare,
                      TriggerActivation };
enum class RealParam { Gamma, Contrast, Saturation };
enum class FlagParam { AutoExposure, AutoGain, MirrorX, MirrorY, Highspeed };

// One node of the device's feature tree, in the terms of Korvid2Feature.
struct FeatureInfo
{
    std::string name;
    std::string unit;
    int type = 0;
    int access = 0;
    int depth = 0;
    bool hasRange = false;
    double minimum = 0;
    double maximum = 0;
};

class Camera
{
public:
    virtual ~Camera() = default;

    virtual int open() = 0;
    virtual int close() = 0;
    virtual int serialNumber(std::string& serial) = 0;

    virtual int imageSize(int& width, int& height) = 0;
    // Fills one frame in `format` (rows padded to 4 bytes); `size` is the
    // buffer's size on entry and the bytes written on success.
    virtual int queryImage(unsigned char* buffer, int& size, int format) = 0;
    virtual int triggerShot() = 0;
    // The trigger of snap mode: what starts a frame ("Software", "Line0", ...).
    virtual int triggerSources(std::vector<std::string>& names) = 0;
    virtual int triggerSource(std::string& name) = 0;
    virtual int setTriggerSource(const std::string& name) = 0;
    // Host monotonic microseconds of the trigger that the frame last queried
    // answered; 0 when no trigger started it.
    virtual int frameTrigger(unsigned long long& microseconds) = 0;

    virtual int resolutionCount(int& count) = 0;
    virtual int resolution(int index, int& width, int& height) = 0;
    virtual int setResolution(int index, int& width, int& height) = 0;

    virtual int setInt(IntParam param, int value) = 0;
    virtual int getInt(IntParam param, int& value) = 0;
    virtual int setReal(RealParam param, double value) = 0;
    virtual int getReal(RealParam param, double& value) = 0;
    virtual int setFlag(FlagParam param, bool value) = 0;
    virtual int getFlag(FlagParam param, bool& value) = 0;

    virtual int loadParameters(int set) = 0;
    virtual int saveParameters(int set) = 0;

    // How the device is attached (KORVID2_LINK_*); a camera that does not say is "other".
    virtual int linkType(int& type);
    // One stream buffer's bytes in `format` and how many are queued at once;
    // by default one buffer of a frame's size.
    virtual int streamBuffers(int format, int& size, int& count);

    // The feature tree in its order; by default there is none.
    virtual int features(std::vector<FeatureInfo>& list);
    // A feature's value as text; by default no feature is known.
    virtual int featureValue(const std::string& name, std::string& value);
    // `message` says why a value was refused.
    virtual int setFeatureValue(const std::string& name, const std::string& value, std::string& message);
};

} // namespace korvid2
