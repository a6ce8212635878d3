// Up to four simulated cameras behind the library's functions, and the test
// hooks that reach them.
#include "korvid2/Backend.h"
#include "korvid2/SimCamera.h"
#include "korvid2/SimClock.h"
#include "korvid2/SimLens.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace korvid2 {
namespace {

constexpr int maxCameras = 4;

class SimulatedBackend;

// KORVID2_SIMULATED_UNPLUGGED names the file that lists the unplugged cameras.
std::shared_ptr<SimPlugFile> plugFileFromEnvironment()
{
    const char* path = std::getenv("KORVID2_SIMULATED_UNPLUGGED");
    if (!path || !*path)
        return nullptr;
    return std::make_shared<SimPlugFile>(path);
}

// The simulations alive, oldest first. The test hooks serve the newest: a
// replacement is made before the backend it replaces goes, and a backend
// made on the side hands the hooks back when it goes. Never destroyed, as
// the library's backend may outlive this file's statics at exit.
struct Registry
{
    std::mutex mutex;
    std::vector<SimulatedBackend*> live;
};

// Each pulse is a moment of its own, even when the manual clock stands still.
unsigned long long nextPulseMoment()
{
    static std::mutex pulseMutex;
    static unsigned long long lastPulse = 0;
    std::lock_guard<std::mutex> pulseLock(pulseMutex);
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         SimClock::now().time_since_epoch()).count();
    lastPulse = std::max(lastPulse + 1, static_cast<unsigned long long>(now));
    return lastPulse;
}

Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

class SimulatedBackend : public Backend
{
public:
    SimulatedBackend(int count, korvid2test::SimulatedLayout layout, korvid2test::SimulatedBoard board)
    {
        const std::shared_ptr<SimPlugFile> plugs = plugFileFromEnvironment();
        for (int i = 0; i < std::clamp(count, 0, maxCameras); ++i)
            cameras.push_back(std::make_unique<SimCamera>(i, layout, plugs, board));
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.live.push_back(this);
    }

    ~SimulatedBackend() override
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.live.erase(std::remove(r.live.begin(), r.live.end(), this), r.live.end());
    }

    int count() override { return int(cameras.size()); }
    std::string name() const override { return "simulated"; }
    SimCamera* camera(int dev) override { return dev >= 0 && dev < int(cameras.size()) ? cameras[dev].get() : nullptr; }

    void pulseLine(unsigned long long microseconds)
    {
        for (const auto& camera : cameras)
            camera->pulseLine(microseconds);
    }

    // One pulse to every camera; its moment.
    unsigned long long pulse()
    {
        const unsigned long long moment = nextPulseMoment();
        pulseLine(moment);
        return moment;
    }

    int pulseLine() override
    {
        pulse();
        return KORVID2_OK;
    }

private:
    std::vector<std::unique_ptr<SimCamera>> cameras;
};

korvid2test::SimulatedLayout layoutFromEnvironment()
{
    const char* text = std::getenv("KORVID2_SIMULATED_LAYOUT");
    std::string name = text ? text : "";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == "grid" ? korvid2test::SimulatedLayout::Grid : korvid2test::SimulatedLayout::Row;
}

korvid2test::SimulatedBoard boardFromEnvironment()
{
    const char* text = std::getenv("KORVID2_SIMULATED_BOARD");
    std::string name = text ? text : "";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == "plain" ? korvid2test::SimulatedBoard::Plain : korvid2test::SimulatedBoard::Identity;
}

// Runs `call` on camera `dev` of the newest simulation, if there is one.
template <typename Call>
bool withActiveCamera(int dev, Call call)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    SimCamera* camera = r.live.empty() ? nullptr : r.live.back()->camera(dev);
    if (!camera)
        return false;
    call(*camera);
    return true;
}

} // namespace

std::unique_ptr<Backend> makeSimulatedBackend(int count)
{
    return std::make_unique<SimulatedBackend>(count, layoutFromEnvironment(), boardFromEnvironment());
}

} // namespace korvid2

namespace korvid2test {

void useSimulatedCameras(int count, SimulatedLayout layout, SimulatedBoard board)
{
    korvid2::installBackend(std::make_unique<korvid2::SimulatedBackend>(count, layout, board));
}

IdentityBoard simulatedIdentityBoard() { return korvid2::SimBoard::identity(); }

void setSimulatedFrameRate(double fps) { korvid2::SimCamera::setFrameRate(fps); }

bool setSimulatedLens(double k1, double k2)
{
    korvid2::SimLens lens;
    lens.k1 = k1;
    lens.k2 = k2;
    return korvid2::SimLens::setCurrent(lens);
}

bool simulatedLens(int dev, std::array<double, 9>& cameraMatrix, std::array<double, 5>& coefficients)
{
    return korvid2::withActiveCamera(
        dev, [&](korvid2::SimCamera& camera) { camera.lens(cameraMatrix, coefficients); });
}

void keepBuffersBetweenQueries(bool on) { korvid2::setBuffersKeptBetweenQueries(on); }

void setManualClock(bool on) { korvid2::SimClock::setManual(on); }

void advanceClock(int ms) { korvid2::SimClock::advance(std::chrono::milliseconds(ms)); }

CalibrationRegion calibrationRegion(int dev)
{
    CalibrationRegion region{};
    korvid2::withActiveCamera(dev, [&](korvid2::SimCamera& camera) { region = camera.calibrationRegion(); });
    return region;
}

bool gridPoint(int dev, int column, int row, double& x, double& y)
{
    bool seen = false;
    korvid2::withActiveCamera(dev, [&](korvid2::SimCamera& camera) { seen = camera.gridPoint(column, row, x, y); });
    return seen;
}

void setSimulatedLinkType(int dev, int type)
{
    korvid2::withActiveCamera(dev, [&](korvid2::SimCamera& camera) { camera.setLinkType(type); });
}

void failQueries(int dev, int count)
{
    korvid2::withActiveCamera(dev, [&](korvid2::SimCamera& camera) { camera.failQueries(count); });
}

void timeOutQueries(int dev, int count)
{
    korvid2::withActiveCamera(dev, [&](korvid2::SimCamera& camera) { camera.timeOutQueries(count); });
}

void missLinePulses(int dev, int count)
{
    korvid2::withActiveCamera(dev, [&](korvid2::SimCamera& camera) { camera.missLinePulses(count); });
}

unsigned long long fireSimulatedLine()
{
    korvid2::Registry& r = korvid2::registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.live.empty() ? korvid2::nextPulseMoment() : r.live.back()->pulse();
}

} // namespace korvid2test
