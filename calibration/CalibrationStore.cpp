#include "CalibrationStore.h"

#include "CalibrationFile.h"
#include "FileWriting.h"
#include "SettingKeys.h"
#include "StitchedPlacement.h"

#include <QSettings>

namespace {

// Where the calibrated Rearrange puts the joined pictures, stored as it stores them.
void storeLayout(QSettings& settings, const CalibrationOutcome& outcome, int layoutMode, int count, QSize frame)
{
    std::array<QList<QPointF>, 4> destination;
    for (int slot = 0; slot < count; ++slot)
        destination[slot] = outcome.cameras[slot].destinationCorners;
    const StitchedPlacement placement = StitchedPlacement::of(destination, layoutMode, count, frame);
    for (int slot = 0; slot < count; ++slot) {
        writeSetting(settings, Keys::pictureX(slot), placement.positions[slot].x());
        writeSetting(settings, Keys::pictureY(slot), placement.positions[slot].y());
    }
}

} // namespace

CalibrationStore::Written CalibrationStore::keep(QSettings& settings, const CalibrationOutcome& outcome,
                                                 const GridCounts& counts, int cameraCount, int layoutMode,
                                                 QSize frame, std::optional<double> pixelsPerMm)
{
    Written written;
    written.unwrittenFiles = CalibrationFile::writeAll(outcome.cameras, cameraCount);
    writeSetting(settings, Keys::gridCountsX, CalibrationRun::joinCounts(counts.x, cameraCount));
    writeSetting(settings, Keys::gridCountsY, CalibrationRun::joinCounts(counts.y, cameraCount));
    writeSetting(settings, Keys::calibrationEnabled, 1);
    storeLayout(settings, outcome, layoutMode, cameraCount, frame);
    if (pixelsPerMm)
        writeSetting(settings, Keys::pixelsPerMm, *pixelsPerMm);
    settings.sync();
    written.settingsWritten = settings.status() == QSettings::NoError;
    if (!written.settingsWritten)
        FileWriting::logFailure(QStringLiteral("settings"), settings.fileName(),
                                QStringLiteral("the settings file cannot be written"));
    return written;
}
