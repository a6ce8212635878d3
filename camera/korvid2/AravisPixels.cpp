#include "korvid2/AravisPixels.h"

#include "korvid2.h"
#include "korvid2/Backend.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <arv.h>

#include <cstring>

static_assert(korvid2::pfnc::Mono8 == ARV_PIXEL_FORMAT_MONO_8, "PFNC code of Mono8");
static_assert(korvid2::pfnc::BayerGR8 == ARV_PIXEL_FORMAT_BAYER_GR_8, "PFNC code of BayerGR8");
static_assert(korvid2::pfnc::BayerRG8 == ARV_PIXEL_FORMAT_BAYER_RG_8, "PFNC code of BayerRG8");
static_assert(korvid2::pfnc::BayerGB8 == ARV_PIXEL_FORMAT_BAYER_GB_8, "PFNC code of BayerGB8");
static_assert(korvid2::pfnc::BayerBG8 == ARV_PIXEL_FORMAT_BAYER_BG_8, "PFNC code of BayerBG8");
static_assert(korvid2::pfnc::RGB8 == ARV_PIXEL_FORMAT_RGB_8_PACKED, "PFNC code of RGB8");

namespace korvid2 {
namespace {

int channelsOf(uint32_t pixelFormat)
{
    switch (pixelFormat) {
    case pfnc::Mono8:
    case pfnc::BayerGR8:
    case pfnc::BayerRG8:
    case pfnc::BayerGB8:
    case pfnc::BayerBG8:
        return 1;
    case pfnc::RGB8:
        return 3;
    default:
        return 0;
    }
}

// OpenCV names a Bayer pattern by the second row's second and third pixels,
// GenICam by the first row's first two: the same mosaic, diagonally shifted.
int bayerConversion(uint32_t pixelFormat, bool colour)
{
    switch (pixelFormat) {
    case pfnc::BayerRG8: return colour ? cv::COLOR_BayerBG2RGB : cv::COLOR_BayerBG2GRAY;
    case pfnc::BayerBG8: return colour ? cv::COLOR_BayerRG2RGB : cv::COLOR_BayerRG2GRAY;
    case pfnc::BayerGR8: return colour ? cv::COLOR_BayerGB2RGB : cv::COLOR_BayerGB2GRAY;
    case pfnc::BayerGB8: return colour ? cv::COLOR_BayerGR2RGB : cv::COLOR_BayerGR2GRAY;
    default: return -1;
    }
}

void convertInto(const cv::Mat& source, uint32_t pixelFormat, cv::Mat& target, bool colour)
{
    const int bayer = bayerConversion(pixelFormat, colour);
    if (bayer >= 0)
        cv::cvtColor(source, target, bayer);
    else if (source.channels() == target.channels())
        source.copyTo(target);
    else
        cv::cvtColor(source, target, colour ? cv::COLOR_GRAY2RGB : cv::COLOR_RGB2GRAY);
}

void clearRowPadding(unsigned char* out, int stride, int rowBytes, int height)
{
    if (stride == rowBytes)
        return;
    for (int y = 0; y < height; ++y)
        std::memset(out + static_cast<size_t>(y) * stride + rowBytes, 0, stride - rowBytes);
}

} // namespace

int convertFrame(const CameraFrame& frame, unsigned char* out, int& size, int format)
{
    if (format != KORVID2_FORMAT_GREY8 && format != KORVID2_FORMAT_RGB24)
        return KORVID2_ERR_ARGUMENT;
    const int sourceChannels = channelsOf(frame.pixelFormat);
    if (sourceChannels == 0 || !frame.data || frame.width <= 0 || frame.height <= 0)
        return KORVID2_ERR_DEVICE;
    // A row too long to count in an int fits no buffer the library can be given.
    const int stride = rowStride(frame.width, format);
    if (stride == 0)
        return KORVID2_ERR_BUFFER;
    const size_t sourceBytes = static_cast<size_t>(frame.width) * frame.height * sourceChannels;
    if (frame.bytes < sourceBytes)
        return KORVID2_ERR_DEVICE;
    const size_t needed = static_cast<size_t>(stride) * frame.height;
    if (!out || size < 0 || static_cast<size_t>(size) < needed)
        return KORVID2_ERR_BUFFER;

    const bool colour = format == KORVID2_FORMAT_RGB24;
    const cv::Mat source(frame.height, frame.width, CV_8UC(sourceChannels), const_cast<unsigned char*>(frame.data));
    cv::Mat target(frame.height, frame.width, colour ? CV_8UC3 : CV_8UC1, out, stride);
    try {
        convertInto(source, frame.pixelFormat, target, colour);
    } catch (const cv::Exception&) {
        return KORVID2_ERR_DEVICE;
    }
    // A conversion that had to reallocate wrote elsewhere: the frame is not in `out`.
    if (target.data != out)
        return KORVID2_ERR_DEVICE;
    clearRowPadding(out, stride, frame.width * (colour ? 3 : 1), frame.height);
    size = static_cast<int>(needed);
    return KORVID2_OK;
}

} // namespace korvid2
