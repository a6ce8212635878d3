#include "korvid2/SimCamera.h"

#include "korvid2.h"
#include "korvid2/SimClock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvid2 {
namespace {

struct Resolution
{
    int width, height;
};

constexpr Resolution resolutions[] = {{2560, 1440}, {1920, 1080}, {1280, 720}};
constexpr int resolutionTotal = int(sizeof resolutions / sizeof resolutions[0]);

// How often a waiting query looks whether its camera was unplugged.
constexpr std::chrono::milliseconds plugPoll{50};

// Pixels kept clear of the frame's edge and the overlays for a grid point to count as seen.
constexpr double visibleMargin = 4;

double initialFrameRate()
{
    if (const char* text = std::getenv("KORVID2_SIMULATED_FPS")) {
        char* end = nullptr;
        const double fps = std::strtod(text, &end);
        if (end != text && fps > 0)
            return fps;
    }
    return SimCamera::defaultFrameRate;
}

std::atomic<double>& frameRateSetting()
{
    static std::atomic<double> rate{initialFrameRate()};
    return rate;
}

unsigned long long microsecondsOf(SimClock::time_point moment)
{
    return static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::microseconds>(moment.time_since_epoch()).count());
}

std::string serialFor(int index)
{
    return "KS2560A000" + std::to_string(index + 1);
}

} // namespace

SimCamera::SimCamera(int index, korvid2test::SimulatedLayout layout, std::shared_ptr<SimPlugFile> plugFile,
                     korvid2test::SimulatedBoard boardKind)
    : index(index), layout(layout), serial(serialFor(index)), geometry(index, layout),
      board(SimBoard::shared(boardKind)), palette(simPalette(index)), plugs(std::move(plugFile))
{
}

bool SimCamera::isUnplugged() { return plugs && plugs->unplugged(serial); }

int SimCamera::connection()
{
    if (!isOpen)
        return KORVID2_ERR_NOT_OPEN;
    if (!lost && isUnplugged()) {
        // Like a camera whose cable was pulled: it stays lost until it is released and opened again.
        lost = true;
        std::fprintf(stderr, "korvid2: camera %s (simulated) lost\n", serial.c_str());
        changed.notify_all();
    }
    return lost ? KORVID2_ERR_DEVICE : KORVID2_OK;
}

void SimCamera::setFrameRate(double fps)
{
    if (fps > 0)
        frameRateSetting() = fps;
}

double SimCamera::frameRate() { return frameRateSetting(); }

int SimCamera::open()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (isOpen)
        return KORVID2_OK;
    if (isUnplugged())
        return KORVID2_ERR_DEVICE;
    isOpen = true;
    ++session;
    // Like a real camera, it starts from the parameter set stored first.
    settings = storedSets[0].value_or(SimSettings{});
    resolutionIndex = 0;
    timeoutMs = defaultTimeoutMs;
    snapMode = 1;
    pendingTriggers.clear();
    source = softwareSource;
    activation = KORVID2_TRIGGER_RISING;
    lastFrameTrigger = 0;
    framesDelivered = 0;
    nextFrameDue = lastAutoUpdate = SimClock::now();
    return KORVID2_OK;
}

int SimCamera::close()
{
    std::lock_guard<std::mutex> lock(mutex);
    // A lost camera is still released cleanly.
    if (!isOpen)
        return KORVID2_ERR_NOT_OPEN;
    isOpen = false;
    lost = false;
    ++session;
    // The base picture stays for the next opening; the toned ones are many times its size.
    tone.reset();
    toned = {};
    changed.notify_all();
    return KORVID2_OK;
}

int SimCamera::serialNumber(std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    text = serial;
    return KORVID2_OK;
}

int SimCamera::imageSize(int& width, int& height)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    width = resolutions[resolutionIndex].width;
    height = resolutions[resolutionIndex].height;
    return KORVID2_OK;
}

int SimCamera::requiredBytes(int format) const
{
    const Resolution& r = resolutions[resolutionIndex];
    return rowStride(r.width, format) * r.height;
}

