// Views of the printed identity board through lenses of known distortion
// (and none). The truth is made apart from the code under test: OpenCV's own
// distortion model (projectPoints forward, undistortPoints backward) with
// camera matrices and coefficients the code never sees, and the board's
// geometry, whose lines are straight and whose squares are equal.
#include "BoardViews.h"
#include "CalibrationRun.h"
#include "CornerFinder.h"
#include "IdentityBoard.h"
#include "LensEstimate.h"
#include "RemapTables.h"
#include "SeamMeasure.h"
#include "StitchedPlacement.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include <QSettings>
#include <QtTest>

#include <cmath>
#include <map>
#include <random>

namespace {

constexpr int pixelsPerSquare = 40;
const QSize frameSize(1280, 720);
const cv::Size frameCv(1280, 720);

IdentityBoard defaultBoard()
{
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    return IdentityBoard::fromSettings(none);
}

// A true lens: a focal length unlike any the code assumes, the principal
// point at the frame's centre, and OpenCV's coefficients.
struct TrueLens
{
    double focal = 1000;
    double k1 = 0, k2 = 0;

    cv::Mat cameraMatrix() const
    {
        return (cv::Mat_<double>(3, 3) << focal, 0, (frameCv.width - 1) / 2.0, 0, focal, (frameCv.height - 1) / 2.0,
                0, 0, 1);
    }
    cv::Mat coefficients() const { return (cv::Mat_<double>(1, 5) << k1, k2, 0, 0, 0); }

    // Where the frame shows ideal points.
    std::vector<cv::Point2d> shown(const std::vector<cv::Point2d>& ideal) const
    {
        const cv::Mat k = cameraMatrix();
        std::vector<cv::Point3d> rays;
        for (const cv::Point2d& p : ideal)
            rays.emplace_back((p.x - k.at<double>(0, 2)) / focal, (p.y - k.at<double>(1, 2)) / focal, 1.0);
        std::vector<cv::Point2d> out;
        cv::projectPoints(rays, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), k, coefficients(), out);
        return out;
    }
    // The ideal points of frame points.
    std::vector<cv::Point2d> ideal(const std::vector<cv::Point2d>& shown) const
    {
        std::vector<cv::Point2d> out;
        cv::undistortPoints(shown, out, cameraMatrix(), coefficients(), cv::noArray(), cameraMatrix(),
                            cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 200, 1e-14));
        return out;
    }
};

// Board lines to ideal frame pixels: what the camera would show through an ideal lens.
cv::Mat viewOf(cv::Point2d centre, double scale, double degrees, double keystone)
{
    return boardView(frameSize, centre, scale, degrees, keystone);
}

// What the camera delivers: every frame pixel looks through the true lens
// back to its ideal point, and through the view to the printed board.
QImage render(const cv::Mat& boardToIdeal, const TrueLens& lens, unsigned seed)
{
    static const cv::Mat picture = defaultBoard().picture(pixelsPerSquare);
    // The per-pixel inverse is the slow part; views through one lens share it.
    static std::map<std::array<double, 3>, std::vector<cv::Point2d>> idealOf;
    std::vector<cv::Point2d>& ideal = idealOf[{lens.focal, lens.k1, lens.k2}];
    if (ideal.empty()) {
        std::vector<cv::Point2d> pixels;
        pixels.reserve(std::size_t(frameCv.area()));
        for (int y = 0; y < frameCv.height; ++y)
            for (int x = 0; x < frameCv.width; ++x)
                pixels.emplace_back(x, y);
        ideal = lens.ideal(pixels);
    }
    // Board lines to the picture's pixels (centred).
    const cv::Mat boardToPicture = (cv::Mat_<double>(3, 3) << pixelsPerSquare, 0, -0.5, 0, pixelsPerSquare, -0.5, 0, 0, 1);
    std::vector<cv::Point2d> onPicture;
    cv::perspectiveTransform(ideal, onPicture, boardToPicture * boardToIdeal.inv());
    cv::Mat mapX(frameCv, CV_32F), mapY(frameCv, CV_32F);
    for (int i = 0; i < frameCv.area(); ++i) {
        mapX.at<float>(i / frameCv.width, i % frameCv.width) = float(onPicture[std::size_t(i)].x);
        mapY.at<float>(i / frameCv.width, i % frameCv.width) = float(onPicture[std::size_t(i)].y);
    }
    cv::Mat frame;
    cv::remap(picture, frame, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
    cv::GaussianBlur(frame, frame, cv::Size(0, 0), 0.8);
    std::mt19937 random(seed);
    std::normal_distribution<double> grain(0, 2.0);
    QImage image(frameCv.width, frameCv.height, QImage::Format_Grayscale8);
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x)
            image.scanLine(y)[x] = uchar(std::clamp(20 + 0.85 * frame.at<uchar>(y, x) + grain(random), 0.0, 255.0));
    return image;
}

