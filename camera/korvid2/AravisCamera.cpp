#include "korvid2/AravisCamera.h"

#include "korvid2.h"
#include "korvid2/AravisError.h"
#include "korvid2/AravisFeatureTree.h"
#include "korvid2/AravisFeatures.h"
#include "korvid2/AravisPixels.h"

#include <arv.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvid2 {
namespace {

constexpr int defaultTimeoutMs = 1000;
constexpr int streamBufferCount = 4;
// A lost camera is noticed within this while a query waits.
constexpr std::chrono::milliseconds lostCheckInterval{50};
// Beyond this, a frame's arrival stamp is not taken for its trigger's moment.
constexpr gint64 maxFrameAgeUs = 10'000'000;

// One entry of the resolution list: the full sensor at a binning factor, or
// (binning 0) a centred region of interest.
struct Resolution
{
    int width;
    int height;
    int binning;
    int x;
    int y;
};

// Keeps a stream alive for the length of one query, even if the camera is
// closed or reconfigured meanwhile, and counts itself among the stream's users.
class StreamHold
{
public:
    StreamHold(ArvStream* held, std::shared_ptr<std::atomic<int>> counter)
        : stream(ARV_STREAM(g_object_ref(held))), users(std::move(counter))
    {
        ++*users;
    }
    ~StreamHold()
    {
        g_object_unref(stream);
        --*users;
    }
    StreamHold(const StreamHold&) = delete;
    StreamHold& operator=(const StreamHold&) = delete;

    ArvStream* const stream;

private:
    const std::shared_ptr<std::atomic<int>> users;
};

// One opening or release of a camera, done on a thread of its own: Aravis
// talks to a camera that no longer answers for seconds (every register
// access retried to its time-out), and no caller waits longer than it chooses.
// A caller that stops waiting abandons the work, which then cleans up after itself.
class BackgroundWork
{
public:
    // Waits until the work is done, `limit` has passed or it was abandoned; true when done.
    bool waitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [this] { return done || abandoned; }) && done;
    }
    // Waits until the work is done or abandoned; true when done.
    bool waitUntilSettled()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return done || abandoned; });
        return done;
    }
    bool isDone()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
    // False when the work is already done, so that its result is the caller's after all.
    bool abandon()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (done)
            return false;
        abandoned = true;
        changed.notify_all();
        return true;
    }
    // Hands over the result; false when the caller abandoned the work, which
    // then disposes of the result itself and finishes.
    bool deliver(ArvCamera* opened)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (abandoned)
            return false;
        result = opened;
        done = true;
        changed.notify_all();
        return true;
    }
    void finish()
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        changed.notify_all();
    }
    ArvCamera* takeResult()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(result, nullptr);
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool abandoned = false;
    ArvCamera* result = nullptr;
};

// How long closing waits for a camera that may still answer to let go of it.
constexpr std::chrono::milliseconds releaseWait{200};
// How long a release waits for a query to give back the stream it holds.
constexpr std::chrono::milliseconds streamReturnWait{1000};

ArvCamera* openCamera(const std::string& deviceId, const std::string& serial, bool fake)
{
    CallError error;
    ArvCamera* camera = nullptr;
    if (fake) {
        ArvDevice* device = arv_fake_device_new(serial.c_str(), &error);
        if (device) {
            camera = arv_camera_new_with_device(device, &error);
            g_object_unref(device);
        }
    } else {
        camera = arv_camera_new(deviceId.c_str(), &error);
    }
    if (error.failed())
        g_clear_object(&camera);
    return camera;
}

