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
    // Written with every seam checked and good; written, but a seam is
    // unchecked or poor; nothing written.
    enum class Outcome { Checked, Doubtful, NotWritten };

    struct Result
    {
        Outcome outcome = Outcome::NotWritten;
        QStringList report; // what was done, for the standard output
        QStringList problems;
        // Seams unchecked or poor, one sentence each.
        QStringList doubts;
    };

    // The identity board is looked for first; a plain chessboard serves when
    // no camera shows it. `board`: the inner corners a plain board shows at
    // least, if given; it is then stored, as the window stores what the
    // operator answers. `stitched`: where to write the stitched picture, if anywhere.
    static Result run(QSettings& settings, const StationFrames& station, std::optional<QSize> board,
                      const QString& stitched = QString());
};
