#include "ChessboardDetector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

namespace {

// Corners are looked for in a copy of the frame about this wide, where a
// cell of a board that fills a few cameras is still tens of pixels, and
// placed exactly in the frame itself afterwards.
constexpr int searchWidth = 640;

// No side of a frame or of a reduced copy searched is shorter than this.
constexpr int smallestSide = 16;

// Below this spread of grey levels the frame shows no board at all.
constexpr double leastContrast = 20;

// How far from a predicted place a corner may lie, in cells.
constexpr double searchRadius = 0.3;

// The largest half side of the window a corner is placed from, in frame
// pixels: enough pixels to place it to a small fraction of one.
constexpr int largestWindow = 15;

// How many cells on either side of a corner its board lines are fitted over.
constexpr int edgeReach = 2;

// How many of a seed's nearest saddles are tried as its neighbour along a
// board line.
constexpr int axesTried = 6;

// How many of the strongest corners near the middle are tried as the place
// the board is followed outward from.
constexpr int seedsTried = 8;

using Place = std::pair<int, int>; // column, row
using Places = std::map<Place, cv::Point2d>;

struct Candidate
{
    cv::Point2d point;
    float response;
};

// Bilinear grey level at `p`; false outside the image.
bool sample(const cv::Mat& image, const cv::Point2d& p, double& value)
{
    if (!(p.x >= 0 && p.y >= 0 && p.x <= image.cols - 1 && p.y <= image.rows - 1))
        return false;
    const int x = std::min(int(p.x), image.cols - 2);
    const int y = std::min(int(p.y), image.rows - 2);
    const double fx = p.x - x;
    const double fy = p.y - y;
    auto at = [&image](int col, int row) {
        return image.depth() == CV_8U ? double(image.at<uchar>(row, col)) : double(image.at<float>(row, col));
    };
    const double top = at(x, y) * (1 - fx) + at(x + 1, y) * fx;
    const double bottom = at(x, y + 1) * (1 - fx) + at(x + 1, y + 1) * fx;
    value = top * (1 - fy) + bottom * fy;
    return true;
}

// The spread between the darkest and the lightest few per cent of the pixels.
double greySpread(const cv::Mat& grey)
{
    std::array<int, 256> histogram{};
    for (int y = 0; y < grey.rows; ++y) {
        const uchar* row = grey.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            ++histogram[row[x]];
    }
    const long total = long(grey.total());
    auto percentile = [&](double fraction) {
        long seen = 0;
        for (int level = 0; level < 256; ++level) {
            seen += histogram[level];
            if (seen >= fraction * total)
                return level;
        }
        return 255;
    };
    return percentile(0.98) - percentile(0.02);
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Whether four cells meet at `p` the way they do on the board's printed
// area: the two on one diagonal light, the other two dark, each of one grey
// all over. Only the middle of a cell needs to lie in the frame. Where the
// board's outer squares meet its margin the test fails, for what lies
// beyond them (margin, mount, background) is not a cell of the grey the
// pattern asks for: this keeps the corners found to the board.
// +1 when the cells on the diagonal through p + u + v are the light ones.
std::optional<int> crossingSign(const cv::Mat& smooth, const cv::Point2d& p, const cv::Point2d& u,
                                const cv::Point2d& v, double contrast)
{
    // Where a cell is read, in cells from the crossing: clear of the blurred
    // edges, and within the near part of the cell, since a board's outer
    // squares may be cut to half a cell.
    constexpr std::array<double, 3> spots{0.15, 0.275, 0.4};
    // The first two quadrants are one diagonal, the last two the other.
    constexpr std::array<std::array<int, 2>, 4> quadrants{{{1, 1}, {-1, -1}, {1, -1}, {-1, 1}}};
    std::array<std::vector<double>, 4> levels;
    std::array<double, 4> middles{};
    for (std::size_t q = 0; q < quadrants.size(); ++q) {
        for (std::size_t i = 0; i < spots.size(); ++i) {
            for (std::size_t j = 0; j < spots.size(); ++j) {
                const cv::Point2d at = p + quadrants[q][0] * spots[i] * u + quadrants[q][1] * spots[j] * v;
                double value = 0;
                const bool inside = sample(smooth, at, value);
                if (i == 1 && j == 1) {
                    if (!inside)
                        return std::nullopt;
                    middles[q] = value;
                }
                if (inside)
                    levels[q].push_back(value);
            }
        }
    }
    const double margin = 0.25 * contrast;
    int sign = 0;
    if (std::min(middles[0], middles[1]) > std::max(middles[2], middles[3]) + margin)
        sign = 1;
    else if (std::max(middles[0], middles[1]) < std::min(middles[2], middles[3]) - margin)
        sign = -1;
    else
        return std::nullopt;
    const std::size_t lightFirst = sign > 0 ? 0 : 2;
    std::vector<double> light = levels[lightFirst];
    light.insert(light.end(), levels[lightFirst + 1].begin(), levels[lightFirst + 1].end());
    std::vector<double> dark = levels[2 - lightFirst];
    dark.insert(dark.end(), levels[3 - lightFirst].begin(), levels[3 - lightFirst].end());
    const double lightLevel = median(light);
    const double darkLevel = median(dark);
    // Each spot must be nearer its own cells' grey than the other's, by a little.
    const double least = lightLevel - 0.35 * (lightLevel - darkLevel);
    const double most = darkLevel + 0.35 * (lightLevel - darkLevel);
    if (*std::min_element(light.begin(), light.end()) < least || *std::max_element(dark.begin(), dark.end()) > most)
        return std::nullopt;
    return sign;
}

// Where two dark and two light cells meet, the smoothed grey levels form a
// saddle: the Hessian's determinant is strongly negative there, while along
// a straight edge it vanishes.
std::vector<Candidate> saddlePoints(const cv::Mat& smooth)
{
    cv::Mat dxx, dyy, dxy;
    cv::Sobel(smooth, dxx, CV_32F, 2, 0, 3);
    cv::Sobel(smooth, dyy, CV_32F, 0, 2, 3);
    cv::Sobel(smooth, dxy, CV_32F, 1, 1, 3);
    cv::Mat response = dxy.mul(dxy) - dxx.mul(dyy);
    cv::Mat peaks;
    cv::dilate(response, peaks, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)));
    double strongest = 0;
    cv::minMaxLoc(response, nullptr, &strongest);
    const float threshold = float(0.05 * strongest);
    std::vector<Candidate> found;
    for (int y = 2; y < response.rows - 2; ++y) {
        const float* r = response.ptr<float>(y);
        const float* p = peaks.ptr<float>(y);
        for (int x = 2; x < response.cols - 2; ++x) {
            if (r[x] > threshold && r[x] >= p[x])
                found.push_back({cv::Point2d(x, y), r[x]});
        }
    }
    return found;
}

