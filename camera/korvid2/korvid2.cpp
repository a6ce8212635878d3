#include "korvid2.h"
#include "korvid2_about.h"
#include "korvid2_test.h"
#include "korvid2/Backend.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace korvid2 {
namespace {

// Serves no device: the library's answer when neither simulation nor real cameras are available.
class NullBackend : public Backend
{
public:
    int count() override { return 0; }
    std::string name() const override { return "none"; }
    Camera* camera(int) override { return nullptr; }
};

std::unique_ptr<Backend> backendFromEnvironment()
{
    if (const char* simulated = std::getenv("KORVID2_SIMULATED")) {
        const int count = std::atoi(simulated);
        if (count > 0)
            return makeSimulatedBackend(count);
    }
#ifdef KORVID2_HAVE_ARAVIS
    return makeAravisBackend();
#else
    return std::make_unique<NullBackend>();
#endif
}

std::mutex backendMutex;
std::unique_ptr<Backend> currentBackend;

Backend& backend()
{
    std::lock_guard<std::mutex> lock(backendMutex);
    if (!currentBackend)
        currentBackend = backendFromEnvironment();
    return *currentBackend;
}

std::atomic<bool> loggingOn{false};
std::mutex logMutex;
std::vector<std::string> callLog;

void appendArgs(std::ostringstream&) {}

template <typename First, typename... Rest>
void appendArgs(std::ostringstream& out, const First& first, const Rest&... rest)
{
    out << ' ' << first;
    appendArgs(out, rest...);
}

// Records a call as its name followed by its input arguments, blank-separated.
template <typename... Args>
void logCall(const char* name, const Args&... args)
{
    if (!loggingOn.load(std::memory_order_relaxed))
        return;
    std::ostringstream out;
    out.precision(6);
    out << name;
    appendArgs(out, args...);
    std::lock_guard<std::mutex> lock(logMutex);
    callLog.push_back(out.str());
}

} // namespace

int rowStride(int width, int format)
{
    const int bytesPerPixel = format == KORVID2_FORMAT_GREY8 ? 1 : format == KORVID2_FORMAT_RGB24 ? 3 : 0;
    if (bytesPerPixel == 0 || width <= 0)
        return 0;
    const long long padded = (static_cast<long long>(width) * bytesPerPixel + 3) & ~3LL;
    return padded <= INT_MAX ? static_cast<int>(padded) : 0;
}

int Camera::linkType(int& type)
{
    type = KORVID2_LINK_OTHER;
    return KORVID2_OK;
}

int Camera::features(std::vector<FeatureInfo>& list)
{
    list.clear();
    return KORVID2_OK;
}

int Camera::featureValue(const std::string&, std::string&) { return KORVID2_ERR_ARGUMENT; }

int Camera::setFeatureValue(const std::string&, const std::string&, std::string& message)
{
    message = "no such feature";
    return KORVID2_ERR_ARGUMENT;
}

int Camera::streamBuffers(int format, int& size, int& count)
{
    int width = 0, height = 0;
    if (const int status = imageSize(width, height))
        return status;
    const long long bytes = static_cast<long long>(rowStride(width, format)) * height;
    if (bytes <= 0 || bytes > INT_MAX)
        return KORVID2_ERR_ARGUMENT;
    size = static_cast<int>(bytes);
    count = 1;
    return KORVID2_OK;
}

void installBackend(std::unique_ptr<Backend> replacement)
{
    std::lock_guard<std::mutex> lock(backendMutex);
    currentBackend = std::move(replacement);
}

} // namespace korvid2

namespace korvid2about {

std::string backendName() { return korvid2::backend().name(); }

#ifndef KORVID2_HAVE_ARAVIS
std::string aravisVersion() { return {}; }
#endif

} // namespace korvid2about

namespace korvid2test {

void setCallLogging(bool on) { korvid2::loggingOn = on; }

std::vector<std::string> callLog()
{
    std::lock_guard<std::mutex> lock(korvid2::logMutex);
    return korvid2::callLog;
}

void clearCallLog()
{
    std::lock_guard<std::mutex> lock(korvid2::logMutex);
    korvid2::callLog.clear();
}

} // namespace korvid2test

using korvid2::backend;
using korvid2::FlagParam;
using korvid2::IntParam;
using korvid2::logCall;
using korvid2::RealParam;