std::vector<cv::Point2d> framePoints()
{
    std::vector<cv::Point2d> points;
    for (int j = 0; j <= 16; ++j)
        for (int i = 0; i <= 16; ++i)
            points.emplace_back((frameCv.width - 1) * i / 16.0, (frameCv.height - 1) * j / 16.0);
    return points;
}

// The worst distance over the frame between the ideal points the estimate
// gives and the true ones, against the true bending there.
struct FieldError
{
    double worst = 0;          // px
    double worstAllowed = 0;   // px, at the same point
    bool within = true;
};

FieldError compareFields(const LensModel& estimate, const TrueLens& truth, double share, double floor)
{
    const std::vector<cv::Point2d> shown = framePoints();
    const std::vector<cv::Point2d> trueIdeal = truth.ideal(shown);
    const std::vector<cv::Point2d> estimated = estimate.undistort(shown);
    FieldError error;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const double off = cv::norm(estimated[i] - trueIdeal[i]);
        const double allowed = std::max(floor, share * cv::norm(trueIdeal[i] - shown[i]));
        if (off > error.worst) {
            error.worst = off;
            error.worstAllowed = allowed;
        }
        error.within = error.within && off <= allowed;
    }
    return error;
}

} // namespace

Q_DECLARE_METATYPE(TrueLens)

class LensCorrectionTest : public QObject
{
    Q_OBJECT

private slots:
    void estimatesTheTrueBending_data();
    void estimatesTheTrueBending();
    void refusesWhatItCannotTell_data();
    void refusesWhatItCannotTell();
    void tablesUndoLensAndPerspective_data();
    void tablesUndoLensAndPerspective();
    void tablesNeverFoldTheFrame();
    void stitchedLinesRunStraight_data();
    void stitchedLinesRunStraight();
};

void LensCorrectionTest::estimatesTheTrueBending_data()
{
    QTest::addColumn<TrueLens>("lens");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("keystone");
    QTest::addColumn<bool>("corrected");
    // About 3 % barrel at the corners (radius 0.73 focal lengths).
    QTest::newRow("barrel, k1") << TrueLens{1000, -0.06, 0} << 1.5 << 0.02 << true;
    QTest::newRow("barrel, k1 and k2") << TrueLens{1000, -0.10, 0.04} << -2.0 << -0.03 << true;
    QTest::newRow("pincushion") << TrueLens{1200, 0.06, 0} << 0.5 << 0.0 << true;
    // Half a per cent, 4 px at the corners: small, but far beyond the corners' scatter.
    QTest::newRow("slight barrel") << TrueLens{1000, -0.01, 0} << 1.0 << 0.01 << true;
    QTest::newRow("short lens, 8 % barrel") << TrueLens{700, -0.08, 0.005} << 1.0 << 0.02 << true;
    QTest::newRow("ideal lens") << TrueLens{1000, 0, 0} << 2.0 << 0.03 << false;
    QTest::newRow("ideal lens, head-on") << TrueLens{1000, 0, 0} << 0.0 << 0.0 << false;
}