// Follows the board outward from one corner, one neighbour at a time: each
// step predicts the next corner from the ones already found, takes the
// saddle point nearest to it, and keeps it only if the four cells around it
// alternate dark and light the way the board's pattern says they must.
class GridFollower
{
public:
    GridFollower(const cv::Mat& smooth, const std::vector<Candidate>& candidates, double contrast)
        : smooth(smooth), candidates(candidates), contrast(contrast), used(candidates.size(), 0)
    {
    }

    Places follow(int seed)
    {
        std::fill(used.begin(), used.end(), 0);
        Places places;
        if (!chooseAxes(seed))
            return places;
        const cv::Point2d start = candidates[seed].point;
        const std::optional<int> sign = checkerSign(start, axisStep[0], axisStep[1]);
        if (!sign)
            return places;
        firstSign = *sign;
        places[{0, 0}] = start;
        used[seed] = 1;
        std::vector<Place> queue{{0, 0}};
        for (std::size_t next = 0; next < queue.size(); ++next) {
            for (const Place& direction : directions) {
                const Place target{queue[next].first + direction.first, queue[next].second + direction.second};
                if (places.count(target) == 0 && extend(places, queue[next], direction))
                    queue.push_back(target);
            }
        }
        return places;
    }

private:
    static constexpr std::array<Place, 4> directions{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

    // The steps to the seed's neighbours along the board's two lines: of its
    // nearest saddles, the first that, with one about as far across it, has
    // the board's four cells around the seed and around both neighbours. A
    // speck of grain on an edge nearby has no cells around it.
    bool chooseAxes(int seed)
    {
        const cv::Point2d start = candidates[seed].point;
        std::vector<std::pair<double, int>> byDistance;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (int(i) != seed)
                byDistance.emplace_back(cv::norm(candidates[i].point - start), int(i));
        }
        std::sort(byDistance.begin(), byDistance.end());
        const std::size_t firstTried = std::min(byDistance.size(), std::size_t(axesTried));
        for (std::size_t f = 0; f < firstTried; ++f) {
            const cv::Point2d u = candidates[byDistance[f].second].point - start;
            const double length = byDistance[f].first;
            for (const auto& [d, second] : byDistance) {
                if (d > 1.6 * length)
                    break;
                const cv::Point2d v = candidates[second].point - start;
                if (d < 0.5 * length || std::abs(u.dot(v)) / (length * d) >= 0.35)
                    continue;
                const std::optional<int> sign = checkerSign(start, u, v);
                if (sign && checkerSign(start + u, u, v) == -*sign && checkerSign(start + v, u, v) == -*sign) {
                    axisStep = {u, v};
                    return true;
                }
            }
        }
        return false;
    }

