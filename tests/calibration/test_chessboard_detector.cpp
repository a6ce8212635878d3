// The plain chessboard's corners, found in one picture: only crossings of
// the printed squares, never where the board meets its margin or what lies
// beyond, each where the picture shows it. The truth comes from elsewhere:
// OpenCV's own chessboard finder on real photographs, and the homography a
// board was rendered through.
#include "ChessboardDetector.h"
#include "CornerFinder.h"

#include <QtTest>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const cv::Size leastBoard(5, 3);

// The board of the photographs and of the rendered pictures: 10 x 7 squares.
constexpr int innerAcross = 9;
constexpr int innerDown = 6;

struct Place
{
    int column;
    int row;
};

// Where the board's inner corners truly lie in the picture.
struct Truth
{
    std::vector<Place> places;
    std::vector<cv::Point2d> points;
};

// Every corner found must be an inner corner of the board (within a third of
// a cell of one), placed within `tolerance` of it, and the grid's places
// must name the board's corners the same way throughout, up to a turn or a
// mirror: a corner off the board, or one taken for its neighbour, fails.
// `found`: the board's corners found.
void checkCorners(const ChessboardGrid& grid, const Truth& truth, double tolerance, std::vector<Place>& found)
{
    const double cell = grid.medianCell();
    std::vector<std::pair<Place, Place>> named; // grid place, board place
    for (int r = 0; r < grid.rows(); ++r) {
        for (int c = 0; c < grid.columns(); ++c) {
            if (!grid.has(c, r))
                continue;
            const cv::Point2d p = grid.at(c, r);
            std::size_t nearest = 0;
            for (std::size_t k = 1; k < truth.points.size(); ++k) {
                if (cv::norm(truth.points[k] - p) < cv::norm(truth.points[nearest] - p))
                    nearest = k;
            }
            const double off = cv::norm(truth.points[nearest] - p);
            const QString where = QString("corner (%1, %2) at (%3, %4)").arg(c).arg(r).arg(p.x).arg(p.y);
            QVERIFY2(off < cell / 3, qPrintable(where + " is no inner corner of the board"));
            QVERIFY2(off <= tolerance, qPrintable(where + QString(" lies %1 px from its true place").arg(off)));
            named.push_back({{c, r}, truth.places[nearest]});
        }
    }
    QVERIFY(!named.empty());
    // The eight ways a lattice can be turned or mirrored onto itself.
    const Place origin = named.front().first;
    const Place boardOrigin = named.front().second;
    bool consistent = false;
    for (int turn = 0; turn < 8 && !consistent; ++turn) {
        const bool swap = turn & 1;
        const int sc = (turn & 2) ? -1 : 1;
        const int sr = (turn & 4) ? -1 : 1;
        consistent = std::all_of(named.begin(), named.end(), [&](const std::pair<Place, Place>& n) {
            const int dc = n.first.column - origin.column;
            const int dr = n.first.row - origin.row;
            const int column = boardOrigin.column + sc * (swap ? dr : dc);
            const int row = boardOrigin.row + sr * (swap ? dc : dr);
            return column == n.second.column && row == n.second.row;
        });
    }
    QVERIFY2(consistent, "the grid's places do not follow the board's corners");
    for (const auto& n : named)
        found.push_back(n.second);
}

// ---- Real photographs, against OpenCV's finder ----

QString photographFolder() { return QStringLiteral(VISTREL_CHESSBOARD_PHOTOS); }