void LensCorrectionTest::estimatesTheTrueBending()
{
    QFETCH(TrueLens, lens);
    QFETCH(double, degrees);
    QFETCH(double, keystone);
    QFETCH(bool, corrected);
    const QImage frame = render(viewOf({12, 5}, 95, degrees, keystone), lens, 3);
    const std::optional<ChessboardGrid> grid = defaultBoard().find(CornerFinder::greyOf(frame));
    QVERIFY(grid);
    const LensEstimate estimate = LensEstimate::fromBoard(*grid, frameSize);
    QVERIFY2(estimate.result != LensEstimate::Result::NotEstimated, qPrintable(estimate.reason));
    if (!corrected) {
        // Nothing to correct: stored as ideal, and said so.
        QCOMPARE(estimate.result, LensEstimate::Result::Negligible);
        QVERIFY(estimate.lens.isIdeal());
        QVERIFY2(estimate.text(0).contains(QStringLiteral("ideal lens kept")), qPrintable(estimate.text(0)));
        return;
    }
    QCOMPARE(estimate.result, LensEstimate::Result::Corrected);
    const FieldError error = compareFields(estimate.lens, lens, 0.05, 0.3);
    QVERIFY2(error.within, qPrintable(QStringLiteral("%1 px off where %2 px is allowed; %3")
                                          .arg(error.worst)
                                          .arg(error.worstAllowed)
                                          .arg(estimate.text(0))));
    // The record's figure: the true bending at the corners, per cent of their radius.
    const std::vector<cv::Point2d> corner{{0, 0}};
    const double trueShare = 100 * cv::norm(lens.ideal(corner)[0] - corner[0])
                             / std::hypot((frameCv.width - 1) / 2.0, (frameCv.height - 1) / 2.0);
    QVERIFY2(std::abs(estimate.cornerPercent - trueShare) <= 0.1 * trueShare + 0.05,
             qPrintable(QStringLiteral("%1 % against %2 %").arg(estimate.cornerPercent).arg(trueShare)));
    QVERIFY(estimate.text(2).contains(QStringLiteral("corrected")));
}

void LensCorrectionTest::refusesWhatItCannotTell_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("reason");
    // The board small in the middle of the frame says nothing of its corners.
    QTest::newRow("board small in the frame") << 22.0 << QStringLiteral("covers");
}

void LensCorrectionTest::refusesWhatItCannotTell()
{
    QFETCH(double, scale);
    QFETCH(QString, reason);
    const TrueLens lens{1000, -0.06, 0};
    const QImage frame = render(viewOf({12, 5}, scale, 1.0, 0.0), lens, 5);
    const std::optional<ChessboardGrid> grid = defaultBoard().find(CornerFinder::greyOf(frame));
    QVERIFY(grid);
    const LensEstimate estimate = LensEstimate::fromBoard(*grid, frameSize);
    QCOMPARE(estimate.result, LensEstimate::Result::NotEstimated);
    QVERIFY(estimate.lens.isIdeal());
    QVERIFY2(estimate.reason.contains(reason), qPrintable(estimate.reason));
    QVERIFY(estimate.text(1).contains(QStringLiteral("ideal lens kept")));

    // Too few corners: a few of them only.
    ChessboardGrid few(23, 9);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            few.set(c * 6, r * 2, cv::Point2d(50 + c * 380, 40 + r * 210));
    const LensEstimate sparse = LensEstimate::fromBoard(few, frameSize);
    QCOMPARE(sparse.result, LensEstimate::Result::NotEstimated);
    QVERIFY2(sparse.reason.contains(QStringLiteral("16 board corners")), qPrintable(sparse.reason));
}

void LensCorrectionTest::tablesUndoLensAndPerspective_data()
{
    QTest::addColumn<TrueLens>("lens");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("barrel 1280x720") << TrueLens{1000, -0.06, 0} << 1280 << 720;
    QTest::newRow("barrel with k2 2560x1440") << TrueLens{2000, -0.10, 0.04} << 2560 << 1440;
    QTest::newRow("pincushion 640x480") << TrueLens{600, 0.05, 0} << 640 << 480;
}

