#pragma once

#include "StationFrames.h"

#include <QSize>
#include <QStringList>

#include <optional>

class QSettings;

// Find Corners and Execute on the station's current frames, as the window
// does them with the proposal taken unchanged: the calibration files, the
// grid counts, the calibrated layout's positions and the seam figures.
class HeadlessCalibration
{
public:
    struct Result
    {
        bool succeeded = false;
        QStringList report; // what was done, for the standard output
        QStringList problems;
    };

    // `board`: the inner corners the board shows at least, if given; it is
    // then stored, as the window stores what the operator answers.
    static Result run(QSettings& settings, const StationFrames& station, std::optional<QSize> board);
};
