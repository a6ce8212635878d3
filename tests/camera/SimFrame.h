// One frame fetched from a simulated camera, with pixel access.
#pragma once

#include "korvid2.h"

#include <vector>

struct SimFrame
{
    int width = 0;
    int height = 0;
    int stride = 0;
    int channels = 1;
    int status = KORVID2_ERR_DEVICE;
    std::vector<unsigned char> bytes;

    bool valid() const { return status == KORVID2_OK; }
    int at(int x, int y, int channel = 0) const
    {
        return bytes[std::size_t(y) * stride + std::size_t(x) * channels + channel];
    }

    // Queries the next frame of `dev`; `status` tells whether it came.
    static SimFrame grab(int dev, int format = KORVID2_FORMAT_GREY8)
    {
        SimFrame frame;
        int size = 0;
        CameraGetImageSize(dev, &frame.width, &frame.height);
        CameraGetImageBufferSize(dev, &size, format);
        frame.channels = format == KORVID2_FORMAT_RGB24 ? 3 : 1;
        frame.stride = frame.height > 0 ? size / frame.height : 0;
        frame.bytes.assign(std::size_t(size > 0 ? size : 1), 0);
        int filled = size;
        frame.status = CameraQueryImage(dev, frame.bytes.data(), &filled, format);
        return frame;
    }
};
