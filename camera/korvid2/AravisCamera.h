// One GenICam camera reached through Aravis. Opened by open(); it streams
// from the first frame query or trigger until close() or a resolution change.
// Safe for concurrent use: a frame query waits for its frame without holding
// the lock that parameter calls take.
#pragma once

#include "korvid2/Backend.h"

#include <memory>
#include <string>

namespace korvid2 {

class AravisCamera
{
public:
    // A camera that Aravis enumerated, opened by its device id.
    AravisCamera(std::string deviceId, std::string serial);
    // Aravis's in-process fake camera with its own serial number, made when opened.
    static std::unique_ptr<AravisCamera> fake(std::string serial);
    ~AravisCamera();

    AravisCamera(const AravisCamera&) = delete;
    AravisCamera& operator=(const AravisCamera&) = delete;

    const std::string& serialNumber() const;

    int open();
    int close();

    int imageSize(int& width, int& height) const;
    int queryImage(unsigned char* buffer, int& size, int format);
    int triggerShot();

    int resolutionCount(int& count) const;
    int resolution(int index, int& width, int& height) const;
    int setResolution(int index, int& width, int& height);

    int setInt(IntParam param, int value);
    int getInt(IntParam param, int& value);
    int setReal(RealParam param, double value);
    int getReal(RealParam param, double& value);
    int setFlag(FlagParam param, bool value);
    int getFlag(FlagParam param, bool& value);

    int loadParameters(int set);
    int saveParameters(int set);

    // Any numeric GenICam feature (tests and benchmarks: frame rate, size).
    int setNumericFeature(const std::string& feature, double value);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace korvid2