// Stops the acquisition (unless the camera is known lost) and lets go of the
// stream and the camera, the last of their owners once the queries gave the stream back.
void releaseCamera(ArvCamera* camera, ArvStream* stream, bool stopAcquisition,
                   const std::shared_ptr<std::atomic<int>>& streamUsers)
{
    if (stopAcquisition) {
        CallError error;
        arv_camera_stop_acquisition(camera, &error);
    }
    const auto giveUp = std::chrono::steady_clock::now() + streamReturnWait;
    while (*streamUsers > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (stream)
        g_object_unref(stream);
    g_object_unref(camera);
}

const std::vector<uint32_t>& pixelFormatPreference(int format)
{
    static const std::vector<uint32_t> colour{pfnc::RGB8, pfnc::BayerRG8, pfnc::BayerBG8, pfnc::BayerGR8, pfnc::BayerGB8, pfnc::Mono8};
    static const std::vector<uint32_t> grey{pfnc::Mono8, pfnc::BayerRG8, pfnc::BayerBG8, pfnc::BayerGR8, pfnc::BayerGB8, pfnc::RGB8};
    return format == KORVID2_FORMAT_RGB24 ? colour : grey;
}

// Sets the camera to the pixel format that serves `format` best among those it offers.
void choosePixelFormat(ArvCamera* camera, int format)
{
    CallError error;
    guint count = 0;
    gint64* offered = arv_camera_dup_available_pixel_formats(camera, &count, &error);
    if (error.failed() || !offered) {
        g_free(offered);
        return;
    }
    const std::vector<gint64> available(offered, offered + count);
    g_free(offered);
    const ArvPixelFormat current = arv_camera_get_pixel_format(camera, &error);
    for (const uint32_t candidate : pixelFormatPreference(format)) {
        if (std::find(available.begin(), available.end(), gint64(candidate)) == available.end())
            continue;
        if (candidate != current)
            arv_camera_set_pixel_format(camera, candidate, &error);
        return;
    }
}

// Set from Aravis's own thread when the camera stops answering.
struct LostWatch
{
    std::atomic<bool> lost{false};
    std::string serial;
    std::string deviceId;
};

void onControlLost(ArvDevice*, gpointer data)
{
    auto* watch = static_cast<LostWatch*>(data);
    if (!watch->lost.exchange(true))
        std::fprintf(stderr, "korvid2: camera %s (%s) lost\n", watch->serial.c_str(), watch->deviceId.c_str());
}

} // namespace

struct AravisCamera::State
{
    std::string deviceId;
    std::string serial;
    bool fake = false;

    mutable std::mutex control;
    ArvCamera* camera = nullptr;
    ArvStream* stream = nullptr;
    bool acquiring = false;
    gulong lostHandler = 0;
    std::vector<Resolution> resolutions;

    LostWatch watch;
    // Changes at every open and close, so that a waiting query notices either.
    std::atomic<unsigned> session{0};
    std::shared_ptr<std::atomic<int>> streamUsers = std::make_shared<std::atomic<int>>(0);
    // The last opening or release done in the background, while it runs.
    std::shared_ptr<BackgroundWork> busy;
    bool busyOpening = false;
    std::atomic<bool> snapMode{false};
    std::atomic<int> timeoutMs{defaultTimeoutMs};
    std::atomic<int> width{0};
    std::atomic<int> height{0};
    std::atomic<int> streamFormat{KORVID2_FORMAT_GREY8};
    // The source snap mode triggers from; the camera's own setting is left
    // alone until snap mode is switched on.
    std::string triggerSource = aravisfeatures::softwareTriggerSource;
    std::atomic<unsigned long long> frameTrigger{0};

    // Status for a call that needs an open camera that still answers.
    int usable() const
    {
        if (!camera)
            return KORVID2_ERR_NOT_OPEN;
        return watch.lost ? KORVID2_ERR_DEVICE : KORVID2_OK;
    }

    void refreshSize()
    {
        CallError error;
        gint x = 0, y = 0, w = 0, h = 0;
        arv_camera_get_region(camera, &x, &y, &w, &h, &error);
        if (!error.failed()) {
            width = w;
            height = h;
        }
    }

    void buildResolutions()
    {
        resolutions.clear();
        CallError error;
        gint widthMin = 0, widthMax = 0, heightMin = 0, heightMax = 0;
        arv_camera_get_width_bounds(camera, &widthMin, &widthMax, &error);
        arv_camera_get_height_bounds(camera, &heightMin, &heightMax, &error);
        if (error.failed() || widthMax <= 0 || heightMax <= 0)
            return;
        gint binX = 1, binY = 1, maxBinX = 1, maxBinY = 1, low = 0;
        const bool binning = arv_camera_is_binning_available(camera, nullptr);
        if (binning) {
            arv_camera_get_binning(camera, &binX, &binY, &error);
            arv_camera_get_x_binning_bounds(camera, &low, &maxBinX, &error);
            arv_camera_get_y_binning_bounds(camera, &low, &maxBinY, &error);
            if (error.failed())
                maxBinX = maxBinY = 1;
        }
        gint sensorWidth = 0, sensorHeight = 0;
        arv_camera_get_sensor_size(camera, &sensorWidth, &sensorHeight, &error);
        if (error.failed() || sensorWidth <= 0 || sensorHeight <= 0) {
            sensorWidth = widthMax * std::max(binX, 1);
            sensorHeight = heightMax * std::max(binY, 1);
        }
        if (binning && maxBinX >= 2 && maxBinY >= 2) {
            for (const int factor : {1, 2, 4})
                if (factor <= maxBinX && factor <= maxBinY)
                    resolutions.push_back({sensorWidth / factor, sensorHeight / factor, factor, 0, 0});
            return;
        }
        const gint widthStep = std::max(arv_camera_get_width_increment(camera, &error), 1);
        const gint heightStep = std::max(arv_camera_get_height_increment(camera, &error), 1);
        error.failed();
        for (const int divisor : {1, 2, 4}) {
            const int w = std::max(widthMax / divisor / widthStep * widthStep, widthMin);
            const int h = std::max(heightMax / divisor / heightStep * heightStep, heightMin);
            if (!resolutions.empty() && resolutions.back().width == w && resolutions.back().height == h)
                break;
            resolutions.push_back({w, h, 0, (widthMax - w) / 2 / 2 * 2, (heightMax - h) / 2 / 2 * 2});
        }
    }

