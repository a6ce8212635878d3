#include "CalibrationLoader.h"

#include "CalibrationFile.h"
#include "FrameBounds.h"
#include "RemapTables.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

bool deliversOtherSize(cv::Size delivered, cv::Size frameSize)
{
    return !delivered.empty() && delivered != frameSize;
}

} // namespace

QString CalibrationLoader::tablesProblem(const MapJob& job, const QString& file)
{
    if (job.failure == MapJob::Failure::Memory)
        return tr("There is not enough memory for the remap tables of calibration file %1 (%2 x %3 frames); "
                  "calibration is off.")
            .arg(file)
            .arg(job.size.width)
            .arg(job.size.height);
    return tr("Calibration file %1 is not usable (no remap tables can be built from its matrix); calibration is off.")
        .arg(file);
}

LoadedCalibrations CalibrationLoader::load(int cameraCount, cv::Size frameSize,
                                           const std::array<cv::Size, 4>& deliveredSizes)
{
    LoadedCalibrations result;
    const int count = std::clamp(cameraCount, 0, int(result.cameras.size()));
    const QString sizeRefusal = FrameBounds::refusal(frameSize.width, frameSize.height);

    std::vector<int> jobSlots;
    std::vector<MapJob> jobs;
    bool sizeRefused = false;
    for (int slot = 0; slot < count; ++slot) {
        const QString name = CalibrationFile::fileName(slot);
        if (!QFileInfo::exists(name))
            continue;
        QString error;
        std::optional<SlotCalibration> stored = CalibrationFile::read(name, &error);
        if (!stored) {
            result.errors.append(error);
            continue;
        }
        if (!sizeRefusal.isEmpty()) {
            sizeRefused = true;
            continue;
        }
        result.cameras[slot] = *stored;
        if (deliversOtherSize(deliveredSizes[slot], frameSize)) {
            result.loaded[slot] = true;
            continue;
        }
        jobSlots.push_back(slot);
        MapJob job;
        job.matrix = stored->matrix;
        job.lens = stored->lens;
        job.size = frameSize;
        jobs.push_back(job);
    }
    if (sizeRefused)
        result.errors.append(tr("%1 Calibration is off.").arg(sizeRefusal));

    buildMapsTogether(jobs);

    for (std::size_t i = 0; i < jobSlots.size(); ++i) {
        const int slot = jobSlots[i];
        if (!jobs[i].built) {
            result.cameras[slot] = SlotCalibration();
            result.errors.append(tablesProblem(jobs[i], CalibrationFile::fileName(slot)));
            continue;
        }
        result.cameras[slot].map1 = jobs[i].map1;
        result.cameras[slot].map2 = jobs[i].map2;
        result.loaded[slot] = true;
    }

    result.complete = std::all_of(result.loaded.begin(), result.loaded.begin() + count, [](bool b) { return b; });
    return result;
}