namespace {

// Runs `call` on the camera with device index `dev`; no such camera is an index error.
template <typename Call>
int onCamera(int dev, Call call)
{
    korvid2::Camera* camera = backend().camera(dev);
    return camera ? call(*camera) : KORVID2_ERR_INDEX;
}

template <typename T>
int storeOut(int status, T* out, const T& value)
{
    if (status == KORVID2_OK)
        *out = value;
    return status;
}

// How a text copied into a caller's buffer ends: the serial number has
// always filled its whole buffer when it is that long, every later text
// keeps room for the terminating zero.
enum class Ending { Always, WhenRoom };

// Copies `text` into a C buffer of `length` bytes, cut to fit.
void copyText(const std::string& text, char* buffer, int length, Ending ending = Ending::Always)
{
    if (!buffer || length <= 0)
        return;
    const size_t room = static_cast<size_t>(ending == Ending::Always ? length - 1 : length);
    const size_t copied = std::min(text.size(), room);
    text.copy(buffer, copied);
    if (copied < static_cast<size_t>(length))
        buffer[copied] = '\0';
}

int setInt(const char* name, int dev, IntParam param, int value)
{
    logCall(name, dev, value);
    return onCamera(dev, [&](korvid2::Camera& c) { return c.setInt(param, value); });
}

int getInt(const char* name, int dev, IntParam param, int* value)
{
    logCall(name, dev);
    if (!value)
        return KORVID2_ERR_ARGUMENT;
    int read = 0;
    return storeOut(onCamera(dev, [&](korvid2::Camera& c) { return c.getInt(param, read); }), value, read);
}

int setReal(const char* name, int dev, RealParam param, double value)
{
    logCall(name, dev, value);
    return onCamera(dev, [&](korvid2::Camera& c) { return c.setReal(param, value); });
}

int getReal(const char* name, int dev, RealParam param, double* value)
{
    logCall(name, dev);
    if (!value)
        return KORVID2_ERR_ARGUMENT;
    double read = 0;
    return storeOut(onCamera(dev, [&](korvid2::Camera& c) { return c.getReal(param, read); }), value, read);
}

int setFlag(const char* name, int dev, FlagParam param, bool value)
{
    logCall(name, dev, value ? 1 : 0);
    return onCamera(dev, [&](korvid2::Camera& c) { return c.setFlag(param, value); });
}

int getFlag(const char* name, int dev, FlagParam param, bool* value)
{
    logCall(name, dev);
    if (!value)
        return KORVID2_ERR_ARGUMENT;
    bool read = false;
    return storeOut(onCamera(dev, [&](korvid2::Camera& c) { return c.getFlag(param, read); }), value, read);
}

// Reads a text of camera `dev` into `buffer`, ending it as `ending` says.
template <typename Read>
int readText(int dev, char* buffer, int length, Ending ending, Read read)
{
    if (!buffer || length <= 0)
        return KORVID2_ERR_ARGUMENT;
    std::string text;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return read(c, text); });
    if (status == KORVID2_OK)
        copyText(text, buffer, length, ending);
    return status;
}

} // namespace

extern "C" {

int CameraGetCount(int* count)
{
    logCall("CameraGetCount");
    if (!count)
        return KORVID2_ERR_ARGUMENT;
    *count = backend().count();
    return KORVID2_OK;
}

int CameraInit(int dev)
{
    logCall("CameraInit", dev);
    return onCamera(dev, [](korvid2::Camera& c) { return c.open(); });
}

int CameraFree(int dev)
{
    logCall("CameraFree", dev);
    return onCamera(dev, [](korvid2::Camera& c) { return c.close(); });
}

int CameraReadSerialNumber(int dev, char* buffer, int length)
{
    logCall("CameraReadSerialNumber", dev, length);
    return readText(dev, buffer, length, Ending::WhenRoom,
                    [](korvid2::Camera& c, std::string& text) { return c.serialNumber(text); });
}

int CameraSetTimeout(int dev, int ms) { return setInt("CameraSetTimeout", dev, IntParam::Timeout, ms); }
int CameraGetTimeout(int dev, int* ms) { return getInt("CameraGetTimeout", dev, IntParam::Timeout, ms); }

int CameraGetImageSize(int dev, int* width, int* height)
{
    logCall("CameraGetImageSize", dev);
    if (!width || !height)
        return KORVID2_ERR_ARGUMENT;
    int w = 0, h = 0;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.imageSize(w, h); });
    if (status == KORVID2_OK) {
        *width = w;
        *height = h;
    }
    return status;
}