int SimCamera::queryImage(unsigned char* buffer, int& size, int format)
{
    if (format != KORVID2_FORMAT_GREY8 && format != KORVID2_FORMAT_RGB24)
        return KORVID2_ERR_ARGUMENT;
    std::unique_lock<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    if (size < requiredBytes(format))
        return KORVID2_ERR_BUFFER;
    if (failuresDue > 0) {
        --failuresDue;
        return KORVID2_ERR_DEVICE;
    }
    if (const int status = waitForFrame(lock, session); status != KORVID2_OK)
        return status;
    // The resolution may have changed while the query waited.
    const int bytes = requiredBytes(format);
    if (size < bytes)
        return KORVID2_ERR_BUFFER;
    advanceAutoTarget();
    const FrameJob job{currentToned(format), ++framesDelivered};
    if (!buffersKeptBetweenQueries()) {
        leftInBuffers.clear();
        lock.unlock();
        composeFrame(job.toned, buffer, serial, job.frameNumber);
    } else {
        LeftInBuffer left = takeLeftIn(buffer);
        lock.unlock();
        composeFrame(job.toned, buffer, serial, job.frameNumber, &left);
        lock.lock();
        keepLeftIn(std::move(left));
    }
    size = bytes;
    return KORVID2_OK;
}

LeftInBuffer SimCamera::takeLeftIn(const unsigned char* buffer)
{
    const auto found = std::find_if(leftInBuffers.begin(), leftInBuffers.end(),
                                    [buffer](const LeftInBuffer& left) { return left.buffer == buffer; });
    if (found == leftInBuffers.end())
        return LeftInBuffer();
    LeftInBuffer left = std::move(*found);
    leftInBuffers.erase(found);
    return left;
}

void SimCamera::keepLeftIn(LeftInBuffer left)
{
    // More buffers than a pool holds: the one longest unused goes.
    constexpr std::size_t buffersRemembered = 8;
    const auto outdated = [this](const LeftInBuffer& kept) {
        return kept.toned != toned[0] && kept.toned != toned[1];
    };
    leftInBuffers.erase(std::remove_if(leftInBuffers.begin(), leftInBuffers.end(), outdated), leftInBuffers.end());
    if (outdated(left))
        return;
    if (leftInBuffers.size() >= buffersRemembered)
        leftInBuffers.erase(leftInBuffers.begin());
    leftInBuffers.push_back(std::move(left));
}

int SimCamera::waitForFrame(std::unique_lock<std::mutex>& lock, unsigned querySession)
{
    const Clock::time_point deadline = SimClock::now() + std::chrono::milliseconds(timeoutMs);
    const bool timeOutInjected = timeOutsDue > 0;
    if (timeOutInjected)
        --timeOutsDue;
    // The wait releases the lock, so the state is looked at afresh after every wake-up.
    for (;;) {
        if (session != querySession)
            return KORVID2_ERR_NOT_OPEN;
        if (const int status = connection())
            return status;
        const Clock::time_point now = SimClock::now();
        if (!timeOutInjected && takeDueFrame(now))
            return KORVID2_OK;
        if (now >= deadline)
            return KORVID2_ERR_TIMEOUT;
        const bool paced = !timeOutInjected && snapMode != 2;
        Clock::time_point wake = paced ? std::min(deadline, nextFrameDue) : deadline;
        if (plugs)
            wake = std::min(wake, SimClock::now() + plugPoll);
        SimClock::waitUntil(changed, lock, wake);
    }
}

bool SimCamera::takeDueFrame(Clock::time_point now)
{
    if (snapMode == 2) {
        if (pendingTriggers.empty())
            return false;
        lastFrameTrigger = pendingTriggers.front();
        pendingTriggers.pop_front();
        return true;
    }
    if (now < nextFrameDue)
        return false;
    scheduleNextFrame(now);
    lastFrameTrigger = 0;
    return true;
}

void SimCamera::scheduleNextFrame(Clock::time_point delivered)
{
    const Clock::duration interval = frameInterval();
    if (interval <= Clock::duration::zero()) {
        nextFrameDue = delivered;
        return;
    }
    // A consumer that fell behind gets the newest frame at once; the camera keeps its own beat.
    Clock::time_point next = nextFrameDue + interval;
    if (next <= delivered)
        next += ((delivered - next) / interval + 1) * interval;
    nextFrameDue = next;
}

SimCamera::Clock::duration SimCamera::frameInterval() const
{
    const double fps = frameRate() * (settings.highspeed ? 2 : 1);
    const double seconds = (std::isinf(fps) ? 0 : 1 / fps) + settings.delay / 1000.0;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

int SimCamera::triggerShot()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    // In free run, or listening to its line, the camera has no use for a software trigger.
    if (snapMode == 2 && source == softwareSource)
        queueTrigger(microsecondsOf(SimClock::now()));
    return KORVID2_OK;
}

