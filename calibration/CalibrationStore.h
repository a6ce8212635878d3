#pragma once

#include "CalibrationRun.h"
#include "GridCounts.h"

#include <QSize>
#include <QStringList>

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

    static Written keep(QSettings& settings, const CalibrationOutcome& outcome, const GridCounts& counts,
                        int cameraCount, int layoutMode, QSize frame);
};