    // The strongest saddle within `radius` of `p`: a crossing answers more
    // strongly than the steps of a slanted edge near it.
    int strongest(const cv::Point2d& p, double radius) const
    {
        int best = -1;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (used[i] || cv::norm(candidates[i].point - p) >= radius)
                continue;
            if (best < 0 || candidates[i].response > candidates[best].response)
                best = int(i);
        }
        return best;
    }

    // +1 when the cells on the diagonal through (+u, +v) are the light ones,
    // -1 when they are the dark ones; nothing when the four cells do not
    // form a crossing of the board's printed area or reach beyond the frame.
    std::optional<int> checkerSign(const cv::Point2d& p, const cv::Point2d& u, const cv::Point2d& v) const
    {
        return crossingSign(smooth, p, u, v, contrast);
    }

    // The step from `from` to its neighbour in `direction`, taken from the
    // corners found nearby, or the first corner's when none is.
    cv::Point2d stepAt(const Places& places, const Place& from, const Place& direction) const
    {
        const Place back{from.first - direction.first, from.second - direction.second};
        if (places.count(back))
            return places.at(from) - places.at(back);
        const Place across{direction.second, direction.first};
        for (const int side : {1, -1}) {
            const Place beside{from.first + side * across.first, from.second + side * across.second};
            const Place besideNext{beside.first + direction.first, beside.second + direction.second};
            if (places.count(beside) && places.count(besideNext))
                return places.at(besideNext) - places.at(beside);
        }
        const int axis = direction.first != 0 ? 0 : 1;
        const int sign = direction.first + direction.second;
        return double(sign) * axisStep[axis];
    }

    bool extend(Places& places, const Place& from, const Place& direction)
    {
        const cv::Point2d step = stepAt(places, from, direction);
        const cv::Point2d predicted = places.at(from) + step;
        const int found = strongest(predicted, searchRadius * cv::norm(step));
        if (found < 0)
            return false;
        const cv::Point2d point = candidates[found].point;
        const Place target{from.first + direction.first, from.second + direction.second};
        const Place across = direction.first != 0 ? Place{0, 1} : Place{1, 0};
        const int sign = direction.first + direction.second;
        const cv::Point2d along = double(sign) * (point - places.at(from));
        const cv::Point2d side = stepAt(places, from, across);
        const cv::Point2d u = direction.first != 0 ? along : side;
        const cv::Point2d v = direction.first != 0 ? side : along;
        const int expected = ((target.first + target.second) & 1) ? -firstSign : firstSign;
        const std::optional<int> seen = checkerSign(point, u, v);
        if (!seen || *seen != expected)
            return false;
        places[target] = point;
        used[found] = 1;
        return true;
    }

    const cv::Mat& smooth;
    const std::vector<Candidate>& candidates;
    double contrast;
    std::vector<unsigned char> used;
    std::array<cv::Point2d, 2> axisStep;
    int firstSign = 1;
};

