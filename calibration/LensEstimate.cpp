#include "LensEstimate.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// One view of a flat board through a pinhole is a homography, whatever the
// camera's focal length; OpenCV's calibrateCamera would need that focal
// length from the view's tilt, which a board seen nearly head-on (as a
// station's cameras see it) does not tell. So the fit here is a plain
// homography (eight numbers) and k1 (with k2 when the corners reach far
// enough) with the principal point at the frame's centre and square pixels,
// solved by OpenCV's Levenberg-Marquardt solver. The focal length
// stored is only the unit radius (half the frame's diagonal): for radial
// terms any unit gives the same bending.

namespace {

constexpr std::size_t leastCorners = 24;
// Of the frame's area, what the corners must enclose.
constexpr double leastCover = 0.2;
// k2 needs corners out toward the frame's corners, and many of them.
constexpr std::size_t cornersForK2 = 30;
constexpr double reachForK2 = 0.6;
constexpr double worstResidual = 1.0;
constexpr double mostPercent = 25.0;
// How much better than a plain homography the bending must fit the corners,
// per radial term against the scatter left (an F ratio), to be believed: the
// corners are found to a few tenths of a pixel, and a bending made of that
// scatter would be extrapolated to the frame's corners.
constexpr double leastSignificance = 10.0;

struct Observations
{
    std::vector<cv::Point2d> board; // normalised board places
    std::vector<cv::Point2d> shown; // normalised frame points
};

struct Fit
{
    std::array<double, 10> p{}; // h11..h32, k1, k2
    int terms = 1;              // radial terms fitted
};

cv::Point2d predicted(const Fit& fit, const cv::Point2d& b)
{
    const double* h = fit.p.data();
    const double w = h[6] * b.x + h[7] * b.y + 1;
    const double x = (h[0] * b.x + h[1] * b.y + h[2]) / w;
    const double y = (h[3] * b.x + h[4] * b.y + h[5]) / w;
    const double r2 = x * x + y * y;
    const double radial = 1 + r2 * (fit.p[8] + r2 * fit.p[9]);
    return cv::Point2d(x * radial, y * radial);
}

double squaredError(const Fit& fit, const Observations& seen)
{
    double sum = 0;
    for (std::size_t i = 0; i < seen.board.size(); ++i) {
        const cv::Point2d d = predicted(fit, seen.board[i]) - seen.shown[i];
        sum += d.dot(d);
    }
    return sum;
}

// The homography and the radial terms as OpenCV's Levenberg-Marquardt
// solver sees them, with the Jacobian by central differences (ten
// parameters at most, a few hundred corners).
class BoardResiduals : public cv::LMSolver::Callback
{
public:
    BoardResiduals(const Observations& seen, int terms) : seen(seen), terms(terms) {}

    Fit fitOf(const cv::Mat& param) const
    {
        Fit fit;
        fit.terms = terms;
        for (int k = 0; k < param.rows; ++k)
            fit.p[std::size_t(k)] = param.at<double>(k);
        return fit;
    }

    bool compute(cv::InputArray param, cv::OutputArray err, cv::OutputArray jacobian) const override
    {
        const cv::Mat p = param.getMat();
        const Fit fit = fitOf(p);
        const int rows = int(seen.board.size()) * 2;
        err.create(rows, 1, CV_64F);
        cv::Mat e = err.getMat();
        for (std::size_t i = 0; i < seen.board.size(); ++i) {
            const cv::Point2d d = predicted(fit, seen.board[i]) - seen.shown[i];
            e.at<double>(int(2 * i)) = d.x;
            e.at<double>(int(2 * i + 1)) = d.y;
        }
        if (jacobian.needed()) {
            jacobian.create(rows, p.rows, CV_64F);
            cv::Mat j = jacobian.getMat();
            for (int k = 0; k < p.rows; ++k) {
                const double step = 1e-7 * std::max(1.0, std::abs(fit.p[std::size_t(k)]));
                Fit up = fit, down = fit;
                up.p[std::size_t(k)] += step;
                down.p[std::size_t(k)] -= step;
                for (std::size_t i = 0; i < seen.board.size(); ++i) {
                    const cv::Point2d d =
                        (predicted(up, seen.board[i]) - predicted(down, seen.board[i])) / (2 * step);
                    j.at<double>(int(2 * i), k) = d.x;
                    j.at<double>(int(2 * i + 1), k) = d.y;
                }
            }
        }
        return true;
    }

private:
    const Observations& seen;
    int terms;
};

bool refine(Fit& fit, const Observations& seen)
{
    const int params = 8 + fit.terms;
    cv::Mat param(params, 1, CV_64F);
    for (int k = 0; k < params; ++k)
        param.at<double>(k) = fit.p[std::size_t(k)];
    const auto residuals = cv::makePtr<BoardResiduals>(seen, fit.terms);
    cv::LMSolver::create(residuals, 100)->run(param);
    const Fit refined = residuals->fitOf(param);
    if (!std::isfinite(squaredError(refined, seen)))
        return false;
    fit = refined;
    return true;
}

// Whether r (1 + k1 r^2 + k2 r^4) grows all the way out to the frame's
// corners (radius 1 as the frame shows it), so that every frame pixel has
// one ideal point.
bool growsToTheCorners(double k1, double k2)
{
    for (double r = 0; r < 4; r += 0.001) {
        const double t = r * r;
        if (r * (1 + t * (k1 + t * k2)) >= 1)
            return true;
        if (1 + t * (3 * k1 + t * 5 * k2) <= 0.2)
            return false;
    }
    return false;
}

double rmsPixels(const Fit& fit, const Observations& seen, double unit)
{
    return unit * std::sqrt(squaredError(fit, seen) / double(seen.board.size()));
}

} // namespace

