// One GenICam camera reached through Aravis. Opened by open(); it streams
// from the first frame query or trigger until close() or a resolution change.
// Safe for concurrent use: a frame query waits for its frame without holding
// the lock that parameter calls take.
#pragma once

#include "korvid2/Camera.h"

#include <memory>
#include <string>

namespace korvid2 {

class AravisCamera : public Camera
{
public:
    // A camera that Aravis enumerated, opened by its device id.
    AravisCamera(std::string deviceId, std::string serial);
    // Aravis's in-process fake camera with its own serial number, made when opened.
    static std::unique_ptr<AravisCamera> fake(std::string serial);
    ~AravisCamera() override;

    AravisCamera(const AravisCamera&) = delete;
    AravisCamera& operator=(const AravisCamera&) = delete;

    int open() override;
    int close() override;
    int serialNumber(std::string& serial) override;

    int imageSize(int& width, int& height) override;
    int queryImage(unsigned char* buffer, int& size, int format) override;
    int triggerShot() override;
    int triggerSources(std::vector<std::string>& names) override;
    int triggerSource(std::string& name) override;
    int setTriggerSource(const std::string& name) override;
    int frameTrigger(unsigned long long& microseconds) override;

    int resolutionCount(int& count) override;
    int resolution(int index, int& width, int& height) override;
    int setResolution(int index, int& width, int& height) override;

    int setInt(IntParam param, int value) override;
    int getInt(IntParam param, int& value) override;
    int setReal(RealParam param, double value) override;
    int getReal(RealParam param, double& value) override;
    int setFlag(FlagParam param, bool value) override;
    int getFlag(FlagParam param, bool& value) override;

    int loadParameters(int set) override;
    int saveParameters(int set) override;
    int linkType(int& type) override;
    // The payload as the stream would carry it in `format`, with the buffers queued.
    int streamBuffers(int format, int& size, int& count) override;
    int features(std::vector<FeatureInfo>& list) override;
    int featureValue(const std::string& name, std::string& value) override;
    int setFeatureValue(const std::string& name, const std::string& value, std::string& message) override;

    // Any numeric GenICam feature (tests and benchmarks: frame rate, size).
    int setNumericFeature(const std::string& feature, double value);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace korvid2
