// What a camera source must provide behind the C functions of korvid2.h.
// Each backend guards its own devices: calls for one device may come from
// several threads at once.
#pragma once

#include <memory>
#include <string>

namespace korvid2 {

enum class IntParam { Gain, AdvancedGain, Exposure, BlackLevel, AETarget, Delay, Timeout, AntiFlicker, SnapMode };
enum class RealParam { Gamma, Contrast, Saturation };
enum class FlagParam { AutoExposure, AutoGain, MirrorX, MirrorY, Highspeed };

class Backend
{
public:
    virtual ~Backend() = default;

    virtual int count() = 0;
    virtual int init(int dev) = 0;
    virtual int release(int dev) = 0;
    virtual int serialNumber(int dev, std::string& serial) = 0;

    virtual int imageSize(int dev, int& width, int& height) = 0;
    // Fills one frame in `format` (rows padded to 4 bytes); `size` is the
    // buffer's size on entry and the bytes written on success.
    virtual int queryImage(int dev, unsigned char* buffer, int& size, int format) = 0;
    virtual int triggerShot(int dev) = 0;

    virtual int resolutionCount(int dev, int& count) = 0;
    virtual int resolution(int dev, int index, int& width, int& height) = 0;
    virtual int setResolution(int dev, int index, int& width, int& height) = 0;

    virtual int setInt(int dev, IntParam param, int value) = 0;
    virtual int getInt(int dev, IntParam param, int& value) = 0;
    virtual int setReal(int dev, RealParam param, double value) = 0;
    virtual int getReal(int dev, RealParam param, double& value) = 0;
    virtual int setFlag(int dev, FlagParam param, bool value) = 0;
    virtual int getFlag(int dev, FlagParam param, bool& value) = 0;

    virtual int loadParameters(int dev, int set) = 0;
    virtual int saveParameters(int dev, int set) = 0;
};

// Bytes of one row of `width` pixels in `format`, padded to 4 bytes; 0 for an
// unknown format, or for a row longer than an int can count.
int rowStride(int width, int format);

std::unique_ptr<Backend> makeSimulatedBackend(int count);
#ifdef KORVID2_HAVE_ARAVIS
std::unique_ptr<Backend> makeAravisBackend();
#endif

// Replaces the backend that the C functions serve; null restores the choice
// made from the environment. Not safe while another thread calls the library.
void installBackend(std::unique_ptr<Backend> backend);

} // namespace korvid2
