#include "HeadlessCalibration.h"

#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CalibrationStore.h"
#include "CornerFinder.h"
#include "SeamMeasure.h"
#include "SettingKeys.h"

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
    const CalibrationStore::Written written =
        CalibrationStore::keep(settings, outcome, counts, count, layoutMode, frame);
    result.problems << written.unwrittenFiles;
    if (!written.settingsWritten)
        result.problems << QStringLiteral("Cannot write %1.").arg(settings.fileName());
    if (written.unwrittenFiles.isEmpty()) {
        result.report << QStringLiteral("Wrote %1 to %2 and the grid counts, the layout and the calibration switch "
                                        "to %3.")
                             .arg(CalibrationFile::fileName(0), CalibrationFile::fileName(count - 1), settings.fileName());
    }
    result.report << SeamMeasure::text(SeamMeasure::measure(found.grids, outcome.cameras, layoutMode, count, frame));
    result.succeeded = result.problems.isEmpty();
    return result;
}
