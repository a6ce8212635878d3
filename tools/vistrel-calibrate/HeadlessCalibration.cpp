#include "HeadlessCalibration.h"

#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CalibrationStore.h"
#include "CornerFinder.h"
#include "SeamMeasure.h"
#include "SettingKeys.h"
#include "StitchedPicture.h"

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

QString cornerLine(int slot, const ProposedCorners& proposal, bool identity)
{
    QStringList points;
    for (const QPointF& corner : proposal.corners)
        points << QStringLiteral("(%1, %2)").arg(corner.x()).arg(corner.y());
    return QStringLiteral("Camera %1: corners %2, %3 x %4 cells%5")
        .arg(slot)
        .arg(points.join(QLatin1Char(' ')))
        .arg(proposal.xCount)
        .arg(proposal.yCount)
        .arg(identity ? QStringLiteral(" on the identity board")
                      : QStringLiteral(" on a plain chessboard (the largest rectangle it sees)"));
}

} // namespace

HeadlessCalibration::Result HeadlessCalibration::run(QSettings& settings, const StationFrames& station,
                                                     std::optional<QSize> board, const QString& stitched)
{
    Result result;
    const int count = station.cameraCount;
    const int layoutMode = readSetting(settings, Keys::layoutMode);
    const IdentityBoard identityBoard = IdentityBoard::fromSettings(settings);
    std::optional<FoundCorners> identity = CornerFinder::findIdentity(station.frames, count, identityBoard, layoutMode);
    const FoundCorners found =
        identity ? *identity : CornerFinder::find(station.frames, count, boardOf(settings, board));
    if (!found.problem.isEmpty())
        result.problems << found.problem;
    for (const int slot : found.missing(count)) {
        if (found.problem.isEmpty())
            result.problems << QStringLiteral("No chessboard found on camera %1.").arg(slot);
    }
    if (!result.problems.isEmpty())
        return result;

    const CornerLists corners = found.cornerLists(count);
    const GridCounts counts = found.gridCounts(count);
    for (int slot = 0; slot < count; ++slot)
        result.report << cornerLine(slot, *found.proposals[slot], found.identity);
    result.report << found.lensLines(count);
    const QSize frame = station.frameSize;
    const CalibrationOutcome outcome = CalibrationRun::compute(
        corners, counts, count, CameraCells(layoutMode, frame.width(), frame.height()), {}, found.identity,
        found.lensModels());
    if (!outcome.accepted()) {
        result.problems << outcome.refusal;
        return result;
    }
    const CalibrationStore::Written written =
        CalibrationStore::keep(settings, outcome, counts, count, layoutMode, frame,
                               found.identity ? std::optional(double(outcome.cell.width) / identityBoard.squareMm)
                                              : std::nullopt);
    result.problems << written.unwrittenFiles;
    if (!written.settingsWritten)
        result.problems << QStringLiteral("Cannot write %1.").arg(settings.fileName());
    if (written.unwrittenFiles.isEmpty()) {
        result.report << QStringLiteral("Wrote %1 to %2 and the grid counts, the layout and the calibration switch "
                                        "to %3.")
                             .arg(CalibrationFile::fileName(0), CalibrationFile::fileName(count - 1), settings.fileName());
    }
    if (!stitched.isEmpty()) {
        const QImage picture = StitchedPicture::compose(station.frames, outcome.cameras, layoutMode, count, frame);
        if (picture.isNull() || !picture.save(stitched, "PNG"))
            result.problems << QStringLiteral("Cannot write the stitched picture %1.").arg(stitched);
        else
            result.report << QStringLiteral("Wrote the stitched picture %1 (%2 x %3).")
                                 .arg(stitched)
                                 .arg(picture.width())
                                 .arg(picture.height());
    }
    const QList<SeamFigure> seams =
        SeamMeasure::measure(found.grids, found.identity, outcome.cameras, layoutMode, count, frame);
    result.report << SeamMeasure::text(seams);
    result.doubts = SeamMeasure::doubts(seams);
    if (!result.problems.isEmpty())
        result.outcome = Outcome::NotWritten;
    else
        result.outcome = result.doubts.isEmpty() ? Outcome::Checked : Outcome::Doubtful;
    return result;
}