    void readSnapMode()
    {
        int mode = 1;
        aravisfeatures::readSnapMode(camera, triggerSource, mode);
        snapMode = mode == 2;
    }

    int startStreaming(int format)
    {
        if (acquiring)
            return KORVID2_OK;
        choosePixelFormat(camera, format);
        streamFormat = format;
        CallError error;
        const guint payload = arv_camera_get_payload(camera, &error);
        if (error.failed() || payload == 0)
            return KORVID2_ERR_DEVICE;
        stream = arv_camera_create_stream(camera, nullptr, nullptr, &error);
        if (error.failed() || !stream) {
            g_clear_object(&stream);
            return KORVID2_ERR_DEVICE;
        }
        for (int i = 0; i < streamBufferCount; ++i)
            arv_stream_push_buffer(stream, arv_buffer_new_allocate(payload));
        arv_camera_set_acquisition_mode(camera, ARV_ACQUISITION_MODE_CONTINUOUS, &error);
        error.failed(); // a camera without the feature streams continuously anyway
        arv_camera_start_acquisition(camera, &error);
        if (error.failed()) {
            g_clear_object(&stream);
            return KORVID2_ERR_DEVICE;
        }
        acquiring = true;
        refreshSize();
        return KORVID2_OK;
    }

    void stopStreaming()
    {
        if (acquiring && !watch.lost) {
            CallError error;
            arv_camera_stop_acquisition(camera, &error);
        }
        acquiring = false;
        g_clear_object(&stream);
    }
};

namespace {

// Keeps the freshest finished buffer and returns the older ones to the stream,
// so that a free-running camera is shown without lag.
ArvBuffer* newestBuffer(ArvStream* stream, ArvBuffer* buffer)
{
    while (ArvBuffer* newer = arv_stream_try_pop_buffer(stream)) {
        if (arv_buffer_get_status(newer) != ARV_BUFFER_STATUS_SUCCESS) {
            arv_stream_push_buffer(stream, newer);
            break;
        }
        arv_stream_push_buffer(stream, buffer);
        buffer = newer;
    }
    return buffer;
}

CameraFrame frameOf(ArvBuffer* buffer)
{
    CameraFrame frame;
    size_t bytes = 0;
    frame.data = static_cast<const unsigned char*>(arv_buffer_get_image_data(buffer, &bytes));
    frame.bytes = bytes;
    frame.pixelFormat = arv_buffer_get_image_pixel_format(buffer);
    frame.width = arv_buffer_get_image_width(buffer);
    frame.height = arv_buffer_get_image_height(buffer);
    return frame;
}

// The host cannot see the trigger itself: the frame's arrival, in host
// monotonic microseconds, is the closest moment it can tell.
unsigned long long arrivalMicroseconds(ArvBuffer* buffer)
{
    const gint64 monotonicNow = g_get_monotonic_time();
    const guint64 arrivedNs = arv_buffer_get_system_timestamp(buffer);
    if (arrivedNs == 0)
        return static_cast<unsigned long long>(monotonicNow);
    // Aravis stamps arrival on the real-time clock; a stamp that cannot be one
    // of a frame just received (a clock set meanwhile) gives way to the moment it was taken.
    const gint64 age = g_get_real_time() - static_cast<gint64>(arrivedNs / 1000);
    if (age < 0 || age > maxFrameAgeUs)
        return static_cast<unsigned long long>(monotonicNow);
    return static_cast<unsigned long long>(monotonicNow - age);
}

bool isPicture(ArvBuffer* buffer)
{
    if (arv_buffer_get_status(buffer) != ARV_BUFFER_STATUS_SUCCESS)
        return false;
    const ArvBufferPayloadType type = arv_buffer_get_payload_type(buffer);
    return type == ARV_BUFFER_PAYLOAD_TYPE_IMAGE || type == ARV_BUFFER_PAYLOAD_TYPE_EXTENDED_CHUNK_DATA;
}

} // namespace