// OpenCV's corners of the photograph's board, in OpenCV's order, refined
// with a window a quarter of the board's smallest cell: the tutorials'
// 11 px reaches past the half squares at the board's edge where its cells
// are small, and pulls those corners off.
std::vector<cv::Point2f> openCvCorners(const cv::Mat& grey)
{
    std::vector<cv::Point2f> corners;
    if (!cv::findChessboardCorners(grey, cv::Size(innerAcross, innerDown), corners,
                                   cv::CALIB_CB_ADAPTIVE_THRESH | cv::CALIB_CB_NORMALIZE_IMAGE))
        return {};
    double smallest = 1e9;
    for (int r = 0; r < innerDown; ++r) {
        for (int c = 0; c < innerAcross; ++c) {
            const cv::Point2f p = corners[std::size_t(r * innerAcross + c)];
            if (c + 1 < innerAcross)
                smallest = std::min(smallest, double(cv::norm(corners[std::size_t(r * innerAcross + c + 1)] - p)));
            if (r + 1 < innerDown)
                smallest = std::min(smallest, double(cv::norm(corners[std::size_t((r + 1) * innerAcross + c)] - p)));
        }
    }
    const int half = std::clamp(int(0.25 * smallest), 2, 11);
    cv::cornerSubPix(grey, corners, cv::Size(half, half), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::EPS | cv::TermCriteria::COUNT, 30, 0.001));
    return corners;
}

// ---- Boards rendered through a known homography ----

// A board of 10 x 7 squares on paper, held in a mount, in front of a
// background, as one camera sees it.
struct BoardScene
{
    cv::Size frame{640, 480};
    // Where the inner corners (0, 0), (8, 0), (0, 5) and (8, 5) lie in the frame.
    std::array<cv::Point2d, 4> corners;
    // The outer squares' width, the white paper beyond them and the dark
    // mount beyond that, in cells.
    double outer = 1;
    double margin = 0.5;
    double mount = 0.5;
    double blur = 0.8; // the lens's spread, in pixels
    double noise = 2;  // grey levels
    bool sideLight = false;
    // Each pixel sampled at its centre, as a renderer does, instead of
    // taking in all of its area through a lens.
    bool pixelCentres = false;

    cv::Matx33d boardToFrame() const
    {
        const std::vector<cv::Point2f> board{{0, 0}, {innerAcross - 1, 0}, {0, innerDown - 1},
                                             {innerAcross - 1, innerDown - 1}};
        std::vector<cv::Point2f> frameCorners;
        for (const cv::Point2d& p : corners)
            frameCorners.emplace_back(p);
        return cv::Matx33d(cv::getPerspectiveTransform(board, frameCorners));
    }

    cv::Point2d frameOf(double u, double v) const
    {
        const cv::Vec3d p = boardToFrame() * cv::Vec3d(u, v, 1);
        return cv::Point2d(p[0] / p[2], p[1] / p[2]);
    }

    // The grey of the board's plane at board point (u, v), or of the
    // background at frame point (x, y) beyond the mount. The background's
    // soft hills and hollows cross like a faint chessboard.
    double grey(double u, double v, double x, double y) const
    {
        const double left = -outer, right = innerAcross - 1 + outer;
        const double top = -outer, bottom = innerDown - 1 + outer;
        auto beyond = [&](double by) { return u < left - by || u > right + by || v < top - by || v > bottom + by; };
        if (!beyond(0)) {
            const int square = int(std::floor(u)) + int(std::floor(v));
            return (square & 1) ? 35 : 215;
        }
        if (!beyond(margin))
            return 225;
        if (!beyond(margin + mount))
            return 70;
        return 125 + 45 * std::sin(x / 23.0) * std::cos(y / 31.0);
    }

