#include "SeamMeasure.h"

#include "StitchedPlacement.h"

#include <QStringList>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// How far from the seam the board's lines are followed, in cells.
constexpr double reach = 2.6;

// One board corner where the stitched picture shows it. `along` runs
// parallel to the seam, `across` crosses it; `line` names the board line
// that crosses the seam, `step` the one parallel to it.
struct SeamPoint
{
    double along;
    double across;
    int line;
    int step;
};

struct Side
{
    std::vector<SeamPoint> points;
};

// Which corners of a slot the stitched picture shows, seen from a seam
// that is vertical (`vertical`) at `seam` in the scene.
struct SeamGeometry
{
    bool vertical;
    double seam;
    double alongFrom;
    double alongTo;
    double cell;
};

QRectF shownArea(const StitchedPlacement& placement, int slot)
{
    return QRectF(placement.positions[slot], QSizeF(placement.crops[slot].size()));
}

// The grid with every corner mapped into the stitched picture's slot pixels.
ChessboardGrid rectifiedGrid(const ChessboardGrid& grid, const cv::Mat& matrix)
{
    std::vector<cv::Point2d> frame;
    std::vector<std::pair<int, int>> places;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (grid.has(c, r)) {
                frame.push_back(grid.at(c, r));
                places.emplace_back(c, r);
            }
        }
    }
    ChessboardGrid rectified(grid.columns(), grid.rows());
    if (frame.empty())
        return rectified;
    std::vector<cv::Point2d> mapped;
    cv::perspectiveTransform(frame, mapped, matrix);
    for (std::size_t i = 0; i < mapped.size(); ++i)
        rectified.set(places[i].first, places[i].second, mapped[i]);
    return rectified;
}

// The corners of one side that lie within reach of the seam and inside the
// part of the slot the stitched picture shows. `before`: the side whose
// picture ends at the seam.
Side sideOf(const ChessboardGrid& rectified, const StitchedPlacement& placement, int slot, const SeamGeometry& g,
            bool before)
{
    Side side;
    const QRectF shown = shownArea(placement, slot);
    const double margin = 0.25 * g.cell;
    for (int r = 0; r < rectified.rows(); ++r) {
        for (int c = 0; c < rectified.columns(); ++c) {
            if (!rectified.has(c, r))
                continue;
            const cv::Point2d corner = rectified.at(c, r);
            const QPointF scene = placement.scenePoint(slot, QPointF(corner.x, corner.y));
            if (!shown.adjusted(-margin, -margin, margin, margin).contains(scene))
                continue;
            const double across = g.vertical ? scene.x() : scene.y();
            const double along = g.vertical ? scene.y() : scene.x();
            const double distance = before ? g.seam - across : across - g.seam;
            if (distance < -margin || distance > reach * g.cell || along < g.alongFrom - margin
                || along > g.alongTo + margin)
                continue;
            // Lines crossing a vertical seam are the board's rows.
            side.points.push_back({along, across, g.vertical ? r : c, g.vertical ? c : r});
        }
    }
    return side;
}

struct LineFit
{
    double slope = 0;
    double offset = 0;
    bool valid = false;
    double at(double x) const { return offset + slope * x; }
};

LineFit fit(const std::vector<std::pair<double, double>>& xy)
{
    LineFit line;
    if (xy.size() < 2)
        return line;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : xy) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(xy.size());
    const double denominator = n * sxx - sx * sx;
    if (std::abs(denominator) < 1e-9)
        return line;
    line.slope = (n * sxy - sx * sy) / denominator;
    line.offset = (sy - line.slope * sx) / n;
    line.valid = true;
    return line;
}

// Where each board line that crosses the seam meets it, seen from one side.
std::vector<double> crossings(const Side& side, double seam)
{
    std::map<int, std::vector<std::pair<double, double>>> byLine;
    for (const SeamPoint& p : side.points)
        byLine[p.line].emplace_back(p.across, p.along);
    std::vector<double> found;
    for (const auto& [line, points] : byLine) {
        const LineFit f = fit(points);
        if (f.valid)
            found.push_back(f.at(seam));
    }
    return found;
}

