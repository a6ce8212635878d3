// One camera that reports whatever frame size a test gives it, so that sizes
// no real or simulated camera has can reach the library's callers. Its
// queries time out: it never has a frame.
#pragma once

#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2/Camera.h"

#include <atomic>
#include <string>
#include <vector>

class SizedCamera : public korvid2::Camera
{
public:
    SizedCamera(int width, int height) : width(width), height(height) {}

    int open() override { return KORVID2_OK; }
    int close() override { return KORVID2_OK; }
    int serialNumber(std::string& serial) override
    {
        serial = "SIZED";
        return KORVID2_OK;
    }
    int imageSize(int& w, int& h) override
    {
        w = width;
        h = height;
        return KORVID2_OK;
    }
    int queryImage(unsigned char*, int&, int) override { return KORVID2_ERR_TIMEOUT; }
    int triggerShot() override { return KORVID2_OK; }
    int triggerSources(std::vector<std::string>& names) override
    {
        names = {"Software"};
        return KORVID2_OK;
    }
    int triggerSource(std::string& name) override
    {
        name = "Software";
        return KORVID2_OK;
    }
    int setTriggerSource(const std::string&) override { return KORVID2_OK; }
    int frameTrigger(unsigned long long& microseconds) override
    {
        microseconds = 0;
        return KORVID2_OK;
    }
    int resolutionCount(int& n) override
    {
        n = 1;
        return KORVID2_OK;
    }
    int resolution(int, int& w, int& h) override { return imageSize(w, h); }
    int setResolution(int, int& w, int& h) override { return imageSize(w, h); }
    int setInt(korvid2::IntParam, int) override { return KORVID2_OK; }
    int getInt(korvid2::IntParam, int& value) override
    {
        value = 0;
        return KORVID2_OK;
    }
    int setReal(korvid2::RealParam, double) override { return KORVID2_OK; }
    int getReal(korvid2::RealParam, double& value) override
    {
        value = 1.0;
        return KORVID2_OK;
    }
    int setFlag(korvid2::FlagParam, bool) override { return KORVID2_OK; }
    int getFlag(korvid2::FlagParam, bool& value) override
    {
        value = false;
        return KORVID2_OK;
    }
    int loadParameters(int) override { return KORVID2_OK; }
    int saveParameters(int) override { return KORVID2_OK; }

private:
    std::atomic<int> width;
    std::atomic<int> height;
};

class SizedBackend : public korvid2::Backend
{
public:
    SizedBackend(int width, int height) : device(width, height) {}

    int count() override { return 1; }
    std::string name() const override { return "sized"; }
    korvid2::Camera* camera(int dev) override { return dev == 0 ? &device : nullptr; }

private:
    SizedCamera device;
};