AravisCamera::AravisCamera(std::string deviceId, std::string serial)
    : d(std::make_unique<State>())
{
    d->deviceId = std::move(deviceId);
    d->serial = std::move(serial);
    d->watch.serial = d->serial;
    d->watch.deviceId = d->deviceId;
}

std::unique_ptr<AravisCamera> AravisCamera::fake(std::string serial)
{
    auto camera = std::make_unique<AravisCamera>("Fake-" + serial, serial);
    camera->d->fake = true;
    return camera;
}

AravisCamera::~AravisCamera() { close(); }

int AravisCamera::serialNumber(std::string& serial)
{
    serial = d->serial;
    return KORVID2_OK;
}

int AravisCamera::open()
{
    std::shared_ptr<BackgroundWork> opening;
    {
        std::lock_guard<std::mutex> lock(d->control);
        if (d->camera)
            return KORVID2_OK;
        // The camera is still being let go of, or opened by another caller.
        if (d->busy && !d->busy->isDone())
            return KORVID2_ERR_DEVICE;
        opening = d->busy = std::make_shared<BackgroundWork>();
        d->busyOpening = true;
    }
    std::thread([opening, id = d->deviceId, serial = d->serial, fake = d->fake] {
        ArvCamera* camera = openCamera(id, serial, fake);
        if (!opening->deliver(camera)) {
            if (camera)
                g_object_unref(camera);
            opening->finish();
        }
    }).detach();
    // As long as the opening takes, unless a close gives it up meanwhile.
    if (!opening->waitUntilSettled())
        return KORVID2_ERR_NOT_OPEN;

    std::lock_guard<std::mutex> lock(d->control);
    d->camera = opening->takeResult();
    if (!d->camera) {
        std::fprintf(stderr, "korvid2: cannot open camera %s (%s)\n", d->serial.c_str(), d->deviceId.c_str());
        return KORVID2_ERR_DEVICE;
    }
    ++d->session;
    d->watch.lost = false;
    d->lostHandler = g_signal_connect(arv_camera_get_device(d->camera), "control-lost", G_CALLBACK(onControlLost), &d->watch);
    d->refreshSize();
    d->buildResolutions();
    d->readSnapMode();
    return KORVID2_OK;
}

int AravisCamera::close()
{
    std::shared_ptr<BackgroundWork> releasing;
    bool lost = false;
    {
        std::lock_guard<std::mutex> lock(d->control);
        if (!d->camera) {
            // An opening still under way is given up; it closes what it opens.
            if (d->busy && d->busyOpening && d->busy->abandon())
                return KORVID2_OK;
            return KORVID2_ERR_NOT_OPEN;
        }
        ++d->session;
        lost = d->watch.lost;
        g_signal_handler_disconnect(arv_camera_get_device(d->camera), d->lostHandler);
        d->lostHandler = 0;
        ArvCamera* camera = std::exchange(d->camera, nullptr);
        ArvStream* stream = std::exchange(d->stream, nullptr);
        const bool stopAcquisition = d->acquiring && !lost;
        d->acquiring = false;
        d->width = 0;
        d->height = 0;
        releasing = d->busy = std::make_shared<BackgroundWork>();
        d->busyOpening = false;
        std::thread([releasing, camera, stream, stopAcquisition, users = d->streamUsers] {
            releaseCamera(camera, stream, stopAcquisition, users);
            releasing->finish();
        }).detach();
    }
    // A camera known to be lost cannot answer; one that may still answer gets a moment to let go.
    if (!lost && !releasing->waitFor(releaseWait))
        std::fprintf(stderr, "korvid2: camera %s (%s) does not answer; released in the background\n",
                     d->serial.c_str(), d->deviceId.c_str());
    return KORVID2_OK;
}

