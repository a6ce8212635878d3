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
    AravisCamera* camera(int dev) override
    {
        return dev >= 0 && dev < static_cast<int>(cameras.size()) ? cameras[dev].get() : nullptr;
    }

private:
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
    korvid2::AravisCamera* camera = korvid2::installedAravis->camera(dev);
    return camera ? camera->setNumericFeature(feature, value) : KORVID2_ERR_INDEX;
}

} // namespace korvid2test
