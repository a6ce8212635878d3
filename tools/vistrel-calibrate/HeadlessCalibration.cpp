#include "HeadlessCalibration.h"

#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "SeamMeasure.h"
#include "SettingKeys.h"
#include "StitchedPlacement.h"

#include <QSettings>

namespace {

QSize boardOf(QSettings& settings, std::optional<QSize> given)
{
    if (given) {
        writeSetting(settings, Keys::boardCornersAcross, given->width());
        writeSetting(settings, Keys::boardCornersDown, given->height());
        return *given;
    }
    const QSize stored(readSetting(settings, Keys::boardCornersAcross), readSetting(settings, Keys::boardCornersDown));
    return stored.width() >= 2 && stored.height() >= 2 ? stored : CornerFinder::defaultBoard();
}

QString cornerLine(int slot, const ProposedCorners& proposal)
{
    QStringList points;
    for (const QPointF& corner : proposal.corners)
        points << QStringLiteral("(%1, %2)").arg(corner.x()).arg(corner.y());
    return QStringLiteral("Camera %1: corners %2, %3 x %4 cells%5")
        .arg(slot)
        .arg(points.join(QLatin1Char(' ')))
        .arg(proposal.xCount)
        .arg(proposal.yCount)
        .arg(proposal.onTargets ? QString() : QStringLiteral(" (no targets: the largest rectangle it sees)"));
}

// The run's positions of the joined pictures, stored as Rearrange stores them.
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

HeadlessCalibration::Result HeadlessCalibration::run(QSettings& settings, const StationFrames& station,
                                                     std::optional<QSize> board)
{
    Result result;
    const int count = station.cameraCount;
    const int layoutMode = readSetting(settings, Keys::layoutMode);
    const FoundCorners found = CornerFinder::find(station.frames, count, boardOf(settings, board));
    for (const int slot : found.missing(count))
        result.problems << QStringLiteral("No chessboard found on camera %1.").arg(slot);
    if (!result.problems.isEmpty())
        return result;

    CornerLists corners;
    GridCounts counts;
    for (int slot = 0; slot < count; ++slot) {
        const ProposedCorners& proposal = *found.proposals[slot];
        for (const QPointF& corner : proposal.corners)
            corners[slot].append(CornerRecord{corner, noCorner});
        counts.x[slot] = proposal.xCount;
        counts.y[slot] = proposal.yCount;
        result.report << cornerLine(slot, proposal);
    }
    const QSize frame = station.frameSize;
    const CalibrationOutcome outcome =
        CalibrationRun::compute(corners, counts, count, CameraCells(layoutMode, frame.width(), frame.height()));
    if (!outcome.accepted()) {
        result.problems << outcome.refusal;
        return result;
    }
    const QStringList unwritten = CalibrationFile::writeAll(outcome.cameras, count);
    result.problems << unwritten;
    writeSetting(settings, Keys::gridCountsX, CalibrationRun::joinCounts(counts.x, count));
    writeSetting(settings, Keys::gridCountsY, CalibrationRun::joinCounts(counts.y, count));
    writeSetting(settings, Keys::calibrationEnabled, 1);
    storeLayout(settings, outcome, layoutMode, count, frame);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        result.problems << QStringLiteral("Cannot write %1.").arg(settings.fileName());
    if (unwritten.isEmpty()) {
        result.report << QStringLiteral("Wrote %1 to %2 and the grid counts, the layout and the calibration switch "
                                        "to %3.")
                             .arg(CalibrationFile::fileName(0), CalibrationFile::fileName(count - 1), settings.fileName());
    }
    result.report << SeamMeasure::text(SeamMeasure::measure(found.grids, outcome.cameras, layoutMode, count, frame));
    result.succeeded = result.problems.isEmpty();
    return result;
}
