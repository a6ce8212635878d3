// One camera that reports whatever frame size a test gives it, so that sizes
// no real or simulated camera has can reach the library's callers. Its
// queries time out: it never has a frame.
#pragma once

#include "korvid2.h"
#include "korvid2/Backend.h"

#include <atomic>
#include <string>

class SizedBackend : public korvid2::Backend
{
public:
    SizedBackend(int width, int height) : width(width), height(height) {}

    int count() override { return 1; }
    int init(int dev) override { return known(dev); }
    int release(int dev) override { return known(dev); }
    int serialNumber(int dev, std::string& serial) override
    {
        serial = "SIZED";
        return known(dev);
    }
    int imageSize(int dev, int& w, int& h) override
    {
        w = width;
        h = height;
        return known(dev);
    }
    int queryImage(int dev, unsigned char*, int&, int) override
    {
        return dev == 0 ? KORVID2_ERR_TIMEOUT : KORVID2_ERR_INDEX;
    }
    int triggerShot(int dev) override { return known(dev); }
    int resolutionCount(int dev, int& n) override
    {
        n = 1;
        return known(dev);
    }
    int resolution(int dev, int, int& w, int& h) override { return imageSize(dev, w, h); }
    int setResolution(int dev, int, int& w, int& h) override { return imageSize(dev, w, h); }
    int setInt(int dev, korvid2::IntParam, int) override { return known(dev); }
    int getInt(int dev, korvid2::IntParam, int& value) override
    {
        value = 0;
        return known(dev);
    }
    int setReal(int dev, korvid2::RealParam, double) override { return known(dev); }
    int getReal(int dev, korvid2::RealParam, double& value) override
    {
        value = 1.0;
        return known(dev);
    }
    int setFlag(int dev, korvid2::FlagParam, bool) override { return known(dev); }
    int getFlag(int dev, korvid2::FlagParam, bool& value) override
    {
        value = false;
        return known(dev);
    }
    int loadParameters(int dev, int) override { return known(dev); }
    int saveParameters(int dev, int) override { return known(dev); }

    std::atomic<int> width;
    std::atomic<int> height;

private:
    static int known(int dev) { return dev == 0 ? KORVID2_OK : KORVID2_ERR_INDEX; }
};
