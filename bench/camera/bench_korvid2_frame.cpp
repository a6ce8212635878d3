// What one simulated 2560 x 1440 frame costs, against a plain copy of as many
// bytes, through an ideal lens and a barrel lens. Pacing is off, so the
// figure is the making of the frame alone.
#include "korvid2.h"
#include "korvid2_test.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void frameAgainstCopy(benchmark::State& state, int format, double k1)
{
    korvid2test::setSimulatedLens(k1);
    korvid2test::useSimulatedCameras(1);
    korvid2test::setSimulatedFrameRate(std::numeric_limits<double>::infinity());
    CameraInit(0);
    int size = 0;
    CameraGetImageBufferSize(0, &size, format);
    std::vector<unsigned char> frame(static_cast<size_t>(size)), source(static_cast<size_t>(size), 0x5A),
        copy(static_cast<size_t>(size));
    // The first query renders the camera's base picture; that is not a frame's cost.
    int filled = size;
    if (CameraQueryImage(0, frame.data(), &filled, format) != KORVID2_OK) {
        state.SkipWithError("the simulated camera delivered no frame");
        return;
    }

    // Copy and frame take turns, so that both meet the same load on the machine.
    double copySeconds = 0, frameSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::memcpy(copy.data(), source.data(), copy.size());
        benchmark::ClobberMemory();
        copySeconds += secondsSince(start);

        start = Clock::now();
        filled = size;
        const int status = CameraQueryImage(0, frame.data(), &filled, format);
        benchmark::ClobberMemory();
        const double spent = secondsSince(start);
        frameSeconds += spent;
        state.SetIterationTime(spent);
        if (status != KORVID2_OK) {
            state.SkipWithError("a query failed");
            break;
        }
    }
    const double iterations = double(state.iterations());
    state.counters["copy_ms"] = 1000 * copySeconds / iterations;
    state.counters["frame_ms"] = 1000 * frameSeconds / iterations;
    state.counters["frame_per_copy"] = frameSeconds / copySeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    CameraFree(0);
}

} // namespace

BENCHMARK_CAPTURE(frameAgainstCopy, grey, KORVID2_FORMAT_GREY8, 0.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameAgainstCopy, colour, KORVID2_FORMAT_RGB24, 0.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameAgainstCopy, grey_lens, KORVID2_FORMAT_GREY8, -0.08)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(frameAgainstCopy, colour_lens, KORVID2_FORMAT_RGB24, -0.08)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