    cv::Mat render() const
    {
        const int scale = pixelCentres ? 1 : 4;
        const cv::Matx33d frameToBoard = boardToFrame().inv();
        cv::Mat fine(frame.height * scale, frame.width * scale, CV_32F);
        for (int py = 0; py < fine.rows; ++py) {
            float* row = fine.ptr<float>(py);
            for (int px = 0; px < fine.cols; ++px) {
                // Pixel (i, j) of the frame is centred on (i, j).
                const double x = (px + 0.5) / scale - 0.5;
                const double y = (py + 0.5) / scale - 0.5;
                const cv::Vec3d b = frameToBoard * cv::Vec3d(x, y, 1);
                row[px] = float(grey(b[0] / b[2], b[1] / b[2], x, y));
            }
        }
        cv::Mat picture;
        if (scale > 1)
            cv::resize(fine, picture, frame, 0, 0, cv::INTER_AREA);
        else
            picture = fine;
        if (blur > 0)
            cv::GaussianBlur(picture, picture, cv::Size(0, 0), blur);
        if (sideLight) {
            for (int y = 0; y < picture.rows; ++y) {
                float* row = picture.ptr<float>(y);
                for (int x = 0; x < picture.cols; ++x)
                    row[x] *= float(0.45 + 0.6 * x / picture.cols);
            }
        }
        if (noise > 0) {
            cv::Mat grain(picture.size(), CV_32F);
            cv::RNG rng(22);
            rng.fill(grain, cv::RNG::NORMAL, 0, noise);
            picture += grain;
        }
        cv::Mat grey;
        picture.convertTo(grey, CV_8U);
        return grey;
    }
};

} // namespace

Q_DECLARE_METATYPE(BoardScene)

class ChessboardDetectorTest : public QObject
{
    Q_OBJECT

private slots:
    void photographsAgreeWithOpenCv_data();
    void photographsAgreeWithOpenCv();
    void renderedBoardsKeepToTheBoard_data();
    void renderedBoardsKeepToTheBoard();
};

void ChessboardDetectorTest::photographsAgreeWithOpenCv_data()
{
    QTest::addColumn<QString>("file");
    const QStringList photographs = QDir(photographFolder()).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    QVERIFY2(photographs.size() >= 20, qPrintable("no photographs in " + photographFolder()));
    for (const QString& name : photographs)
        QTest::newRow(qPrintable(name)) << name;
}

