#include "CalibrationLoader.h"

#include "CalibrationFile.h"
#include "RemapTables.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

LoadedCalibrations CalibrationLoader::load(int cameraCount, cv::Size frameSize)
{
    LoadedCalibrations result;
    const int count = std::clamp(cameraCount, 0, int(result.cameras.size()));

    std::vector<int> readSlots;
    std::vector<MapJob> jobs;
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
        result.cameras[slot] = *stored;
        readSlots.push_back(slot);
        MapJob job;
        job.matrix = stored->matrix;
        job.size = frameSize;
        jobs.push_back(job);
    }

    buildMapsTogether(jobs);

    for (std::size_t i = 0; i < readSlots.size(); ++i) {
        const int slot = readSlots[i];
        if (!jobs[i].built) {
            result.cameras[slot] = SlotCalibration();
            result.errors.append(tr("Calibration file %1 is not usable (no remap tables can be built "
                                    "from its matrix); calibration is off.")
                                     .arg(CalibrationFile::fileName(slot)));
            continue;
        }
        result.cameras[slot].map1 = jobs[i].map1;
        result.cameras[slot].map2 = jobs[i].map2;
        result.loaded[slot] = true;
    }

    result.complete = std::all_of(result.loaded.begin(), result.loaded.begin() + count, [](bool b) { return b; });
    return result;
}