int AravisCamera::imageSize(int& width, int& height)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (!d->camera)
        return KORVID2_ERR_NOT_OPEN;
    width = d->width;
    height = d->height;
    return KORVID2_OK;
}

int AravisCamera::queryImage(unsigned char* buffer, int& size, int format)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(d->timeoutMs.load());
    std::optional<StreamHold> hold;
    unsigned querySession = 0;
    {
        std::lock_guard<std::mutex> lock(d->control);
        if (const int status = d->usable())
            return status;
        if (const int status = d->startStreaming(format))
            return status;
        hold.emplace(d->stream, d->streamUsers);
        querySession = d->session;
    }
    ArvStream* stream = hold->stream;
    for (;;) {
        if (d->session != querySession)
            return KORVID2_ERR_NOT_OPEN;
        if (d->watch.lost)
            return KORVID2_ERR_DEVICE;
        const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            return KORVID2_ERR_TIMEOUT;
        const auto wait = std::min<std::chrono::microseconds>(remaining, lostCheckInterval);
        ArvBuffer* received = arv_stream_timeout_pop_buffer(stream, static_cast<guint64>(wait.count()));
        if (!received)
            continue;
        if (!d->snapMode)
            received = newestBuffer(stream, received);
        if (!isPicture(received)) {
            arv_stream_push_buffer(stream, received);
            continue;
        }
        d->frameTrigger = d->snapMode ? arrivalMicroseconds(received) : 0;
        const CameraFrame frame = frameOf(received);
        int status = KORVID2_OK;
        if (frame.width != d->width || frame.height != d->height) {
            // The caller sized its buffer for the old size: let it ask again.
            d->width = frame.width;
            d->height = frame.height;
            status = KORVID2_ERR_BUFFER;
        } else {
            status = convertFrame(frame, buffer, size, format);
        }
        arv_stream_push_buffer(stream, received);
        return status;
    }
}

int AravisCamera::triggerShot()
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    // A trigger fired before acquisition runs would be lost.
    if (const int status = d->startStreaming(d->streamFormat))
        return status;
    if (!arv_camera_is_software_trigger_supported(d->camera, nullptr))
        return KORVID2_OK;
    CallError error;
    arv_camera_software_trigger(d->camera, &error);
    return error.failed() ? KORVID2_ERR_DEVICE : KORVID2_OK;
}

int AravisCamera::resolutionCount(int& count)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (!d->camera)
        return KORVID2_ERR_NOT_OPEN;
    count = static_cast<int>(d->resolutions.size());
    return KORVID2_OK;
}

int AravisCamera::resolution(int index, int& width, int& height)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (!d->camera)
        return KORVID2_ERR_NOT_OPEN;
    if (index < 0 || index >= static_cast<int>(d->resolutions.size()))
        return KORVID2_ERR_ARGUMENT;
    width = d->resolutions[index].width;
    height = d->resolutions[index].height;
    return KORVID2_OK;
}

int AravisCamera::setResolution(int index, int& width, int& height)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    if (index < 0 || index >= static_cast<int>(d->resolutions.size()))
        return KORVID2_ERR_ARGUMENT;
    const Resolution& chosen = d->resolutions[index];
    d->stopStreaming();
    CallError error;
    if (chosen.binning > 0) {
        arv_camera_set_binning(d->camera, chosen.binning, chosen.binning, &error);
        gint low = 0, widthMax = 0, heightMax = 0;
        arv_camera_get_width_bounds(d->camera, &low, &widthMax, &error);
        arv_camera_get_height_bounds(d->camera, &low, &heightMax, &error);
        // Not every camera shrinks its width bounds with the binning.
        arv_camera_set_region(d->camera, 0, 0, std::min(chosen.width, widthMax), std::min(chosen.height, heightMax), &error);
    } else {
        arv_camera_set_region(d->camera, chosen.x, chosen.y, chosen.width, chosen.height, &error);
    }
    const bool failed = error.failed();
    d->refreshSize();
    width = d->width;
    height = d->height;
    return failed ? KORVID2_ERR_DEVICE : KORVID2_OK;
}

int AravisCamera::setInt(IntParam param, int value)
{
    if (param == IntParam::Timeout) {
        if (value < 0)
            return KORVID2_ERR_ARGUMENT;
        d->timeoutMs = value;
        return KORVID2_OK;
    }
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    if (param != IntParam::SnapMode)
        return aravisfeatures::writeInt(d->camera, param, value);
    const int status = aravisfeatures::writeSnapMode(d->camera, value, d->triggerSource);
    if (status == KORVID2_OK)
        d->readSnapMode();
    return status;
}

