#include "SeamMeasure.h"

#include "StitchedPlacement.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct SeamPair
{
    int first;
    int second;
    bool vertical;
};

std::vector<SeamPair> seamsOf(int layoutMode, int cameraCount)
{
    std::vector<SeamPair> seams;
    if (layoutMode != 0) {
        for (int s = 0; s + 1 < cameraCount; ++s)
            seams.push_back({s, s + 1, true});
        return seams;
    }
    for (const SeamPair& seam : {SeamPair{0, 1, true}, SeamPair{2, 3, true}, SeamPair{0, 2, false}, SeamPair{1, 3, false}}) {
        if (seam.second < cameraCount)
            seams.push_back(seam);
    }
    return seams;
}

// The frame point's place in the stitched picture: straightened through the
// camera's lens, then rectified.
QPointF stitchedPoint(const StitchedPlacement& placement, int slot, const SlotCalibration& calibration,
                      const cv::Point2d& frame)
{
    std::vector<cv::Point2d> in{calibration.lens.undistort(frame)}, out;
    cv::perspectiveTransform(in, out, calibration.matrix);
    return placement.scenePoint(slot, QPointF(out[0].x, out[0].y));
}

QRectF shownArea(const StitchedPlacement& placement, int slot)
{
    return QRectF(placement.positions[slot], QSizeF(placement.crops[slot].size()));
}

// The mean distance between the two pictures' places of the board corners
// both saw near the seam, within `reach` of it; nothing when there is none.
// Each corner is found to a few tenths of a pixel in each camera; the mean
// keeps that noise out of how far the pictures are off against each other.
std::optional<double> seamDistance(const ChessboardGrid& a, const ChessboardGrid& b, const SeamPair& pair,
                                   const std::array<SlotCalibration, 4>& calibrations,
                                   const StitchedPlacement& placement, double reach)
{
    const QRectF before = shownArea(placement, pair.first);
    const QRectF after = shownArea(placement, pair.second);
    const double seam = pair.vertical ? after.left() : after.top();
    const double from = pair.vertical ? std::max(before.top(), after.top()) : std::max(before.left(), after.left());
    const double to = pair.vertical ? std::min(before.bottom(), after.bottom()) : std::min(before.right(), after.right());
    double sum = 0;
    int seen = 0;
    for (int r = 0; r < std::min(a.rows(), b.rows()); ++r) {
        for (int c = 0; c < std::min(a.columns(), b.columns()); ++c) {
            if (!a.has(c, r) || !b.has(c, r))
                continue;
            const QPointF pa = stitchedPoint(placement, pair.first, calibrations[pair.first], a.at(c, r));
            const QPointF pb = stitchedPoint(placement, pair.second, calibrations[pair.second], b.at(c, r));
            const QPointF middle = 0.5 * (pa + pb);
            const double across = pair.vertical ? middle.x() : middle.y();
            const double along = pair.vertical ? middle.y() : middle.x();
            if (std::abs(across - seam) > reach || along < from || along > to)
                continue;
            const QPointF d = pa - pb;
            const double distance = std::hypot(d.x(), d.y());
            sum += distance;
            ++seen;
        }
    }
    if (seen == 0)
        return std::nullopt;
    return sum / seen;
}

// One square of the board in the stitched picture, from the first camera's corners.
double squareOf(const ChessboardGrid& grid, const SlotCalibration& calibration)
{
    ChessboardGrid mapped(grid.columns(), grid.rows());
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r))
                continue;
            std::vector<cv::Point2d> in{calibration.lens.undistort(grid.at(c, r))}, out;
            cv::perspectiveTransform(in, out, calibration.matrix);
            mapped.set(c, r, out[0]);
        }
    }
    return mapped.medianCell();
}

} // namespace

QString SeamMeasure::noIdentityReason() { return tr("the board's corners carry no identity"); }

QList<SeamFigure> SeamMeasure::unmeasured(int layoutMode, int cameraCount, const QString& why)
{
    QList<SeamFigure> figures;
    for (const SeamPair& pair : seamsOf(layoutMode, std::clamp(cameraCount, 0, 4)))
        figures.append(SeamFigure{pair.first, pair.second, std::nullopt, why});
    return figures;
}

QList<SeamFigure> SeamMeasure::measure(const std::array<std::optional<ChessboardGrid>, 4>& grids, bool identity,
                                       const std::array<SlotCalibration, 4>& calibrations, int layoutMode,
                                       int cameraCount, QSize frame)
{
    const int count = std::clamp(cameraCount, 0, 4);
    if (!identity)
        return unmeasured(layoutMode, count, noIdentityReason());
    std::array<QList<QPointF>, 4> destination;
    for (int slot = 0; slot < count; ++slot)
        destination[slot] = calibrations[slot].destinationCorners;
    const StitchedPlacement placement = StitchedPlacement::of(destination, layoutMode, count, frame);
    QList<SeamFigure> figures;
    for (const SeamPair& pair : seamsOf(layoutMode, count)) {
        SeamFigure figure{pair.first, pair.second, std::nullopt, QString()};
        const std::optional<ChessboardGrid>& a = grids[pair.first];
        const std::optional<ChessboardGrid>& b = grids[pair.second];
        const bool usable = a && b && calibrations[pair.first].matrix.rows == 3
                            && calibrations[pair.second].matrix.rows == 3 && !placement.crops[pair.first].isEmpty()
                            && !placement.crops[pair.second].isEmpty();
        const double square = usable ? squareOf(*a, calibrations[pair.first]) : 0;
        if (square > 0)
            figure.pixels = seamDistance(*a, *b, pair, calibrations, placement, 1.5 * square);
        if (!figure.pixels)
            figure.unchecked = tr("no board corner seen by both cameras at the seam");
        figures.append(figure);
    }
    return figures;
}

QString SeamMeasure::text(const QList<SeamFigure>& seams)
{
    if (seams.isEmpty())
        return tr("Seams: none");
    QStringList parts;
    for (const SeamFigure& seam : seams) {
        const QString name = QStringLiteral("%1\u2013%2").arg(seam.first).arg(seam.second);
        if (!seam.pixels)
            parts << tr("%1 unchecked (%2)").arg(name, seam.unchecked);
        else if (seam.good())
            parts << tr("%1 %2 px").arg(name).arg(*seam.pixels, 0, 'f', 1);
        else
            parts << tr("%1 %2 px (poor)").arg(name).arg(*seam.pixels, 0, 'f', 1);
    }
    return tr("Seams: %1").arg(parts.join(QStringLiteral(", ")));
}

QStringList SeamMeasure::doubts(const QList<SeamFigure>& seams)
{
    QStringList sentences;
    bool noIdentity = false;
    for (const SeamFigure& seam : seams) {
        if (seam.good())
            continue;
        if (!seam.pixels && seam.unchecked == noIdentityReason()) {
            noIdentity = true;
            continue;
        }
        sentences << (seam.pixels ? tr("The seam between cameras %1 and %2 is %3 px off: check their corners.")
                                        .arg(seam.first)
                                        .arg(seam.second)
                                        .arg(*seam.pixels, 0, 'f', 1)
                                  : tr("The seam between cameras %1 and %2 is unchecked (%3): check it by eye.")
                                        .arg(seam.first)
                                        .arg(seam.second)
                                        .arg(seam.unchecked));
    }
    if (noIdentity)
        sentences << tr("The seams are unchecked (%1): check them by eye, or print the identity board and find "
                        "its corners.")
                         .arg(noIdentityReason());
    return sentences;
}