cv::Point2d meanStep(const Places& places, const Place& direction)
{
    cv::Point2d sum(0, 0);
    int count = 0;
    for (const auto& [place, point] : places) {
        const auto next = places.find({place.first + direction.first, place.second + direction.second});
        if (next != places.end()) {
            sum += next->second - point;
            ++count;
        }
    }
    return count ? sum / count : sum;
}

// Renames the places so that the column grows to the right of the frame and
// the row downward, both from 0.
ChessboardGrid orientedGrid(const Places& places)
{
    const cv::Point2d first = meanStep(places, {1, 0});
    const cv::Point2d second = meanStep(places, {0, 1});
    const bool swapped = std::abs(first.x) < std::abs(second.x);
    const cv::Point2d alongColumns = swapped ? second : first;
    const cv::Point2d alongRows = swapped ? first : second;
    const int columnSign = alongColumns.x < 0 ? -1 : 1;
    const int rowSign = alongRows.y < 0 ? -1 : 1;

    std::map<Place, cv::Point2d> renamed;
    int minColumn = 0, minRow = 0, maxColumn = 0, maxRow = 0;
    bool firstPlace = true;
    for (const auto& [place, point] : places) {
        const int column = columnSign * (swapped ? place.second : place.first);
        const int row = rowSign * (swapped ? place.first : place.second);
        renamed[{column, row}] = point;
        minColumn = firstPlace ? column : std::min(minColumn, column);
        maxColumn = firstPlace ? column : std::max(maxColumn, column);
        minRow = firstPlace ? row : std::min(minRow, row);
        maxRow = firstPlace ? row : std::max(maxRow, row);
        firstPlace = false;
    }
    ChessboardGrid grid(maxColumn - minColumn + 1, maxRow - minRow + 1);
    for (const auto& [place, point] : renamed)
        grid.set(place.first - minColumn, place.second - minRow, point);
    return grid;
}

bool spansAtLeast(const ChessboardGrid& grid, cv::Size minimum)
{
    const bool upright = grid.columns() >= minimum.width && grid.rows() >= minimum.height;
    const bool turned = grid.columns() >= minimum.height && grid.rows() >= minimum.width;
    return upright || turned;
}

Places followBoard(const cv::Mat& reducedGrey, double contrast)
{
    cv::Mat smooth;
    reducedGrey.convertTo(smooth, CV_32F);
    cv::GaussianBlur(smooth, smooth, cv::Size(0, 0), 1.5);
    const std::vector<Candidate> candidates = saddlePoints(smooth);
    if (candidates.size() < 4)
        return {};

    // The strongest saddles near the middle of the frame, where the board is
    // least likely to be hidden, are tried first.
    const cv::Point2d middle(0.5 * smooth.cols, 0.5 * smooth.rows);
    const double reach = 0.35 * std::min(smooth.cols, smooth.rows);
    std::vector<int> seeds;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (cv::norm(candidates[i].point - middle) < reach)
            seeds.push_back(int(i));
    }
    std::sort(seeds.begin(), seeds.end(),
              [&candidates](int a, int b) { return candidates[a].response > candidates[b].response; });
    if (seeds.size() > std::size_t(seedsTried))
        seeds.resize(seedsTried);

    GridFollower follower(smooth, candidates, contrast);
    Places best;
    for (const int seed : seeds) {
        Places places = follower.follow(seed);
        if (places.size() > best.size())
            best = std::move(places);
    }
    return best;
}

