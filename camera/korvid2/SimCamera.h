// One simulated camera: its parameters, stored parameter sets, frame pacing,
// trigger, fault injection and unplugging. Every call may come from any
// thread; a query waiting for its frame holds no lock, so other calls go on
// meanwhile.
#pragma once

#include "korvid2.h"
#include "korvid2/Camera.h"
#include "korvid2/SimBoard.h"
#include "korvid2/SimGeometry.h"
#include "korvid2/SimPicture.h"
#include "korvid2/SimPlugFile.h"
#include "korvid2/SimFeatures.h"
#include "korvid2/SimSettings.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korvid2 {

class SimCamera : public Camera
{
public:
    static constexpr int defaultTimeoutMs = 1500;
    static constexpr int maxTimeoutMs = 600000;
    static constexpr int parameterSets = 4;
    static constexpr int maxPendingTriggers = 16;
    static constexpr double defaultFrameRate = 25;

    // Unplugged while `plugFile` (if any) lists its serial number.
    SimCamera(int index, korvid2test::SimulatedLayout layout, std::shared_ptr<SimPlugFile> plugFile = nullptr,
              korvid2test::SimulatedBoard board = korvid2test::SimulatedBoard::Identity);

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
    int features(std::vector<FeatureInfo>& list) override;
    int featureValue(const std::string& name, std::string& value) override;
    int setFeatureValue(const std::string& name, const std::string& value, std::string& message) override;

    korvid2test::CalibrationRegion calibrationRegion();
    bool gridPoint(int column, int row, double& x, double& y);
    // The lens at the camera's current resolution, as OpenCV takes it.
    void lens(std::array<double, 9>& cameraMatrix, std::array<double, 5>& coefficients);
    void failQueries(int count);
    void timeOutQueries(int count);
    // The link the camera claims to be attached by (tests: "other" at first).
    void setLinkType(int type) { link = type; }
    // The camera's input line saw a pulse at host moment `microseconds`; in
    // snap mode with the line as its trigger source, a frame follows.
    void pulseLine(unsigned long long microseconds);
    // The next `count` pulses on the line go unseen.
    void missLinePulses(int count);
    static constexpr const char* softwareSource = "Software";
    static constexpr const char* lineSource = "Line0";

    // Frames per second of every simulated camera; at first from
    // KORVID2_SIMULATED_FPS, else the default.
    static void setFrameRate(double fps);
    static double frameRate();

private:
    using Clock = std::chrono::steady_clock;

    std::atomic<int> link{KORVID2_LINK_OTHER};

    struct FrameJob
    {
        std::shared_ptr<const TonedPicture> toned;
        std::uint64_t frameNumber;
    };

    bool isUnplugged();
    // OK for an open camera that is still connected; an unplugged one is lost from then on.
    int connection();
    int requiredBytes(int format) const;
    int waitForFrame(std::unique_lock<std::mutex>& lock, unsigned session);
    // Takes the frame due now, if any: a pending trigger in snap mode, the beat in free run.
    bool takeDueFrame(Clock::time_point now);
    void scheduleNextFrame(Clock::time_point delivered);
    // With the lock held: a frame for the trigger at that moment falls due.
    void queueTrigger(unsigned long long microseconds);
    Clock::duration frameInterval() const;
    void advanceAutoTarget();
    std::shared_ptr<const BasePicture> currentBasePicture();
    std::shared_ptr<const ToneTable> currentTone();
    std::shared_ptr<const TonedPicture> currentToned(int format);
    // With the lock held: what the last frame left in `buffer`, taken out.
    LeftInBuffer takeLeftIn(const unsigned char* buffer);
    void keepLeftIn(LeftInBuffer left);

    const int index;
    const korvid2test::SimulatedLayout layout;
    const std::string serial;
    const SimGeometry geometry;
    const std::shared_ptr<const SimBoard> board;
    const std::array<BaseColour, 256> palette;
    SimFeatures featureTree{serial};
    const std::shared_ptr<SimPlugFile> plugs;

    std::mutex mutex;
    std::condition_variable changed;
    bool isOpen = false;
    bool lost = false;
    unsigned session = 0; // changes at every open and close, so a waiting query notices either
    SimSettings settings;
    std::array<std::optional<SimSettings>, parameterSets> storedSets;
    int resolutionIndex = 0;
    int timeoutMs = defaultTimeoutMs;
    int snapMode = 1;
    // The moments of the triggers whose frames are still due, oldest first.
    std::deque<unsigned long long> pendingTriggers;
    std::string source = softwareSource;
    int activation = KORVID2_TRIGGER_RISING;
    int pulsesToMiss = 0;
    unsigned long long lastFrameTrigger = 0;
    int failuresDue = 0;
    int timeOutsDue = 0;
    std::uint64_t framesDelivered = 0;
    Clock::time_point nextFrameDue;
    Clock::time_point lastAutoUpdate;
    std::shared_ptr<const BasePicture> base;
    std::shared_ptr<const ToneTable> tone;
    std::array<std::shared_ptr<const TonedPicture>, 2> toned; // grey, colour
    std::array<double, 5> toneKey{}; // what the tone table was made for
    // While callers keep their buffers: what the last frames left in them, a
    // frame pool's worth; none holds a toned picture other than the current ones.
    std::vector<LeftInBuffer> leftInBuffers;
};

} // namespace korvid2