LensEstimate LensEstimate::notEstimated(const QString& why)
{
    LensEstimate estimate;
    estimate.reason = why;
    return estimate;
}

QString LensEstimate::plainBoardReason()
{
    return tr("a plain chessboard is not used to measure lenses");
}

LensEstimate LensEstimate::fromBoard(const ChessboardGrid& grid, QSize frame)
{
    if (frame.isEmpty())
        return notEstimated(tr("no frame"));
    const cv::Point2d centre((frame.width() - 1) / 2.0, (frame.height() - 1) / 2.0);
    const double unit = 0.5 * std::hypot(double(frame.width()), double(frame.height()));

    std::vector<cv::Point2f> places, points;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r))
                continue;
            places.emplace_back(float(c), float(r));
            points.emplace_back(grid.at(c, r));
        }
    }
    if (places.size() < leastCorners)
        return notEstimated(tr("%1 board corners seen, at least %2 needed").arg(places.size()).arg(leastCorners));
    std::vector<cv::Point2f> hull;
    cv::convexHull(points, hull);
    const double cover = cv::contourArea(hull) / (double(frame.width()) * frame.height());
    if (cover < leastCover)
        return notEstimated(tr("the board covers %1 % of the frame, at least %2 % needed")
                                .arg(100 * cover, 0, 'f', 0)
                                .arg(100 * leastCover, 0, 'f', 0));

    Observations seen;
    const cv::Scalar middle = cv::mean(places);
    double reach = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        seen.board.emplace_back((places[i].x - middle[0]) / 10.0, (places[i].y - middle[1]) / 10.0);
        seen.shown.push_back((cv::Point2d(points[i]) - centre) / unit);
        reach = std::max(reach, cv::norm(seen.shown.back()));
    }
    const cv::Mat start = cv::findHomography(seen.board, seen.shown, 0);
    if (start.empty() || std::abs(start.at<double>(2, 2)) < 1e-12)
        return notEstimated(tr("the corners do not lie on a flat board"));
    Fit fit;
    const cv::Mat h = start / start.at<double>(2, 2);
    for (int k = 0; k < 8; ++k)
        fit.p[std::size_t(k)] = h.at<double>(k / 3, k % 3);
    fit.terms = places.size() >= cornersForK2 && reach >= reachForK2 ? 2 : 1;
    if (!refine(fit, seen))
        return notEstimated(tr("the fit did not settle"));

    // A corner half hidden sits off its lines; fit again without those.
    std::vector<double> distances;
    for (std::size_t i = 0; i < seen.board.size(); ++i)
        distances.push_back(unit * cv::norm(predicted(fit, seen.board[i]) - seen.shown[i]));
    std::vector<double> sorted = distances;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double cut = std::max(0.75, 4 * sorted[sorted.size() / 2]);
    Observations kept;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        if (distances[i] <= cut) {
            kept.board.push_back(seen.board[i]);
            kept.shown.push_back(seen.shown[i]);
        }
    }
    if (kept.board.size() < leastCorners)
        return notEstimated(tr("the corners do not follow one lens"));
    if (kept.board.size() < seen.board.size() && !refine(fit, kept))
        return notEstimated(tr("the fit did not settle"));

    LensEstimate estimate;
    estimate.residual = rmsPixels(fit, kept, unit);
    if (!(estimate.residual <= worstResidual))
        return notEstimated(tr("the corners lie %1 px off any lens").arg(estimate.residual, 0, 'f', 1));
    Fit flat = fit;
    flat.terms = 0;
    flat.p[8] = flat.p[9] = 0;
    refine(flat, kept);
    const double bentError = squaredError(fit, kept);
    const double freedom = 2.0 * double(kept.board.size()) - 8 - fit.terms;
    const double significance =
        (squaredError(flat, kept) - bentError) / fit.terms / std::max(bentError / freedom, 1e-30);
    if (!(significance >= leastSignificance)) {
        estimate.result = Result::Negligible;
        return estimate;
    }
    const double k1 = fit.p[8], k2 = fit.p[9];
    if (!growsToTheCorners(k1, k2))
        return notEstimated(tr("the bending found would fold the frame's corners"));
    const LensModel lens = LensModel::radial(centre, unit, k1, k2);
    const cv::Size size(frame.width(), frame.height());
    if (lens.largestDisplacement(size) < negligiblePixels) {
        estimate.result = Result::Negligible;
        return estimate;
    }
    estimate.cornerPercent = lens.cornerPercent(size);
    if (!(estimate.cornerPercent <= mostPercent))
        return notEstimated(tr("the bending found, %1 % at the corners, is beyond any lens")
                                .arg(estimate.cornerPercent, 0, 'f', 0));
    estimate.result = Result::Corrected;
    estimate.lens = lens;
    return estimate;
}

QString LensEstimate::text(int slot) const
{
    switch (result) {
    case Result::Corrected:
        return tr("Camera %1: lens %2 % at the corners, corrected").arg(slot).arg(cornerPercent, 0, 'f', 1);
    case Result::Negligible:
        return tr("Camera %1: lens straight, ideal lens kept").arg(slot);
    case Result::NotEstimated:
        break;
    }
    return tr("Camera %1: lens not estimated (%2), ideal lens kept").arg(slot).arg(reason);
}