// Places every corner on the frame's own pixels. The window stays well
// inside the cells, clear of any target ring around the corner.
void refine(ChessboardGrid& grid, const cv::Mat& grey)
{
    const double cell = grid.medianCell();
    const int half = std::clamp(int(std::lround(0.06 * cell)), 3, 12);
    std::vector<cv::Point2f> points;
    std::vector<std::pair<int, int>> places;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (grid.has(c, r)) {
                points.emplace_back(grid.at(c, r));
                places.emplace_back(c, r);
            }
        }
    }
    if (points.empty())
        return;
    const std::vector<cv::Point2f> start = points;
    cv::cornerSubPix(grey, points, cv::Size(half, half), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 40, 0.001));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto [c, r] = places[i];
        // A corner that wandered off its crossing found nothing to hold on to.
        if (cv::norm(points[i] - start[i]) > 0.25 * cell)
            grid.remove(c, r);
        else
            grid.set(c, r, cv::Point2d(points[i]));
    }
}

// The shortest step from a corner to a neighbour found beside it; 0 when none is.
double shortestStep(const ChessboardGrid& grid, int c, int r)
{
    double shortest = 0;
    for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (!grid.has(c + dc, r + dr))
            continue;
        const double step = cv::norm(grid.at(c + dc, r + dr) - grid.at(c, r));
        shortest = shortest > 0 ? std::min(shortest, step) : step;
    }
    return shortest;
}

// The half side of the window a corner is placed from: under a third of the
// shortest cell beside it, so that no other crossing, nor the board's edge
// beyond a cut outer square, pulls at it.
int windowHalf(const ChessboardGrid& grid, int c, int r)
{
    return std::clamp(int(0.3 * shortestStep(grid, c, r)), 2, largestWindow);
}

// Whether the picture is sharper than its pixels: around its corners hardly
// a pixel has a grey between its cells', as when a board is rendered by
// sampling each pixel at its centre. Through a lens, an edge always spreads
// over a pixel or more, and a pixel that an edge crosses takes the grey of
// both sides.
bool steppedEdges(const ChessboardGrid& grid, const cv::Mat& grey)
{
    long between = 0;
    long total = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r))
                continue;
            const int half = windowHalf(grid, c, r);
            const cv::Point centre(grid.at(c, r));
            const cv::Rect window = cv::Rect(centre.x - half, centre.y - half, 2 * half + 1, 2 * half + 1)
                                    & cv::Rect(0, 0, grey.cols, grey.rows);
            if (window.empty())
                continue;
            std::vector<uchar> levels;
            for (int y = window.y; y < window.y + window.height; ++y) {
                const uchar* row = grey.ptr<uchar>(y);
                levels.insert(levels.end(), row + window.x, row + window.x + window.width);
            }
            std::sort(levels.begin(), levels.end());
            const double dark = levels[levels.size() / 10];
            const double light = levels[levels.size() * 9 / 10];
            const double low = dark + 0.25 * (light - dark);
            const double high = light - 0.25 * (light - dark);
            between += std::count_if(levels.begin(), levels.end(), [&](uchar v) { return v > low && v < high; });
            total += long(levels.size());
        }
    }
    return total > 0 && between < 0.005 * total;
}

// Places each corner where the edges through it cross, from the pixels of a
// window near it, the way OpenCV's chessboard finder is refined. Only the
// pixels near the crossing count, so a lens that bends the board's lines
// moves each corner with its own picture: the corners are where the picture
// shows them, distortion and all. A target keeps the smaller window that
// stays inside its ring.
void placeOnCrossings(ChessboardGrid& grid, const cv::Mat& grey)
{
    ChessboardGrid placed = grid;
    const double cell = grid.medianCell();
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r) || grid.isTarget(c, r))
                continue;
            const int half = windowHalf(grid, c, r);
            std::vector<cv::Point2f> point{cv::Point2f(grid.at(c, r))};
            cv::cornerSubPix(grey, point, cv::Size(half, half), cv::Size(-1, -1),
                             cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 40, 0.001));
            if (cv::norm(cv::Point2d(point[0]) - grid.at(c, r)) < 0.25 * cell)
                placed.set(c, r, cv::Point2d(point[0]));
        }
    }
    grid = placed;
}