void SimCamera::queueTrigger(unsigned long long microseconds)
{
    if (int(pendingTriggers.size()) >= maxPendingTriggers)
        pendingTriggers.pop_front();
    pendingTriggers.push_back(microseconds);
    changed.notify_all();
}

void SimCamera::pulseLine(unsigned long long microseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!isOpen || lost || snapMode != 2 || source != lineSource)
        return;
    if (pulsesToMiss > 0) {
        --pulsesToMiss;
        return;
    }
    queueTrigger(microseconds);
}

void SimCamera::missLinePulses(int count)
{
    std::lock_guard<std::mutex> lock(mutex);
    pulsesToMiss = std::max(0, count);
}

int SimCamera::triggerSources(std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    names = {softwareSource, lineSource};
    return KORVID2_OK;
}

int SimCamera::triggerSource(std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    name = source;
    return KORVID2_OK;
}

int SimCamera::setTriggerSource(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    if (name != softwareSource && name != lineSource)
        return KORVID2_ERR_ARGUMENT;
    if (name != source) {
        // Triggers of the old source do not start frames of the new one.
        source = name;
        pendingTriggers.clear();
    }
    return KORVID2_OK;
}

int SimCamera::frameTrigger(unsigned long long& microseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    microseconds = lastFrameTrigger;
    return KORVID2_OK;
}

int SimCamera::resolutionCount(int& count)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    count = resolutionTotal;
    return KORVID2_OK;
}

int SimCamera::resolution(int which, int& width, int& height)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    if (which < 0 || which >= resolutionTotal)
        return KORVID2_ERR_ARGUMENT;
    width = resolutions[which].width;
    height = resolutions[which].height;
    return KORVID2_OK;
}

int SimCamera::setResolution(int which, int& width, int& height)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    if (which < 0 || which >= resolutionTotal)
        return KORVID2_ERR_ARGUMENT;
    resolutionIndex = which;
    width = resolutions[which].width;
    height = resolutions[which].height;
    return KORVID2_OK;
}

int SimCamera::setInt(IntParam param, int value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    switch (param) {
    case IntParam::Timeout:
        if (value < 0 || value > maxTimeoutMs)
            return KORVID2_ERR_ARGUMENT;
        timeoutMs = value;
        return KORVID2_OK;
    case IntParam::SnapMode:
        if (value != 1 && value != 2)
            return KORVID2_ERR_ARGUMENT;
        if (value != snapMode) {
            snapMode = value;
            pendingTriggers.clear();
            changed.notify_all();
        }
        return KORVID2_OK;
    case IntParam::TriggerActivation:
        if (value != KORVID2_TRIGGER_RISING && value != KORVID2_TRIGGER_FALLING)
            return KORVID2_ERR_ARGUMENT;
        activation = value;
        return KORVID2_OK;
    default:
        advanceAutoTarget();
        return settings.set(param, value);
    }
}

int SimCamera::getInt(IntParam param, int& value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    switch (param) {
    case IntParam::Timeout:
        value = timeoutMs;
        return KORVID2_OK;
    case IntParam::SnapMode:
        value = snapMode;
        return KORVID2_OK;
    case IntParam::TriggerActivation:
        value = activation;
        return KORVID2_OK;
    default:
        advanceAutoTarget();
        return settings.get(param, value);
    }
}

int SimCamera::setReal(RealParam param, double value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    return settings.set(param, value);
}

int SimCamera::getReal(RealParam param, double& value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    return settings.get(param, value);
}

int SimCamera::setFlag(FlagParam param, bool value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    advanceAutoTarget();
    return settings.set(param, value);
}

int SimCamera::getFlag(FlagParam param, bool& value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    return settings.get(param, value);
}

int SimCamera::loadParameters(int set)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    if (set < 0 || set >= parameterSets)
        return KORVID2_ERR_ARGUMENT;
    settings = storedSets[set].value_or(SimSettings{});
    lastAutoUpdate = SimClock::now();
    return KORVID2_OK;
}

int SimCamera::saveParameters(int set)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (const int status = connection())
        return status;
    if (set < 0 || set >= parameterSets)
        return KORVID2_ERR_ARGUMENT;
    advanceAutoTarget();
    storedSets[set] = settings;
    return KORVID2_OK;
}

void SimCamera::advanceAutoTarget()
{
    const Clock::time_point now = SimClock::now();
    const double seconds = std::chrono::duration<double>(now - lastAutoUpdate).count();
    lastAutoUpdate = now;
    if (settings.autoExposure || settings.autoGain)
        settings.approachAutoTarget(currentBasePicture()->meanLevel, seconds);
}