int CameraGetImageBufferSize(int dev, int* size, int format)
{
    logCall("CameraGetImageBufferSize", dev, format);
    if (!size)
        return KORVID2_ERR_ARGUMENT;
    int w = 0, h = 0;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.imageSize(w, h); });
    if (status != KORVID2_OK)
        return status;
    const int stride = korvid2::rowStride(w, format);
    // A camera reports its own size: a frame whose buffer an int cannot count is out of range.
    const long long bytes = static_cast<long long>(stride) * h;
    if (stride == 0 || bytes < 0 || bytes > INT_MAX)
        return KORVID2_ERR_ARGUMENT;
    *size = static_cast<int>(bytes);
    return KORVID2_OK;
}

int CameraQueryImage(int dev, unsigned char* buffer, int* size, int format)
{
    logCall("CameraQueryImage", dev, size ? *size : 0, format);
    if (!buffer || !size || *size <= 0)
        return KORVID2_ERR_ARGUMENT;
    if (format != KORVID2_FORMAT_GREY8 && format != KORVID2_FORMAT_RGB24)
        return KORVID2_ERR_ARGUMENT;
    return onCamera(dev, [&](korvid2::Camera& c) { return c.queryImage(buffer, *size, format); });
}

int CameraTriggerShot(int dev)
{
    logCall("CameraTriggerShot", dev);
    return onCamera(dev, [](korvid2::Camera& c) { return c.triggerShot(); });
}

int CameraPulseLine(void)
{
    logCall("CameraPulseLine");
    return backend().pulseLine();
}

int CameraGetResolutionCount(int dev, int* count)
{
    logCall("CameraGetResolutionCount", dev);
    if (!count)
        return KORVID2_ERR_ARGUMENT;
    int n = 0;
    return storeOut(onCamera(dev, [&](korvid2::Camera& c) { return c.resolutionCount(n); }), count, n);
}

int CameraGetResolution(int dev, int index, int* width, int* height)
{
    logCall("CameraGetResolution", dev, index);
    if (!width || !height)
        return KORVID2_ERR_ARGUMENT;
    int w = 0, h = 0;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.resolution(index, w, h); });
    if (status == KORVID2_OK) {
        *width = w;
        *height = h;
    }
    return status;
}

int CameraSetResolution(int dev, int index, int* width, int* height)
{
    logCall("CameraSetResolution", dev, index, width ? *width : 0, height ? *height : 0);
    if (!width || !height)
        return KORVID2_ERR_ARGUMENT;
    return onCamera(dev, [&](korvid2::Camera& c) { return c.setResolution(index, *width, *height); });
}

int CameraSetGain(int dev, int value) { return setInt("CameraSetGain", dev, IntParam::Gain, value); }
int CameraGetGain(int dev, int* value) { return getInt("CameraGetGain", dev, IntParam::Gain, value); }
int CameraSetAdvancedGain(int dev, int value) { return setInt("CameraSetAdvancedGain", dev, IntParam::AdvancedGain, value); }
int CameraGetAdvancedGain(int dev, int* value) { return getInt("CameraGetAdvancedGain", dev, IntParam::AdvancedGain, value); }
int CameraSetExposure(int dev, int value) { return setInt("CameraSetExposure", dev, IntParam::Exposure, value); }
int CameraGetExposure(int dev, int* value) { return getInt("CameraGetExposure", dev, IntParam::Exposure, value); }
int CameraSetBlackLevel(int dev, int value) { return setInt("CameraSetBlackLevel", dev, IntParam::BlackLevel, value); }
int CameraGetBlackLevel(int dev, int* value) { return getInt("CameraGetBlackLevel", dev, IntParam::BlackLevel, value); }
int CameraSetAETarget(int dev, int value) { return setInt("CameraSetAETarget", dev, IntParam::AETarget, value); }
int CameraGetAETarget(int dev, int* value) { return getInt("CameraGetAETarget", dev, IntParam::AETarget, value); }
int CameraSetDelay(int dev, int value) { return setInt("CameraSetDelay", dev, IntParam::Delay, value); }
int CameraGetDelay(int dev, int* value) { return getInt("CameraGetDelay", dev, IntParam::Delay, value); }

