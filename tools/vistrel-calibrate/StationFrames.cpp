#include "StationFrames.h"

#include "ImageConversion.h"
#include "SettingKeys.h"
#include "korvid2.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

constexpr int maxSlots = 4;

QString serialOf(int device)
{
    char serial[16] = {};
    CameraReadSerialNumber(device, serial, 12);
    serial[12] = '\0';
    return QString::fromLatin1(serial);
}

QImage greyFrame(int device)
{
    int width = 0, height = 0, size = 0;
    CameraGetImageSize(device, &width, &height);
    CameraGetImageBufferSize(device, &size, KORVID2_FORMAT_GREY8);
    if (width <= 0 || height <= 0 || size < width * height)
        return QImage();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    int filled = size;
    if (CameraQueryImage(device, bytes.data(), &filled, KORVID2_FORMAT_GREY8) != KORVID2_OK)
        return QImage();
    // The library pads its rows; the image gets rows of its own length.
    QImage frame(width, height, QImage::Format_Grayscale8);
    const int stride = size / height;
    for (int y = 0; y < height; ++y)
        std::copy_n(bytes.data() + std::size_t(y) * stride, width, frame.scanLine(y));
    return frame;
}

// The device of each slot, as the program assigns them at start-up.
bool assignDevices(const QSettings& settings, int count, std::array<int, maxSlots>& devices, QString& problem)
{
    QStringList configured;
    for (int slot = 0; slot < maxSlots; ++slot)
        configured << readSetting(settings, Keys::cameraSerial(slot));
    const bool firstRun = std::all_of(configured.begin(), configured.end(), [](const QString& s) { return s.isEmpty(); });
    QStringList serials;
    for (int device = 0; device < count; ++device)
        serials << serialOf(device);
    for (int slot = 0; slot < count; ++slot) {
        devices[slot] = firstRun ? slot : int(serials.indexOf(configured[slot]));
        if (devices[slot] < 0) {
            problem = QStringLiteral("Set sn correctly first. Camera/Cam%1 is %2, which no attached camera has.")
                          .arg(slot)
                          .arg(configured[slot]);
            return false;
        }
    }
    return true;
}

} // namespace

StationFrames StationFrames::grab(const QSettings& settings)
{
    StationFrames station;
    int attached = 0;
    CameraGetCount(&attached);
    int count = std::min({attached, maxSlots, readSetting(settings, Keys::cameraLimit)});
    const int demo = std::clamp(readSetting(settings, Keys::demoCount), 0, maxSlots);
    const bool demoMode = demo >= 1 && count <= 0;
    station.cameraCount = std::max(demoMode ? demo : count, 0);
    if (station.cameraCount == 0) {
        station.problem = QStringLiteral("No camera to calibrate.");
        return station;
    }

    if (demoMode) {
        station.frameSize = QSize(readSetting(settings, Keys::frameWidth), readSetting(settings, Keys::frameHeight));
        for (int slot = 0; slot < station.cameraCount; ++slot)
            station.frames[slot] = ImageConversion::converted(QImage(QString::number(slot) + ".jpg"),
                                                              QImage::Format_Grayscale8);
        return station;
    }

    for (int device = 0; device < station.cameraCount; ++device) {
        CameraInit(device);
        CameraSetTimeout(device, readSetting(settings, Keys::timeoutMs));
    }
    int width = 0, height = 0;
    CameraGetImageSize(0, &width, &height);
    station.frameSize = QSize(width, height);
    std::array<int, maxSlots> devices{};
    if (assignDevices(settings, station.cameraCount, devices, station.problem)) {
        for (int slot = 0; slot < station.cameraCount && station.problem.isEmpty(); ++slot) {
            station.frames[slot] = greyFrame(devices[slot]);
            if (station.frames[slot].isNull())
                station.problem = QStringLiteral("Camera %1 delivered no frame.").arg(slot);
        }
    }
    for (int device = 0; device < station.cameraCount; ++device)
        CameraFree(device);
    return station;
}