// Points of the edge between two neighbouring corners, one per pixel along
// it: where the grey levels across the edge pass halfway between the two
// cells'. The parts near the corners, where a target ring may lie, are left out.
void edgePoints(const cv::Mat& grey, const cv::Point2d& a, const cv::Point2d& b, double contrast,
                std::vector<cv::Point2f>& points)
{
    const cv::Point2d d = b - a;
    const double length = cv::norm(d);
    if (length < 8)
        return;
    const cv::Point2d normal(-d.y / length, d.x / length);
    const double half = 0.15 * length;
    const int steps = int(2 * half);
    const int count = int(0.56 * length);
    std::vector<double> profile(std::size_t(steps) + 1);
    for (int k = 0; k <= count; ++k) {
        const cv::Point2d q = a + (0.22 + 0.56 * k / std::max(count, 1)) * d;
        bool inside = true;
        for (int i = 0; i <= steps && inside; ++i)
            inside = sample(grey, q + (-half + i * 2 * half / steps) * normal, profile[i]);
        if (!inside)
            continue;
        const auto [low, high] = std::minmax_element(profile.begin(), profile.end());
        if (*high - *low < 0.5 * contrast)
            continue;
        const double middle = 0.5 * (*low + *high);
        int crossing = -1;
        bool single = true;
        for (int i = 0; i < steps; ++i) {
            if ((profile[i] - middle) * (profile[i + 1] - middle) < 0 || (profile[i] == middle && i > 0)) {
                single = single && crossing < 0;
                crossing = i;
            }
        }
        if (crossing < 0 || !single)
            continue;
        const double rise = profile[crossing + 1] - profile[crossing];
        const double fraction = rise != 0 ? (middle - profile[crossing]) / rise : 0.5;
        const double offset = -half + (crossing + fraction) * 2 * half / steps;
        points.emplace_back(q + offset * normal);
    }
}

bool fittedLine(const std::vector<cv::Point2f>& points, cv::Vec4f& line)
{
    if (points.size() < 8)
        return false;
    cv::fitLine(points, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    return true;
}

std::optional<cv::Point2d> intersection(const cv::Vec4f& first, const cv::Vec4f& second)
{
    const double denominator = double(first[0]) * second[1] - double(first[1]) * second[0];
    if (std::abs(denominator) < 1e-6)
        return std::nullopt;
    const double dx = double(second[2]) - first[2];
    const double dy = double(second[3]) - first[3];
    const double t = (dx * second[1] - dy * second[0]) / denominator;
    return cv::Point2d(first[2] + t * first[0], first[3] + t * first[1]);
}

// Where a corner's two board lines cross, each line fitted to the edges on
// both sides of the corner: for a picture whose edges step within a pixel,
// where an edge that runs nearly along the pixel rows or columns shows its
// place only in where its steps fall, cells along it. Such a picture was
// rendered, not taken through a lens, so its lines are straight. A target
// stays where the pixels inside its ring put it: it marks the very crossing
// to calibrate on.
void placeOnEdges(ChessboardGrid& grid, const cv::Mat& grey, double contrast)
{
    ChessboardGrid placed = grid;
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r) || grid.isTarget(c, r))
                continue;
            std::vector<cv::Point2f> along, down;
            for (const int side : {-1, 1}) {
                for (int k = 0; k < edgeReach; ++k) {
                    const int near = side * k;
                    const int far = side * (k + 1);
                    if (grid.has(c + near, r) && grid.has(c + far, r))
                        edgePoints(grey, grid.at(c + near, r), grid.at(c + far, r), contrast, along);
                    if (grid.has(c, r + near) && grid.has(c, r + far))
                        edgePoints(grey, grid.at(c, r + near), grid.at(c, r + far), contrast, down);
                }
            }
            cv::Vec4f row, column;
            if (!fittedLine(along, row) || !fittedLine(down, column))
                continue;
            const std::optional<cv::Point2d> crossing = intersection(row, column);
            if (crossing && cv::norm(*crossing - grid.at(c, r)) < 2.0)
                placed.set(c, r, *crossing);
        }
    }
    grid = placed;
}