int CameraSetGamma(int dev, double value) { return setReal("CameraSetGamma", dev, RealParam::Gamma, value); }
int CameraGetGamma(int dev, double* value) { return getReal("CameraGetGamma", dev, RealParam::Gamma, value); }
int CameraSetContrast(int dev, double value) { return setReal("CameraSetContrast", dev, RealParam::Contrast, value); }
int CameraGetContrast(int dev, double* value) { return getReal("CameraGetContrast", dev, RealParam::Contrast, value); }
int CameraSetSaturation(int dev, double value) { return setReal("CameraSetSaturation", dev, RealParam::Saturation, value); }
int CameraGetSaturation(int dev, double* value) { return getReal("CameraGetSaturation", dev, RealParam::Saturation, value); }

int CameraSetAEC(int dev, bool on) { return setFlag("CameraSetAEC", dev, FlagParam::AutoExposure, on); }
int CameraGetAEC(int dev, bool* on) { return getFlag("CameraGetAEC", dev, FlagParam::AutoExposure, on); }
int CameraSetAGC(int dev, bool on) { return setFlag("CameraSetAGC", dev, FlagParam::AutoGain, on); }
int CameraGetAGC(int dev, bool* on) { return getFlag("CameraGetAGC", dev, FlagParam::AutoGain, on); }
int CameraSetMirrorX(int dev, bool on) { return setFlag("CameraSetMirrorX", dev, FlagParam::MirrorX, on); }
int CameraGetMirrorX(int dev, bool* on) { return getFlag("CameraGetMirrorX", dev, FlagParam::MirrorX, on); }
int CameraSetMirrorY(int dev, bool on) { return setFlag("CameraSetMirrorY", dev, FlagParam::MirrorY, on); }
int CameraGetMirrorY(int dev, bool* on) { return getFlag("CameraGetMirrorY", dev, FlagParam::MirrorY, on); }
int CameraSetHighspeed(int dev, bool on) { return setFlag("CameraSetHighspeed", dev, FlagParam::Highspeed, on); }
int CameraGetHighspeed(int dev, bool* on) { return getFlag("CameraGetHighspeed", dev, FlagParam::Highspeed, on); }

int CameraSetAntiFlicker(int dev, int mode) { return setInt("CameraSetAntiFlicker", dev, IntParam::AntiFlicker, mode); }
int CameraGetAntiFlicker(int dev, int* mode) { return getInt("CameraGetAntiFlicker", dev, IntParam::AntiFlicker, mode); }
int CameraSetSnapMode(int dev, int mode) { return setInt("CameraSetSnapMode", dev, IntParam::SnapMode, mode); }
int CameraGetSnapMode(int dev, int* mode) { return getInt("CameraGetSnapMode", dev, IntParam::SnapMode, mode); }

int CameraLoadParameter(int dev, int set)
{
    logCall("CameraLoadParameter", dev, set);
    return onCamera(dev, [&](korvid2::Camera& c) { return c.loadParameters(set); });
}

int CameraSaveParameter(int dev, int set)
{
    logCall("CameraSaveParameter", dev, set);
    return onCamera(dev, [&](korvid2::Camera& c) { return c.saveParameters(set); });
}

int CameraSetLinkShare(int dev, int percent)
{
    if (percent < 0 || percent > 100) {
        logCall("CameraSetLinkShare", dev, percent);
        return KORVID2_ERR_ARGUMENT;
    }
    return setInt("CameraSetLinkShare", dev, IntParam::LinkShare, percent);
}

int CameraGetLinkShare(int dev, int* percent) { return getInt("CameraGetLinkShare", dev, IntParam::LinkShare, percent); }

int CameraGetLinkType(int dev, int* type)
{
    logCall("CameraGetLinkType", dev);
    if (!type)
        return KORVID2_ERR_ARGUMENT;
    int read = KORVID2_LINK_OTHER;
    return storeOut(onCamera(dev, [&](korvid2::Camera& c) { return c.linkType(read); }), type, read);
}

int CameraGetStreamBuffers(int dev, int* size, int* count, int format)
{
    logCall("CameraGetStreamBuffers", dev, format);
    if (!size || !count)
        return KORVID2_ERR_ARGUMENT;
    if (format != KORVID2_FORMAT_GREY8 && format != KORVID2_FORMAT_RGB24)
        return KORVID2_ERR_ARGUMENT;
    int bytes = 0, buffers = 0;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.streamBuffers(format, bytes, buffers); });
    if (status == KORVID2_OK) {
        *size = bytes;
        *count = buffers;
    }
    return status;
}