// The board line parallel to the seam that lies nearest to it, as one side's
// spacing of those lines predicts it; nothing when the side shows fewer
// than two of them.
std::optional<double> nearestParallel(const Side& side, double seam, double alongMiddle)
{
    std::map<int, std::vector<std::pair<double, double>>> byStep;
    for (const SeamPoint& p : side.points)
        byStep[p.step].emplace_back(p.along, p.across);
    std::vector<std::pair<double, double>> positions;
    for (const auto& [step, points] : byStep) {
        const LineFit f = fit(points);
        if (f.valid)
            positions.emplace_back(double(step), f.at(alongMiddle));
        else if (points.size() == 1)
            positions.emplace_back(double(step), points.front().second);
    }
    const LineFit lattice = fit(positions);
    if (!lattice.valid || std::abs(lattice.slope) < 1e-6)
        return std::nullopt;
    const double index = std::round((seam - lattice.offset) / lattice.slope);
    return lattice.at(index);
}

std::optional<double> seamFigure(const Side& before, const Side& after, const SeamGeometry& g)
{
    const std::vector<double> fromBefore = crossings(before, g.seam);
    const std::vector<double> fromAfter = crossings(after, g.seam);
    double worst = -1;
    std::vector<double> crossed;
    for (const double a : fromBefore) {
        const auto nearest = std::min_element(fromAfter.begin(), fromAfter.end(),
                                              [a](double x, double y) { return std::abs(x - a) < std::abs(y - a); });
        if (nearest == fromAfter.end() || std::abs(*nearest - a) >= 0.5 * g.cell)
            continue;
        worst = std::max(worst, std::abs(*nearest - a));
        crossed.push_back(0.5 * (a + *nearest));
    }
    if (worst < 0)
        return std::nullopt;
    // The lines along the seam are compared where each crossing line meets it,
    // so that a picture turned or sheared against its neighbour shows.
    for (const double along : crossed) {
        const std::optional<double> lineBefore = nearestParallel(before, g.seam, along);
        const std::optional<double> lineAfter = nearestParallel(after, g.seam, along);
        if (lineBefore && lineAfter) {
            // The board repeats every cell: only the offset within one counts.
            worst = std::max(worst, std::abs(std::remainder(*lineAfter - *lineBefore, g.cell)));
        }
    }
    return worst;
}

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

} // namespace

QList<SeamFigure> SeamMeasure::measure(const std::array<std::optional<ChessboardGrid>, 4>& grids,
                                       const std::array<SlotCalibration, 4>& calibrations, int layoutMode,
                                       int cameraCount, QSize frame)
{
    const int count = std::clamp(cameraCount, 0, 4);
    std::array<QList<QPointF>, 4> destination;
    for (int slot = 0; slot < count; ++slot)
        destination[slot] = calibrations[slot].destinationCorners;
    const StitchedPlacement placement = StitchedPlacement::of(destination, layoutMode, count, frame);

    // Each slot's corners in the stitched picture, mapped once for all its seams.
    std::array<std::optional<ChessboardGrid>, 4> rectified;
    const auto rectifiedOf = [&](int slot) -> const ChessboardGrid& {
        if (!rectified[slot])
            rectified[slot] = rectifiedGrid(*grids[slot], calibrations[slot].matrix);
        return *rectified[slot];
    };
    QList<SeamFigure> figures;
    for (const SeamPair& pair : seamsOf(layoutMode, count)) {
        SeamFigure figure{pair.first, pair.second, std::nullopt};
        const SlotCalibration& a = calibrations[pair.first];
        const SlotCalibration& b = calibrations[pair.second];
        const bool usable = grids[pair.first] && grids[pair.second] && a.matrix.rows == 3 && b.matrix.rows == 3
                            && !placement.crops[pair.first].isEmpty() && !placement.crops[pair.second].isEmpty();
        if (usable) {
            const QRectF before = shownArea(placement, pair.first);
            const QRectF after = shownArea(placement, pair.second);
            SeamGeometry g;
            g.vertical = pair.vertical;
            g.seam = pair.vertical ? after.left() : after.top();
            g.alongFrom = pair.vertical ? std::max(before.top(), after.top()) : std::max(before.left(), after.left());
            g.alongTo = pair.vertical ? std::min(before.bottom(), after.bottom())
                                      : std::min(before.right(), after.right());
            // One cell in the stitched picture.
            g.cell = rectifiedOf(pair.first).medianCell();
            if (g.cell > 0 && g.alongTo > g.alongFrom) {
                const Side first = sideOf(rectifiedOf(pair.first), placement, pair.first, g, true);
                const Side second = sideOf(rectifiedOf(pair.second), placement, pair.second, g, false);
                figure.pixels = seamFigure(first, second, g);
            }
        }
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
        parts << (seam.pixels ? tr("%1 %2 px").arg(name).arg(*seam.pixels, 0, 'f', 1)
                              : tr("%1 not measured").arg(name));
    }
    return tr("Seams: %1").arg(parts.join(QStringLiteral(", ")));
}