cv::Point2d localStep(const ChessboardGrid& grid, int c, int r, int dc, int dr)
{
    const bool forward = grid.has(c + dc, r + dr);
    const bool backward = grid.has(c - dc, r - dr);
    if (forward && backward)
        return 0.5 * (grid.at(c + dc, r + dr) - grid.at(c - dc, r - dr));
    if (forward)
        return grid.at(c + dc, r + dr) - grid.at(c, r);
    if (backward)
        return grid.at(c, r) - grid.at(c - dc, r - dr);
    return cv::Point2d();
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = double(a.size());
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    if (aa < 1e-9 || bb < 1e-9)
        return 0;
    return ab / std::sqrt(aa * bb);
}

// A target ring hides the board's pattern in a thin circle around the
// corner: on that circle the grey levels no longer follow the cells'
// dark and light the way they do a little further out.
bool hasTarget(const ChessboardGrid& grid, int c, int r, const cv::Mat& grey, double contrast)
{
    const cv::Point2d u = localStep(grid, c, r, 1, 0);
    const cv::Point2d v = localStep(grid, c, r, 0, 1);
    if (cv::norm(u) < 1 || cv::norm(v) < 1)
        return false;
    const cv::Point2d centre = grid.at(c, r);
    auto ringSamples = [&](double radius, std::vector<double>& values) {
        values.clear();
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            for (const double spread : {-25.0, 0.0, 25.0}) {
                const double angle = (45.0 + 90.0 * quadrant + spread) * CV_PI / 180.0;
                double value = 0;
                if (!sample(grey, centre + radius * (std::cos(angle) * u + std::sin(angle) * v), value))
                    return false;
                values.push_back(value);
            }
        }
        return true;
    };
    std::vector<double> outer, inner;
    if (!ringSamples(0.32, outer))
        return false;
    const auto [low, high] = std::minmax_element(outer.begin(), outer.end());
    if (*high - *low < 0.25 * contrast)
        return false;
    double weakest = 1;
    for (const double radius : {0.10, 0.12, 0.14, 0.16}) {
        if (!ringSamples(radius, inner))
            return false;
        weakest = std::min(weakest, correlation(inner, outer));
    }
    return weakest < 0.3;
}

void findTargets(ChessboardGrid& grid, const cv::Mat& grey, double contrast)
{
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (grid.has(c, r))
                grid.setTarget(c, r, hasTarget(grid, c, r, grey, contrast));
        }
    }
}

std::optional<ChessboardGrid> detectAtFactor(const cv::Mat& grey, cv::Size minimum, int factor, double contrast)
{
    cv::Mat reducedGrey = grey;
    if (factor > 1)
        cv::resize(grey, reducedGrey, cv::Size(grey.cols / factor, grey.rows / factor), 0, 0, cv::INTER_AREA);
    const Places places = followBoard(reducedGrey, contrast);
    if (places.size() < 4)
        return std::nullopt;
    ChessboardGrid grid = orientedGrid(places);
    if (!spansAtLeast(grid, minimum))
        return std::nullopt;
    // A pixel of the reduced copy covers `factor` frame pixels.
    ChessboardGrid full(grid.columns(), grid.rows());
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (grid.has(c, r))
                full.set(c, r, (grid.at(c, r) + cv::Point2d(0.5, 0.5)) * factor - cv::Point2d(0.5, 0.5));
        }
    }
    refine(full, grey);
    findTargets(full, grey, contrast);
    if (steppedEdges(full, grey))
        placeOnEdges(full, grey, contrast);
    else
        placeOnCrossings(full, grey);
    return full;
}

} // namespace

std::optional<ChessboardGrid> ChessboardDetector::detect(const cv::Mat& grey, cv::Size minimum)
{
    if (grey.empty() || grey.type() != CV_8UC1 || grey.cols < smallestSide || grey.rows < smallestSide)
        return std::nullopt;
    const double contrast = greySpread(grey);
    if (contrast < leastContrast)
        return std::nullopt;
    // Finer copies are tried when the cells are too small to be seen in a coarse one.
    const int coarsest = std::max(1, std::min(grey.cols / searchWidth, grey.rows / smallestSide));
    for (int factor = coarsest; factor >= 1; factor /= 2) {
        if (std::optional<ChessboardGrid> grid = detectAtFactor(grey, minimum, factor, contrast))
            return grid;
    }
    return std::nullopt;
}