int AravisCamera::triggerSources(std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeatures::triggerSources(d->camera, names);
}

int AravisCamera::triggerSource(std::string& name)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    name = d->triggerSource;
    return KORVID2_OK;
}

int AravisCamera::setTriggerSource(const std::string& name)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    std::vector<std::string> names;
    if (const int status = aravisfeatures::triggerSources(d->camera, names))
        return status;
    if (std::find(names.begin(), names.end(), name) == names.end())
        return KORVID2_ERR_ARGUMENT;
    d->triggerSource = name;
    if (!d->snapMode)
        return KORVID2_OK;
    const int status = aravisfeatures::writeSnapMode(d->camera, 2, name);
    d->readSnapMode();
    return status;
}

int AravisCamera::frameTrigger(unsigned long long& microseconds)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    microseconds = d->frameTrigger;
    return KORVID2_OK;
}

int AravisCamera::getInt(IntParam param, int& value)
{
    if (param == IntParam::Timeout) {
        value = d->timeoutMs;
        return KORVID2_OK;
    }
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    // The trigger mode changes only through this camera object, which reads
    // it back each time; the window asks for it every second, and a camera
    // about to be lost would hold it up for the register time-outs.
    if (param == IntParam::SnapMode) {
        value = d->snapMode ? 2 : 1;
        return KORVID2_OK;
    }
    return aravisfeatures::readInt(d->camera, param, value);
}

int AravisCamera::setReal(RealParam param, double value)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeatures::writeReal(d->camera, param, value);
}

int AravisCamera::getReal(RealParam param, double& value)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeatures::readReal(d->camera, param, value);
}

int AravisCamera::setFlag(FlagParam param, bool value)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeatures::writeFlag(d->camera, param, value);
}

int AravisCamera::getFlag(FlagParam param, bool& value)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeatures::readFlag(d->camera, param, value);
}

int AravisCamera::loadParameters(int set)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    // A user set may change size and pixel format, which a running stream cannot follow.
    const bool wasAcquiring = d->acquiring;
    d->stopStreaming();
    const int status = aravisfeatures::loadUserSet(d->camera, set);
    d->refreshSize();
    d->buildResolutions();
    d->readSnapMode();
    if (wasAcquiring)
        d->startStreaming(d->streamFormat);
    return status;
}

int AravisCamera::saveParameters(int set)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeatures::saveUserSet(d->camera, set);
}

int AravisCamera::linkType(int& type)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    type = arv_camera_is_uv_device(d->camera)   ? KORVID2_LINK_USB3
           : arv_camera_is_gv_device(d->camera) ? KORVID2_LINK_GIGE
                                                : KORVID2_LINK_OTHER;
    return KORVID2_OK;
}

int AravisCamera::features(std::vector<FeatureInfo>& list)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    list = aravisfeaturetree::walk(d->camera);
    return KORVID2_OK;
}

int AravisCamera::featureValue(const std::string& name, std::string& value)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    return aravisfeaturetree::readValue(d->camera, name, value);
}

int AravisCamera::setFeatureValue(const std::string& name, const std::string& value, std::string& message)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable()) {
        message = "camera not open";
        return status;
    }
    const int status = aravisfeaturetree::writeValue(d->camera, name, value, message);
    // The feature may have been the region or binning: the size told to callers follows.
    d->refreshSize();
    return status;
}

int AravisCamera::streamBuffers(int format, int& size, int& count)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    // The pixel format the stream would choose anyway decides the payload.
    if (!d->acquiring)
        choosePixelFormat(d->camera, format);
    CallError error;
    const guint payload = arv_camera_get_payload(d->camera, &error);
    if (error.failed() || payload == 0 || payload > guint(INT_MAX))
        return KORVID2_ERR_DEVICE;
    size = static_cast<int>(payload);
    count = streamBufferCount;
    return KORVID2_OK;
}

int AravisCamera::setNumericFeature(const std::string& feature, double value)
{
    std::lock_guard<std::mutex> lock(d->control);
    if (const int status = d->usable())
        return status;
    const bool wasAcquiring = d->acquiring;
    d->stopStreaming();
    const int status = aravisfeatures::writeNumber(d->camera, feature.c_str(), value);
    d->refreshSize();
    if (wasAcquiring)
        d->startStreaming(d->streamFormat);
    return status;
}

} // namespace korvid2