int CameraGetFeatureCount(int dev, int* count)
{
    logCall("CameraGetFeatureCount", dev);
    if (!count)
        return KORVID2_ERR_ARGUMENT;
    std::vector<korvid2::FeatureInfo> list;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.features(list); });
    return storeOut(status, count, static_cast<int>(list.size()));
}

int CameraGetFeature(int dev, int index, Korvid2Feature* feature)
{
    logCall("CameraGetFeature", dev, index);
    if (!feature)
        return KORVID2_ERR_ARGUMENT;
    std::vector<korvid2::FeatureInfo> list;
    if (const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.features(list); }))
        return status;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return KORVID2_ERR_ARGUMENT;
    const korvid2::FeatureInfo& info = list[static_cast<size_t>(index)];
    copyText(info.name, feature->name, sizeof feature->name);
    copyText(info.unit, feature->unit, sizeof feature->unit);
    feature->type = info.type;
    feature->access = info.access;
    feature->depth = info.depth;
    feature->hasRange = info.hasRange ? 1 : 0;
    feature->minimum = info.minimum;
    feature->maximum = info.maximum;
    return KORVID2_OK;
}

int CameraGetFeatureValue(int dev, const char* name, char* buffer, int length)
{
    logCall("CameraGetFeatureValue", dev, name ? name : "");
    if (!name || !buffer || length <= 0)
        return KORVID2_ERR_ARGUMENT;
    std::string value;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.featureValue(name, value); });
    if (status == KORVID2_OK)
        copyText(value, buffer, length);
    return status;
}

int CameraSetFeatureValue(int dev, const char* name, const char* value, char* message, int length)
{
    logCall("CameraSetFeatureValue", dev, name ? name : "", value ? value : "");
    if (!name || !value)
        return KORVID2_ERR_ARGUMENT;
    std::string reason;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.setFeatureValue(name, value, reason); });
    if (status != KORVID2_OK)
        copyText(reason, message, length);
    return status;
}

int CameraGetTriggerSourceCount(int dev, int* count)
{
    logCall("CameraGetTriggerSourceCount", dev);
    if (!count)
        return KORVID2_ERR_ARGUMENT;
    std::vector<std::string> names;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.triggerSources(names); });
    return storeOut(status, count, int(names.size()));
}

int CameraGetTriggerSourceName(int dev, int index, char* buffer, int length)
{
    logCall("CameraGetTriggerSourceName", dev, index, length);
    if (!buffer || length <= 0)
        return KORVID2_ERR_ARGUMENT;
    std::vector<std::string> names;
    const int status = onCamera(dev, [&](korvid2::Camera& c) { return c.triggerSources(names); });
    if (status != KORVID2_OK)
        return status;
    if (index < 0 || index >= int(names.size()))
        return KORVID2_ERR_ARGUMENT;
    copyText(names[size_t(index)], buffer, length);
    return KORVID2_OK;
}

int CameraGetTriggerSource(int dev, char* buffer, int length)
{
    logCall("CameraGetTriggerSource", dev, length);
    return readText(dev, buffer, length, Ending::Always,
                    [](korvid2::Camera& c, std::string& text) { return c.triggerSource(text); });
}

int CameraSetTriggerSource(int dev, const char* name)
{
    logCall("CameraSetTriggerSource", dev, name ? name : "");
    if (!name)
        return KORVID2_ERR_ARGUMENT;
    return onCamera(dev, [&](korvid2::Camera& c) { return c.setTriggerSource(name); });
}

int CameraSetTriggerActivation(int dev, int activation)
{
    return setInt("CameraSetTriggerActivation", dev, IntParam::TriggerActivation, activation);
}

int CameraGetTriggerActivation(int dev, int* activation)
{
    return getInt("CameraGetTriggerActivation", dev, IntParam::TriggerActivation, activation);
}

int CameraGetFrameTrigger(int dev, unsigned long long* microseconds)
{
    logCall("CameraGetFrameTrigger", dev);
    if (!microseconds)
        return KORVID2_ERR_ARGUMENT;
    unsigned long long read = 0;
    return storeOut(onCamera(dev, [&](korvid2::Camera& c) { return c.frameTrigger(read); }), microseconds, read);
}

} // extern "C"