void LensCorrectionTest::tablesUndoLensAndPerspective()
{
    QFETCH(TrueLens, lens);
    QFETCH(int, width);
    QFETCH(int, height);
    const cv::Size size(width, height);
    const cv::Point2d centre((width - 1) / 2.0, (height - 1) / 2.0);
    // The same lens in the code's model (OpenCV's coefficients, as stored).
    LensModel model;
    QVERIFY(model.set((cv::Mat_<double>(3, 3) << lens.focal, 0, centre.x, 0, lens.focal, centre.y, 0, 0, 1),
                      (cv::Mat_<double>(1, 5) << lens.k1, lens.k2, 0, 0, 0)));
    const std::array<cv::Point2f, 4> from{{{60, 30}, {width - 80.f, 50}, {40, height - 40.f}, {width - 30.f, height - 60.f}}};
    const std::array<cv::Point2f, 4> to{{{60, 30}, {width - 60.f, 30}, {60, height - 50.f}, {width - 60.f, height - 50.f}}};
    const cv::Mat matrix = cv::getPerspectiveTransform(from.data(), to.data(), cv::DECOMP_LU);
    cv::Mat map1, map2;
    QVERIFY(buildMaps(matrix, size, map1, map2, model));

    // Truth: the rectified pixel through the inverse perspective to its ideal
    // point, then through OpenCV's projection to where the frame shows it.
    std::vector<cv::Point2d> rectified;
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 11)
            rectified.emplace_back(x, y);
    std::vector<cv::Point2d> ideal;
    cv::perspectiveTransform(rectified, ideal, matrix.inv());
    std::vector<cv::Point3d> rays;
    for (const cv::Point2d& p : ideal)
        rays.emplace_back((p.x - centre.x) / lens.focal, (p.y - centre.y) / lens.focal, 1.0);
    std::vector<cv::Point2d> shown;
    cv::projectPoints(rays, cv::Vec3d(0, 0, 0), cv::Vec3d(0, 0, 0), model.cameraMatrix(), model.distortion(), shown);
    double worst = 0;
    for (std::size_t i = 0; i < rectified.size(); ++i) {
        const int x = int(rectified[i].x), y = int(rectified[i].y);
        // Only where the frame holds the point: beyond, the table need not follow the polynomial.
        if (shown[i].x < 0 || shown[i].y < 0 || shown[i].x > width - 1 || shown[i].y > height - 1)
            continue;
        worst = std::max(worst, std::hypot(map1.at<float>(y, x) - shown[i].x, map2.at<float>(y, x) - shown[i].y));
    }
    QVERIFY2(worst <= 0.1, qPrintable(QString::number(worst)));
}

void LensCorrectionTest::tablesNeverFoldTheFrame()
{
    // A strong barrel whose polynomial turns back a little beyond the frame,
    // and a view that reaches far beyond it: along the centre row the table
    // must keep moving outward, never bring distant points back into the frame.
    LensModel lens = LensModel::radial({639.5, 359.5}, 500, -0.25, 0);
    const cv::Mat shrink = (cv::Mat_<double>(3, 3) << 0.2, 0, 512, 0, 0.2, 288, 0, 0, 1);
    cv::Mat map1, map2;
    QVERIFY(buildMaps(shrink, frameCv, map1, map2, lens));
    const int row = 360;
    for (int x = 1; x < frameCv.width; ++x)
        QVERIFY2(map1.at<float>(row, x) > map1.at<float>(row, x - 1), qPrintable(QString::number(x)));
    QVERIFY(map1.at<float>(row, 0) < 0 && map1.at<float>(row, frameCv.width - 1) > frameCv.width);
}

void LensCorrectionTest::stitchedLinesRunStraight_data()
{
    QTest::addColumn<int>("layoutMode");
    QTest::addColumn<TrueLens>("lens");
    QTest::newRow("row, barrel") << 1 << TrueLens{1000, -0.06, 0};
    QTest::newRow("grid, barrel with k2") << 0 << TrueLens{900, -0.09, 0.02};
    QTest::newRow("row, ideal lens") << 1 << TrueLens{1000, 0, 0};
}

