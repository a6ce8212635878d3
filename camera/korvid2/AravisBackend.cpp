// Real GenICam cameras (USB3 Vision, and GigE Vision on request) through Aravis.
#include "korvid2.h"
#include "korvid2_test.h"
#include "korvid2/AravisCamera.h"
#include "korvid2/Backend.h"

#include <arv.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace korvid2 {
namespace {

bool environmentFlag(const char* name)
{
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

// USB3 Vision always; GigE Vision discovery broadcasts on every network
// interface, so it runs only on request, as does Aravis's fake camera.
void chooseInterfaces()
{
    const bool gige = environmentFlag("KORVID2_ARAVIS_GIGE");
    const bool fake = environmentFlag("KORVID2_ARAVIS_FAKE");
    const unsigned count = arv_get_n_interfaces();
    for (unsigned i = 0; i < count; ++i) {
        const std::string id = arv_get_interface_id(i);
        const bool wanted = id == "USB3Vision" || (id == "GigEVision" && gige) || (id == "Fake" && fake);
        if (wanted)
            arv_enable_interface(id.c_str());
        else
            arv_disable_interface(id.c_str());
    }
}

std::vector<std::unique_ptr<AravisCamera>> enumerateCameras()
{
    chooseInterfaces();
    arv_update_device_list();
    std::vector<std::unique_ptr<AravisCamera>> cameras;
    const unsigned count = arv_get_n_devices();
    for (unsigned i = 0; i < count; ++i) {
        const char* id = arv_get_device_id(i);
        const char* serial = arv_get_device_serial_nbr(i);
        if (id)
            cameras.push_back(std::make_unique<AravisCamera>(id, serial ? serial : ""));
    }
    return cameras;
}

class AravisBackend;

// The Aravis backend that the test hooks installed, while it serves.
AravisBackend* installedAravis = nullptr;

class AravisBackend : public Backend
{
public:
    explicit AravisBackend(std::vector<std::unique_ptr<AravisCamera>> found)
        : cameras(std::move(found))
    {
    }

    ~AravisBackend() override
    {
        if (installedAravis == this)
            installedAravis = nullptr;
    }

    int count() override { return static_cast<int>(cameras.size()); }
    int init(int dev) override { return call(dev, &AravisCamera::open); }
    int release(int dev) override { return call(dev, &AravisCamera::close); }

    int serialNumber(int dev, std::string& serial) override
    {
        if (!valid(dev))
            return KORVID2_ERR_INDEX;
        serial = cameras[dev]->serialNumber();
        return KORVID2_OK;
    }

    int imageSize(int dev, int& width, int& height) override { return call(dev, &AravisCamera::imageSize, width, height); }
    int queryImage(int dev, unsigned char* buffer, int& size, int format) override
    {
        return call(dev, &AravisCamera::queryImage, buffer, size, format);
    }
    int triggerShot(int dev) override { return call(dev, &AravisCamera::triggerShot); }

    int resolutionCount(int dev, int& count) override { return call(dev, &AravisCamera::resolutionCount, count); }
    int resolution(int dev, int index, int& width, int& height) override
    {
        return call(dev, &AravisCamera::resolution, index, width, height);
    }
    int setResolution(int dev, int index, int& width, int& height) override
    {
        return call(dev, &AravisCamera::setResolution, index, width, height);
    }

    int setInt(int dev, IntParam param, int value) override { return call(dev, &AravisCamera::setInt, param, value); }
    int getInt(int dev, IntParam param, int& value) override { return call(dev, &AravisCamera::getInt, param, value); }
    int setReal(int dev, RealParam param, double value) override { return call(dev, &AravisCamera::setReal, param, value); }
    int getReal(int dev, RealParam param, double& value) override { return call(dev, &AravisCamera::getReal, param, value); }
    int setFlag(int dev, FlagParam param, bool value) override { return call(dev, &AravisCamera::setFlag, param, value); }
    int getFlag(int dev, FlagParam param, bool& value) override { return call(dev, &AravisCamera::getFlag, param, value); }

    int loadParameters(int dev, int set) override { return call(dev, &AravisCamera::loadParameters, set); }
    int saveParameters(int dev, int set) override { return call(dev, &AravisCamera::saveParameters, set); }

    int setNumericFeature(int dev, const std::string& feature, double value)
    {
        return call(dev, &AravisCamera::setNumericFeature, feature, value);
    }

private:
    bool valid(int dev) const { return dev >= 0 && dev < static_cast<int>(cameras.size()); }

    template <typename Method, typename... Args>
    int call(int dev, Method method, Args&&... args)
    {
        if (!valid(dev))
            return KORVID2_ERR_INDEX;
        return (cameras[dev].get()->*method)(std::forward<Args>(args)...);
    }

    const std::vector<std::unique_ptr<AravisCamera>> cameras;
};

void installAravis(std::vector<std::unique_ptr<AravisCamera>> cameras)
{
    auto backend = std::make_unique<AravisBackend>(std::move(cameras));
    AravisBackend* raw = backend.get();
    installBackend(std::move(backend));
    installedAravis = raw;
}

} // namespace

std::unique_ptr<Backend> makeAravisBackend()
{
    return std::make_unique<AravisBackend>(enumerateCameras());
}

} // namespace korvid2

namespace korvid2test {

void useAravisCameras() { korvid2::installAravis(korvid2::enumerateCameras()); }

void useAravisFakeCameras(const std::vector<std::string>& serials)
{
    std::vector<std::unique_ptr<korvid2::AravisCamera>> cameras;
    for (const std::string& serial : serials)
        cameras.push_back(korvid2::AravisCamera::fake(serial));
    korvid2::installAravis(std::move(cameras));
}

int setAravisFeature(int dev, const std::string& feature, double value)
{
    if (!korvid2::installedAravis)
        return KORVID2_ERR_NOT_OPEN;
    return korvid2::installedAravis->setNumericFeature(dev, feature, value);
}

} // namespace korvid2test