std::shared_ptr<const BasePicture> SimCamera::currentBasePicture()
{
    // Taken when first needed after the resolution, mirroring or lens
    // changed, so that opening and setting stay quick.
    const Resolution& r = resolutions[resolutionIndex];
    const SimLens lens = SimLens::current();
    if (!base || base->width != r.width || base->height != r.height || base->mirrorX != settings.mirrorX
        || base->mirrorY != settings.mirrorY || !(base->lens == lens)) {
        BasePictureKey key;
        key.camera = index;
        key.layout = layout;
        key.board = board->kind();
        key.width = r.width;
        key.height = r.height;
        key.mirrorX = settings.mirrorX;
        key.mirrorY = settings.mirrorY;
        key.lens = lens;
        base = sharedBasePicture(key, geometry, *board, palette);
    }
    return base;
}

// Made again only when the picture or the tone changed (while automatic
// exposure settles, that is every frame).
std::shared_ptr<const TonedPicture> SimCamera::currentToned(int format)
{
    std::shared_ptr<const TonedPicture>& cached = toned[format == KORVID2_FORMAT_RGB24 ? 1 : 0];
    const std::shared_ptr<const BasePicture> picture = currentBasePicture();
    const std::shared_ptr<const ToneTable> table = currentTone();
    if (!cached || cached->base != picture || cached->tone != table)
        cached = tonePicture(picture, table, format);
    return cached;
}

std::shared_ptr<const ToneTable> SimCamera::currentTone()
{
    const std::array<double, 5> key = {settings.brightness(), settings.gamma, settings.contrast, settings.saturation,
                                       double(settings.blackLevel)};
    if (!tone || key != toneKey) {
        tone = makeToneTable(settings, palette);
        toneKey = key;
    }
    return tone;
}

korvid2test::CalibrationRegion SimCamera::calibrationRegion()
{
    std::lock_guard<std::mutex> lock(mutex);
    const Resolution& r = resolutions[resolutionIndex];
    korvid2test::CalibrationRegion region = geometry.region(r.width, r.height);
    const SimLens lens = SimLens::current();
    for (int k = 0; k < 4; ++k)
        lens.distort(region.x[k], region.y[k], r.width, r.height);
    return region;
}

void SimCamera::lens(std::array<double, 9>& cameraMatrix, std::array<double, 5>& coefficients)
{
    std::lock_guard<std::mutex> lock(mutex);
    const Resolution& r = resolutions[resolutionIndex];
    const SimLens lens = SimLens::current();
    cameraMatrix = lens.cameraMatrix(r.width, r.height);
    coefficients = lens.coefficients();
}

bool SimCamera::gridPoint(int column, int row, double& x, double& y)
{
    std::lock_guard<std::mutex> lock(mutex);
    const Resolution& r = resolutions[resolutionIndex];
    double px = 0, py = 0;
    if (!geometry.project(column, row, r.width, r.height, px, py))
        return false;
    SimLens::current().distort(px, py, r.width, r.height);
    const OverlayLayout overlay = OverlayLayout::forFrame(r.width, r.height);
    const bool inside = px >= visibleMargin && px <= r.width - visibleMargin && py >= visibleMargin
                        && py <= r.height - visibleMargin;
    const bool underCaption = px < overlay.captionWidth + visibleMargin && py < overlay.captionHeight + visibleMargin;
    const bool inBallBand = py > overlay.bandTop - visibleMargin;
    if (!inside || underCaption || inBallBand)
        return false;
    x = px;
    y = py;
    return true;
}

int SimCamera::linkType(int& type)
{
    type = link;
    return KORVID2_OK;
}

int SimCamera::features(std::vector<FeatureInfo>& list)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const int status = connection())
            return status;
    }
    list = featureTree.list();
    return KORVID2_OK;
}

int SimCamera::featureValue(const std::string& name, std::string& value)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const int status = connection())
            return status;
    }
    return featureTree.value(name, value);
}

int SimCamera::setFeatureValue(const std::string& name, const std::string& value, std::string& message)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const int status = connection())
            return status;
    }
    return featureTree.setValue(name, value, message);
}

void SimCamera::failQueries(int count)
{
    std::lock_guard<std::mutex> lock(mutex);
    failuresDue = std::max(0, count);
}

void SimCamera::timeOutQueries(int count)
{
    std::lock_guard<std::mutex> lock(mutex);
    timeOutsDue = std::max(0, count);
}

} // namespace korvid2