void LensCorrectionTest::stitchedLinesRunStraight()
{
    QFETCH(int, layoutMode);
    QFETCH(TrueLens, lens);
    std::array<cv::Mat, 4> truth;
    std::array<QImage, 4> frames;
    const double turns[4] = {1.5, -2.0, 2.5, -1.0};
    for (int slot = 0; slot < 4; ++slot) {
        const cv::Point2d centre = layoutMode != 0 ? cv::Point2d(4.5 + 5 * slot, 5)
                                                   : cv::Point2d(slot % 2 ? 15 : 7, slot / 2 ? 6.5 : 3.5);
        truth[slot] = viewOf(centre, 120, turns[slot], slot % 2 ? 0.03 : -0.02);
        frames[slot] = render(truth[slot], lens, unsigned(slot + 11));
    }
    const std::optional<FoundCorners> found = CornerFinder::findIdentity(frames, 4, defaultBoard(), layoutMode);
    QVERIFY(found);
    QVERIFY2(found->problem.isEmpty(), qPrintable(found->problem));
    const QStringList lines = found->lensLines(4);
    QCOMPARE(lines.size(), 4);

    auto calibrate = [&](const std::array<LensModel, 4>& lenses) {
        return CalibrationRun::compute(found->cornerLists(4), found->gridCounts(4), 4,
                                       CameraCells(layoutMode, frameSize.width(), frameSize.height()), {}, true,
                                       lenses);
    };
    // Each board corner a camera shows inside its cut-out, where the truth
    // puts it in the frame, taken to the stitched picture: every one must lie
    // on one straight, evenly spaced board, whichever camera shows it.
    auto worstOffTheBoard = [&](const CalibrationOutcome& outcome) {
        std::array<QList<QPointF>, 4> destination;
        for (int slot = 0; slot < 4; ++slot)
            destination[slot] = outcome.cameras[slot].destinationCorners;
        const StitchedPlacement placement = StitchedPlacement::of(destination, layoutMode, 4, frameSize);
        std::vector<std::pair<cv::Point2d, cv::Point2d>> seen; // board place, stitched point
        for (int slot = 0; slot < 4; ++slot) {
            std::vector<cv::Point2d> board, ideal;
            for (int r = 1; r < 10; ++r)
                for (int c = 1; c < 24; ++c)
                    board.emplace_back(c, r);
            cv::perspectiveTransform(board, ideal, truth[slot]);
            const std::vector<cv::Point2d> shown = lens.shown(ideal);
            const SlotCalibration& calibration = outcome.cameras[slot];
            for (std::size_t i = 0; i < board.size(); ++i) {
                if (shown[i].x < 0 || shown[i].y < 0 || shown[i].x > frameCv.width - 1
                    || shown[i].y > frameCv.height - 1)
                    continue;
                // The calibration works in pixels whose square starts at the pixel's index.
                std::vector<cv::Point2d> in{calibration.lens.undistort(shown[i] + cv::Point2d(0.5, 0.5))}, out;
                cv::perspectiveTransform(in, out, calibration.matrix);
                if (!QRectF(placement.crops[slot]).contains(QPointF(out[0].x, out[0].y)))
                    continue;
                const QPointF scene = placement.scenePoint(slot, QPointF(out[0].x, out[0].y));
                seen.emplace_back(board[i], cv::Point2d(scene.x(), scene.y()));
            }
        }
        if (seen.size() < 100)
            return 1e9; // too few corners to prove anything
        // The board as the stitched picture should show it: upright squares
        // of one cell, from a fitted origin.
        const double cell = outcome.cell.width;
        cv::Point2d origin(0, 0);
        for (const auto& [place, point] : seen)
            origin += point - cell * place;
        origin /= double(seen.size());
        double worst = 0;
        for (const auto& [place, point] : seen)
            worst = std::max(worst, cv::norm(point - (origin + cell * place)));
        return worst;
    };
    const CalibrationOutcome outcome = calibrate(found->lensModels());
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));
    const double worst = worstOffTheBoard(outcome);
    QVERIFY2(worst <= 1.0, qPrintable(QStringLiteral("%1 px off the straight board; %2").arg(worst).arg(lines.join("; "))));
    // Without the correction the same corners bow off the board by more than the limit:
    // what the lens does is visible to this measure.
    if (lens.k1 != 0) {
        const double bowed = worstOffTheBoard(calibrate({}));
        QVERIFY2(bowed > 1.5, qPrintable(QString::number(bowed)));
    }

    const QList<SeamFigure> seams = SeamMeasure::measure(found->grids, true, outcome.cameras, layoutMode, 4, frameSize);
    QVERIFY2(SeamMeasure::doubts(seams).isEmpty(), qPrintable(SeamMeasure::text(seams)));
}

QTEST_MAIN(LensCorrectionTest)
#include "test_lens_correction.moc"
