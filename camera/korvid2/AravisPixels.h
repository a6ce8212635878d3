// Turning a camera's picture, in whatever pixel format it streams, into the
// library's frame layout. Kept free of Aravis so that tests reach it directly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvid2 {

// GenICam pixel format codes (PFNC) of the formats a frame can be delivered from.
namespace pfnc {
constexpr uint32_t Mono8 = 0x01080001;
constexpr uint32_t BayerGR8 = 0x01080008;
constexpr uint32_t BayerRG8 = 0x01080009;
constexpr uint32_t BayerGB8 = 0x0108000A;
constexpr uint32_t BayerBG8 = 0x0108000B;
constexpr uint32_t RGB8 = 0x02180014;
} // namespace pfnc

// One picture as the camera sent it: tightly packed rows.
struct CameraFrame
{
    uint32_t pixelFormat = 0;
    const unsigned char* data = nullptr;
    size_t bytes = 0;
    int width = 0;
    int height = 0;
};

// Writes `frame` into `out` in library `format`, rows padded to 4 bytes.
// `size` holds the capacity of `out` on entry and the bytes written on
// success. A frame shorter than its size claims or in an unknown pixel
// format fails with KORVID2_ERR_DEVICE, a too small `out` with
// KORVID2_ERR_BUFFER; nothing is written beyond `size` bytes either way.
int convertFrame(const CameraFrame& frame, unsigned char* out, int& size, int format);

} // namespace korvid2
