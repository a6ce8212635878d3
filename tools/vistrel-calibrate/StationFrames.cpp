#include "StationFrames.h"

#include "ImageConversion.h"
#include "SettingKeys.h"
#include "SlotAssignment.h"
#include "korvid2.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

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

} // namespace

StationFrames StationFrames::grab(QSettings& settings)
{
    StationFrames station;
    int attached = 0;
    CameraGetCount(&attached);
    const int demo = std::clamp(readSetting(settings, Keys::demoCount), 0, SlotAssignment::maxSlots);
    station.cameraCount = SlotAssignment::slotCount(attached, readSetting(settings, Keys::cameraLimit), demo);
    if (station.cameraCount == 0) {
        station.problem = QStringLiteral("No camera to calibrate.");
        return station;
    }

    if (demo != 0) {
        station.frameSize = QSize(readSetting(settings, Keys::frameWidth), readSetting(settings, Keys::frameHeight));
        for (int slot = 0; slot < station.cameraCount; ++slot)
            station.frames[slot] = ImageConversion::converted(QImage(QString::number(slot) + ".jpg"),
                                                              QImage::Format_Grayscale8);
        return station;
    }

    const QStringList serials = SlotAssignment::openDevices(station.cameraCount, readSetting(settings, Keys::timeoutMs));
    int width = 0, height = 0;
    CameraGetImageSize(0, &width, &height);
    station.frameSize = QSize(width, height);
    const SlotAssignment::Outcome outcome = SlotAssignment::assign(settings, serials, station.cameraCount, false);
    if (!outcome.accepted())
        station.problem = SlotAssignment::mismatchMessage() + QStringLiteral(" (camera %1)").arg(outcome.unmatchedSlot);
    for (int slot = 0; slot < station.cameraCount && station.problem.isEmpty(); ++slot) {
        station.frames[slot] = greyFrame(outcome.devices[slot]);
        if (station.frames[slot].isNull())
            station.problem = QStringLiteral("Camera %1 delivered no frame.").arg(slot);
    }
    for (int device = 0; device < station.cameraCount; ++device)
        CameraFree(device);
    return station;
}
