#include "CalibrationRun.h"

#include "CornerOrder.h"
#include "FrameBounds.h"
#include "RemapTables.h"

#include <opencv2/imgproc.hpp>

#include <QStringList>

#include <cmath>
#include <vector>

namespace {

bool isUsable(const CellSize& cell)
{
    return std::isfinite(cell.width) && std::isfinite(cell.height) && cell.width > 0 && cell.height > 0;
}

// The points are narrowed into float storage on purpose: a float conversion
// whose result is widened again straight away is dropped by GCC 12's
// vectorizer at -O2, and the corners must be exactly what the file holds.
std::array<cv::Point2f, 4> singlePrecision(const QList<CornerRecord>& records)
{
    std::array<cv::Point2f, 4> narrow;
    for (int k = 0; k < 4; ++k)
        narrow[k] = cv::Point2f(float(records[k].point.x()), float(records[k].point.y()));
    return narrow;
}

QList<QPointF> widened(const std::array<cv::Point2f, 4>& points)
{
    QList<QPointF> wide;
    for (const cv::Point2f& p : points)
        wide.append(QPointF(p.x, p.y));
    return wide;
}

// The corners where an ideal lens would have shown them.
QList<CornerRecord> straightened(const QList<CornerRecord>& records, const LensModel& lens)
{
    if (lens.isIdeal())
        return records;
    std::vector<cv::Point2d> shown;
    for (const CornerRecord& record : records)
        shown.emplace_back(record.point.x(), record.point.y());
    const std::vector<cv::Point2d> ideal = lens.undistort(shown);
    QList<CornerRecord> result = records;
    for (int k = 0; k < result.size(); ++k)
        result[k].point = QPointF(ideal[std::size_t(k)].x, ideal[std::size_t(k)].y);
    return result;
}

bool allFinite(const std::array<cv::Point2f, 4>& points)
{
    for (const cv::Point2f& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    return true;
}

} // namespace

CalibrationOutcome CalibrationRun::compute(const CornerLists& corners, const GridCounts& counts, int cameraCount,
                                           const CameraCells& cells, const CornerPlaces& placesNow,
                                           bool squareCells, const std::array<LensModel, 4>& lenses)
{
    CalibrationOutcome outcome;
    auto refuse = [&outcome](const QString& message) {
        outcome = CalibrationOutcome();
        outcome.refusal = message;
        return outcome;
    };

    if (cameraCount < 1 || !CornerOrder::recordsComplete(corners, cameraCount))
        return refuse(CornerOrder::incompleteMessage());
    const QString badCount = countProblem(counts, cameraCount);
    if (!badCount.isEmpty())
        return refuse(badCount);
    const QSize frame = cells.frameSize();
    if (frame.isEmpty())
        return refuse(tr("The frame size %1 x %2 leaves nothing to calibrate.").arg(frame.width()).arg(frame.height()));
    if (!FrameBounds::accepts(frame))
        return refuse(FrameBounds::refusal(frame));

    outcome.orderedCorners = corners;
    CornerOrder::orderCorners(outcome.orderedCorners, cameraCount, cells, placesNow);

    CellSize cell = cellSize(straightened(outcome.orderedCorners[0], lenses[0]), counts.x[0], counts.y[0]);
    if (squareCells)
        cell.height = cell.width = std::round(cell.width);
    if (!isUsable(cell))
        return refuse(noAreaMessage(0));
    outcome.cell = cell;

    std::vector<MapJob> jobs(cameraCount);
    for (int slot = 0; slot < cameraCount; ++slot) {
        SlotCalibration& calibration = outcome.cameras[slot];
        const auto source = singlePrecision(outcome.orderedCorners[slot]);
        const auto ideal = singlePrecision(straightened(outcome.orderedCorners[slot], lenses[slot]));
        const cv::Point2f anchor =
            squareCells ? cv::Point2f(std::round(ideal[0].x), std::round(ideal[0].y)) : ideal[0];
        const auto destination = destinationCorners(anchor, counts.x[slot], counts.y[slot], cell);
        if (!allFinite(ideal) || !allFinite(destination))
            return refuse(noAreaMessage(slot));
        calibration.sourceCorners = widened(source);
        calibration.destinationCorners = widened(destination);
        calibration.lens = lenses[slot];
        calibration.matrix = cv::getPerspectiveTransform(ideal.data(), destination.data(), cv::DECOMP_LU);
        jobs[slot].matrix = calibration.matrix;
        jobs[slot].lens = calibration.lens;
        jobs[slot].size = cv::Size(frame.width(), frame.height());
    }

    buildMapsTogether(jobs);
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (jobs[slot].failure == MapJob::Failure::Memory)
            return refuse(tablesOutOfMemoryMessage(frame));
        // Three corners on a line, or two on one spot, leave no perspective to undo.
        if (!jobs[slot].built)
            return refuse(noAreaMessage(slot));
        outcome.cameras[slot].map1 = jobs[slot].map1;
        outcome.cameras[slot].map2 = jobs[slot].map2;
    }
    return outcome;
}

QString CalibrationRun::tablesOutOfMemoryMessage(QSize frame)
{
    return tr("There is not enough memory for the remap tables of %1 x %2 frames.").arg(frame.width()).arg(frame.height());
}

QString CalibrationRun::noAreaMessage(int slot)
{
    return tr("Camera %1: the marked corners enclose no area; please mark them again.").arg(slot);
}

QString CalibrationRun::countProblem(const GridCounts& counts, int cameraCount)
{
    for (int slot = 0; slot < std::min(cameraCount, int(counts.x.size())); ++slot) {
        if (counts.x[slot] < 1)
            return tr("Camera %1: the X grid count is %2; it must be 1 or more.").arg(slot).arg(counts.x[slot]);
        if (counts.y[slot] < 1)
            return tr("Camera %1: the Y grid count is %2; it must be 1 or more.").arg(slot).arg(counts.y[slot]);
    }
    return QString();
}

CellSize CalibrationRun::cellSize(const QList<CornerRecord>& orderedCorners, int xCount, int yCount)
{
    if (orderedCorners.size() != 4)
        return CellSize();
    const QPointF& topLeft = orderedCorners[0].point;
    const QPointF& topRight = orderedCorners[1].point;
    const QPointF& bottomRight = orderedCorners[3].point;
    return CellSize{float((topRight.x() - topLeft.x()) / xCount), float((bottomRight.y() - topLeft.y()) / yCount)};
}

std::array<cv::Point2f, 4> CalibrationRun::destinationCorners(const cv::Point2f& topLeft, int xCount, int yCount,
                                                              const CellSize& cell)
{
    const float right = float(xCount) * cell.width + topLeft.x;
    const float bottom = float(yCount) * cell.height + topLeft.y;
    return {topLeft, cv::Point2f(right, topLeft.y), cv::Point2f(topLeft.x, bottom), cv::Point2f(right, bottom)};
}

QString CalibrationRun::joinCounts(const std::array<int, 4>& counts, int cameraCount)
{
    QStringList parts;
    for (int slot = 0; slot < std::min(cameraCount, int(counts.size())); ++slot)
        parts.append(QString::number(counts[slot]));
    return parts.join(QLatin1Char(','));
}
