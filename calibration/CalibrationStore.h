#pragma once

#include "CalibrationRun.h"
#include "GridCounts.h"

#include <QSize>
#include <QStringList>

#include <optional>

class QSettings;

// What a successful calibration run leaves behind, the same whether the
// window or the headless tool ran it: the calibration files, the grid counts,
// the switch turned on and the joined pictures' stored positions.
class CalibrationStore
{
public:
    struct Written
    {
        // One message per calibration file that could not be written.
        QStringList unwrittenFiles;
        // False when the settings file could not be written.
        bool settingsWritten = true;
    };

    // `pixelsPerMm`: the stitched picture's scale, when the board told it.
    static Written keep(QSettings& settings, const CalibrationOutcome& outcome, const GridCounts& counts,
                        int cameraCount, int layoutMode, QSize frame, std::optional<double> pixelsPerMm = std::nullopt);
};
