// Frame rate and CPU per frame of the library's Aravis path against Aravis's
// own stream read in a bare loop, both over the in-process fake camera at its
// largest size and as fast as it renders.
#include "korvid2.h"
#include "korvid2_test.h"

#include <arv.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

constexpr int sensorSize = 2048;
constexpr double fastestFrameRate = 1000;
constexpr int streamBuffers = 4;
constexpr guint64 popTimeoutUs = 2000000;

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

void reportFrames(benchmark::State& state, int64_t frames, double cpuSeconds)
{
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpuSeconds * 1000 / frames : 0;
}

ArvPixelFormat pixelFormatFor(int format)
{
    return format == KORVID2_FORMAT_RGB24 ? ARV_PIXEL_FORMAT_RGB_8_PACKED : ARV_PIXEL_FORMAT_MONO_8;
}

void bareAravisLoop(benchmark::State& state)
{
    const int format = int(state.range(0));
    GError* error = nullptr;
    ArvDevice* device = arv_fake_device_new("BENCH-BARE", &error);
    ArvCamera* camera = device ? arv_camera_new_with_device(device, &error) : nullptr;
    g_clear_object(&device);
    if (!camera) {
        state.SkipWithError("no fake camera");
        g_clear_error(&error);
        return;
    }
    arv_camera_set_region(camera, 0, 0, sensorSize, sensorSize, nullptr);
    arv_camera_set_pixel_format(camera, pixelFormatFor(format), nullptr);
    arv_camera_set_frame_rate(camera, fastestFrameRate, nullptr);
    const guint payload = arv_camera_get_payload(camera, nullptr);
    ArvStream* stream = arv_camera_create_stream(camera, nullptr, nullptr, nullptr);
    for (int i = 0; i < streamBuffers; ++i)
        arv_stream_push_buffer(stream, arv_buffer_new_allocate(payload));
    arv_camera_start_acquisition(camera, nullptr);

    int64_t frames = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream, popTimeoutUs);
        if (!buffer) {
            state.SkipWithError("no frame");
            break;
        }
        frames += arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS;
        arv_stream_push_buffer(stream, buffer);
    }
    reportFrames(state, frames, processCpuSeconds() - cpuStart);

    arv_camera_stop_acquisition(camera, nullptr);
    g_object_unref(stream);
    g_object_unref(camera);
}

// As a capture thread does it: size, buffer size, a fresh buffer, the query.
// With the second argument set the buffer is reused, which leaves out the
// fresh pages that a new large block costs the caller.
void libraryLoop(benchmark::State& state)
{
    const int format = int(state.range(0));
    const bool reuseBuffer = state.range(1) != 0;
    korvid2test::useAravisFakeCameras({"BENCH-LIB"});
    int width = 0, height = 0;
    if (CameraInit(0) != KORVID2_OK || CameraSetResolution(0, 0, &width, &height) != KORVID2_OK || width != sensorSize) {
        state.SkipWithError("no fake camera at full size");
        return;
    }
    korvid2test::setAravisFeature(0, "AcquisitionFrameRate", fastestFrameRate);
    CameraSetTimeout(0, 2000);

    int64_t frames = 0;
    std::unique_ptr<unsigned char[]> kept;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        int size = 0;
        CameraGetImageSize(0, &width, &height);
        CameraGetImageBufferSize(0, &size, format);
        std::unique_ptr<unsigned char[]> fresh;
        if (!reuseBuffer)
            fresh.reset(new unsigned char[size]);
        else if (!kept)
            kept.reset(new unsigned char[size]);
        unsigned char* buffer = reuseBuffer ? kept.get() : fresh.get();
        if (CameraQueryImage(0, buffer, &size, format) != KORVID2_OK) {
            state.SkipWithError("query failed");
            break;
        }
        benchmark::DoNotOptimize(buffer);
        ++frames;
    }
    reportFrames(state, frames, processCpuSeconds() - cpuStart);
    CameraFree(0);
}

} // namespace

BENCHMARK(bareAravisLoop)
    ->Arg(KORVID2_FORMAT_GREY8)
    ->Arg(KORVID2_FORMAT_RGB24)
    ->ArgName("format")
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(libraryLoop)
    ->ArgsProduct({{KORVID2_FORMAT_GREY8, KORVID2_FORMAT_RGB24}, {0, 1}})
    ->ArgNames({"format", "reuse"})
    ->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