// Every photograph shows the whole board: all of its 9 x 6 inner corners and
// nothing else, each within half a pixel of where OpenCV puts it.
void ChessboardDetectorTest::photographsAgreeWithOpenCv()
{
    QFETCH(QString, file);
    const QImage photograph(photographFolder() + '/' + file);
    QVERIFY(!photograph.isNull());
    const cv::Mat grey = CornerFinder::greyOf(photograph);
    const std::vector<cv::Point2f> reference = openCvCorners(grey);
    QCOMPARE(int(reference.size()), innerAcross * innerDown);

    const std::optional<ChessboardGrid> grid = ChessboardDetector::detect(grey, leastBoard);
    QVERIFY(grid);
    Truth truth;
    for (std::size_t k = 0; k < reference.size(); ++k) {
        truth.places.push_back({int(k) % innerAcross, int(k) / innerAcross});
        truth.points.emplace_back(reference[k]);
    }
    std::vector<Place> found;
    checkCorners(*grid, truth, 0.5, found);
    if (QTest::currentTestFailed())
        return;
    const QSize size(grid->columns(), grid->rows());
    QVERIFY2(size == QSize(innerAcross, innerDown) || size == QSize(innerDown, innerAcross),
             qPrintable(QString("a board of %1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(int(found.size()), innerAcross * innerDown);
}

void ChessboardDetectorTest::renderedBoardsKeepToTheBoard_data()
{
    QTest::addColumn<BoardScene>("scene");
    QTest::addColumn<double>("tolerance"); // px
    BoardScene upright;
    upright.corners = {{{140, 120}, {500, 120}, {140, 345}, {500, 345}}};
    upright.margin = 1;
    QTest::newRow("square on, wide margin") << upright << 0.25;

    BoardScene held;
    held.corners = {{{150, 110}, {470, 85}, {175, 375}, {500, 340}}};
    held.margin = 0.15;
    held.mount = 0.6;
    held.blur = 1;
    held.noise = 3;
    QTest::newRow("in perspective, thin margin, dark mount") << held << 0.25;

    BoardScene cut = held;
    cut.outer = 0.5;
    QTest::newRow("outer squares cut to half a cell") << cut << 0.25;

    BoardScene bare;
    const cv::Point2d middle(320, 240);
    const double turn = 30 * CV_PI / 180;
    for (int k = 0; k < 4; ++k) {
        const cv::Point2d offset((k & 1) ? 160 : -160, (k & 2) ? 100 : -100);
        bare.corners[std::size_t(k)] =
            middle + cv::Point2d(offset.x * std::cos(turn) - offset.y * std::sin(turn),
                                 offset.x * std::sin(turn) + offset.y * std::cos(turn));
    }
    bare.margin = 0;
    bare.mount = 0;
    QTest::newRow("turned by 30 degrees, no margin, on the background") << bare << 0.25;

    BoardScene rough = held;
    rough.blur = 1.8;
    rough.noise = 6;
    rough.sideLight = true;
    QTest::newRow("blurred, noisy, lit from one side") << rough << 0.4;

    BoardScene beyond;
    beyond.corners = {{{-70, 130}, {390, 100}, {-60, 400}, {410, 390}}};
    QTest::newRow("reaching beyond the frame") << beyond << 0.25;

    BoardScene small;
    small.corners = {{{250, 200}, {378, 196}, {252, 280}, {381, 278}}};
    QTest::newRow("far away, cells of 16 px") << small << 0.25;

    BoardScene rendered;
    rendered.corners = {{{130.3, 110.6}, {505.1, 118.2}, {126.8, 352.9}, {509.4, 347.7}}};
    rendered.blur = 0;
    rendered.noise = 0;
    rendered.pixelCentres = true;
    // Sampled at pixel centres, a nearly straight edge shows its place only
    // in where its steps fall, a few along a cell: a corner to within a pixel.
    QTest::newRow("rendered at pixel centres") << rendered << 0.75;

    BoardScene large = held;
    large.frame = cv::Size(1920, 1080);
    for (cv::Point2d& p : large.corners)
        p = cv::Point2d(p.x * 3, p.y * 2.25);
    large.blur = 2;
    QTest::newRow("1920 x 1080") << large << 0.25;
}

// Every corner found is an inner corner of the board, placed within the
// tolerance; every inner corner a cell or more inside the frame is found.
void ChessboardDetectorTest::renderedBoardsKeepToTheBoard()
{
    QFETCH(BoardScene, scene);
    QFETCH(double, tolerance);
    const std::optional<ChessboardGrid> grid = ChessboardDetector::detect(scene.render(), leastBoard);
    QVERIFY(grid);
    Truth truth;
    for (int r = 0; r < innerDown; ++r) {
        for (int c = 0; c < innerAcross; ++c) {
            truth.places.push_back({c, r});
            truth.points.push_back(scene.frameOf(c, r));
        }
    }
    std::vector<Place> found;
    checkCorners(*grid, truth, tolerance, found);
    if (QTest::currentTestFailed())
        return;
    for (int r = 0; r < innerDown; ++r) {
        for (int c = 0; c < innerAcross; ++c) {
            const cv::Point2d p = scene.frameOf(c, r);
            const double cell = std::min(cv::norm(scene.frameOf(c + 1, r) - p), cv::norm(scene.frameOf(c, r + 1) - p));
            const bool inside = p.x >= cell && p.y >= cell && p.x <= scene.frame.width - 1 - cell
                                && p.y <= scene.frame.height - 1 - cell;
            const bool seen = std::any_of(found.begin(), found.end(),
                                          [c, r](const Place& f) { return f.column == c && f.row == r; });
            QVERIFY2(!inside || seen, qPrintable(QString("inner corner (%1, %2) at (%3, %4) was not found")
                                                     .arg(c).arg(r).arg(p.x).arg(p.y)));
        }
    }
}

QTEST_MAIN(ChessboardDetectorTest)
#include "test_chessboard_detector.moc"
