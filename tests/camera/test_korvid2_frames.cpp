// What the simulated cameras deliver: frame sizes and row padding, buffer
// checks, how the picture answers the parameters, and the ground truth of
// the grid that calibration relies on.
#include "SimFrame.h"
#include "SizedBackend.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using korvid2test::SimulatedLayout;

// Rows that neither the caption (top) nor the moving ball (bottom) touch at 2560 x 1440.
constexpr int clearTop = 100;
constexpr int clearBottom = 1440 - 200;

struct Point
{
    double x, y;
};

std::optional<Point> gridPoint(int dev, int column, int row)
{
    double x = 0, y = 0;
    if (!korvid2test::gridPoint(dev, column, row, x, y))
        return std::nullopt;
    return Point{x, y};
}

// A chessboard corner near the pixel boundary (x, y): the diagonal quadrants
// around it agree and differ clearly from the other two. The pixels looked
// at lie 1.5 and 3.5 px away on each axis, so a corner that lies up to half
// a pixel off the boundary still has each of them inside its quadrant.
bool cornerAt(const SimFrame& frame, int x, int y)
{
    for (int d : {2, 4}) {
        if (x - d < 0 || y - d < 0 || x + d > frame.width || y + d > frame.height)
            return false;
        const int tl = frame.at(x - d, y - d), br = frame.at(x + d - 1, y + d - 1);
        const int tr = frame.at(x + d - 1, y - d), bl = frame.at(x - d, y + d - 1);
        const int low = std::min(tl, br), high = std::max(tl, br);
        const int otherLow = std::min(tr, bl), otherHigh = std::max(tr, bl);
        const bool split = high + 60 < otherLow || otherHigh + 60 < low;
        if (!split || high - low > 40 || otherHigh - otherLow > 40)
            return false;
    }
    return true;
}

bool cornerNear(const SimFrame& frame, double x, double y, double radius)
{
    for (int cy = int(std::ceil(y - radius)); cy <= int(std::floor(y + radius)); ++cy)
        for (int cx = int(std::ceil(x - radius)); cx <= int(std::floor(x + radius)); ++cx)
            if (std::hypot(cx - x, cy - y) <= radius && cornerAt(frame, cx, cy))
                return true;
    return false;
}

// The pixel in the middle of grid cell (column, row), as camera `dev` sees it.
QPoint cellCentre(int dev, int column, int row)
{
    const auto a = gridPoint(dev, column, row), b = gridPoint(dev, column + 1, row + 1);
    if (!a || !b)
        return {-1, -1};
    return QPoint(int((a->x + b->x) / 2), int((a->y + b->y) / 2));
}

struct CellLevels
{
    int dark, light;
};

// Levels of two neighbouring cells of camera 0, darker first.
CellLevels cellLevels(const SimFrame& frame, int channel = 0)
{
    const QPoint a = cellCentre(0, 1, 0), b = cellCentre(0, 2, 0);
    const int va = frame.at(a.x(), a.y(), channel), vb = frame.at(b.x(), b.y(), channel);
    return {std::min(va, vb), std::max(va, vb)};
}

std::pair<int, int> intersectionOf(int dev, double x, double y)
{
    for (int row = -10; row <= 10; ++row)
        for (int column = -10; column <= 30; ++column) {
            const auto p = gridPoint(dev, column, row);
            if (p && std::abs(p->x - x) < 1e-6 && std::abs(p->y - y) < 1e-6)
                return {column, row};
        }
    return {INT_MIN, INT_MIN};
}

enum Effect { Brighter, Darker, DarkCellsLifted, Flat, Grey, MoreColourful };

} // namespace

Q_DECLARE_METATYPE(SimulatedLayout)

class Korvid2FramesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void sizeAndRowPadding_data();
    void sizeAndRowPadding();
    void bufferTooSmallIsRefused_data();
    void bufferTooSmallIsRefused();
    void largerBufferIsFilledOnlyAsFarAsTheFrame();
    void unknownFormatIsRefused();
    void bufferSizeBeyondAnIntIsRefused_data();
    void bufferSizeBeyondAnIntIsRefused();
    void hooksServeTheInstalledCamerasAgain();
    void pictureIsLiveButBoardStaysStill();
    void keptBuffersGetWholeFrames_data();
    void keptBuffersGetWholeFrames();

    void pictureAnswersParameters_data();
    void pictureAnswersParameters();
    void mirroringFlipsThePicture_data();
    void mirroringFlipsThePicture();
    void camerasHaveTintsOfTheirOwn();

    void gridPointsAreVisibleIntersections_data();
    void gridPointsAreVisibleIntersections();
    void regionsOfNeighboursShareTheirEdge_data();
    void regionsOfNeighboursShareTheirEdge();
    void gridRegionsMeetAtOnePoint();
    void regionFollowsResolution();
};

void Korvid2FramesTest::init()
{
    korvid2test::useSimulatedCameras(2, SimulatedLayout::Row, korvid2test::SimulatedBoard::Plain);
    korvid2test::setSimulatedFrameRate(1000);
    CameraInit(0);
    CameraInit(1);
}

void Korvid2FramesTest::cleanupTestCase()
{
    korvid2test::keepBuffersBetweenQueries(false);
    korvid2::installBackend(nullptr);
}

void Korvid2FramesTest::sizeAndRowPadding_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("stride");
    QTest::newRow("2560 grey") << 0 << int(KORVID2_FORMAT_GREY8) << 2560;
    QTest::newRow("2560 colour") << 0 << int(KORVID2_FORMAT_RGB24) << 7680;
    QTest::newRow("1920 grey") << 1 << int(KORVID2_FORMAT_GREY8) << 1920;
    QTest::newRow("1280 colour") << 2 << int(KORVID2_FORMAT_RGB24) << 3840;
}

void Korvid2FramesTest::sizeAndRowPadding()
{
    QFETCH(int, resolution);
    QFETCH(int, format);
    QFETCH(int, stride);
    int w = 0, h = 0, size = 0;
    CameraSetResolution(0, resolution, &w, &h);
    QCOMPARE(CameraGetImageBufferSize(0, &size, format), int(KORVID2_OK));
    QCOMPARE(size, stride * h);
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    int filled = size;
    QCOMPARE(CameraQueryImage(0, buffer.data(), &filled, format), int(KORVID2_OK));
    QCOMPARE(filled, size);
    QCOMPARE(korvid2::rowStride(w, format), stride);
    // Widths that are no multiple of 4 get padded rows.
    QCOMPARE(korvid2::rowStride(1279, KORVID2_FORMAT_GREY8), 1280);
    QCOMPARE(korvid2::rowStride(1279, KORVID2_FORMAT_RGB24), 3840);
}

void Korvid2FramesTest::bufferTooSmallIsRefused_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("shortBy");
    QTest::newRow("grey, one byte short") << int(KORVID2_FORMAT_GREY8) << 1;
    QTest::newRow("colour, one byte short") << int(KORVID2_FORMAT_RGB24) << 1;
    QTest::newRow("colour, grey-sized") << int(KORVID2_FORMAT_RGB24) << 2560 * 1440 * 2;
}

void Korvid2FramesTest::bufferTooSmallIsRefused()
{
    QFETCH(int, format);
    QFETCH(int, shortBy);
    int size = 0;
    CameraGetImageBufferSize(0, &size, format);
    std::vector<unsigned char> buffer(size_t(size), 0xA5);
    int offered = size - shortBy;
    QCOMPARE(CameraQueryImage(0, buffer.data(), &offered, format), int(KORVID2_ERR_BUFFER));
    QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0xA5; }));
}

void Korvid2FramesTest::largerBufferIsFilledOnlyAsFarAsTheFrame()
{
    int size = 0;
    CameraGetImageBufferSize(0, &size, KORVID2_FORMAT_RGB24);
    std::vector<unsigned char> buffer(size_t(size) + 100, 0xA5);
    int offered = int(buffer.size());
    QCOMPARE(CameraQueryImage(0, buffer.data(), &offered, KORVID2_FORMAT_RGB24), int(KORVID2_OK));
    QCOMPARE(offered, size);
    QVERIFY(std::all_of(buffer.begin() + size, buffer.end(), [](unsigned char b) { return b == 0xA5; }));
}

void Korvid2FramesTest::unknownFormatIsRefused()
{
    std::vector<unsigned char> buffer(2560 * 3 * 1440, 0xA5);
    int offered = int(buffer.size());
    QCOMPARE(CameraQueryImage(0, buffer.data(), &offered, 3), int(KORVID2_ERR_ARGUMENT));
    // The backend guards itself as well, whoever calls it.
    const std::unique_ptr<korvid2::Backend> backend = korvid2::makeSimulatedBackend(1);
    korvid2::Camera& camera = *backend->camera(0);
    camera.open();
    QCOMPARE(camera.queryImage(buffer.data(), offered, 0), int(KORVID2_ERR_ARGUMENT));
    QVERIFY(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0xA5; }));
}

void Korvid2FramesTest::bufferSizeBeyondAnIntIsRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("expected"); // the size, or 0 for a refusal
    QTest::newRow("largest colour frame that fits") << 65535 << 10922 << int(KORVID2_FORMAT_RGB24) << 196608 * 10922;
    QTest::newRow("colour, one row more") << 65535 << 10923 << int(KORVID2_FORMAT_RGB24) << 0;
    QTest::newRow("65535 square, grey") << 65535 << 65535 << int(KORVID2_FORMAT_GREY8) << 0;
    QTest::newRow("100000 square, colour") << 100000 << 100000 << int(KORVID2_FORMAT_RGB24) << 0;
    QTest::newRow("a billion rows") << 1 << 1000000000 << int(KORVID2_FORMAT_RGB24) << 0;
    QTest::newRow("a row too long for an int") << 1000000000 << 1 << int(KORVID2_FORMAT_RGB24) << 0;
}

// A camera describes its own size: the library never reports a buffer size
// that has wrapped around.
void Korvid2FramesTest::bufferSizeBeyondAnIntIsRefused()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QFETCH(int, expected);
    korvid2::installBackend(std::make_unique<SizedBackend>(width, height));
    int size = -1;
    const int status = CameraGetImageBufferSize(0, &size, format);
    if (expected > 0) {
        QCOMPARE(status, int(KORVID2_OK));
        QCOMPARE(size, expected);
    } else {
        QCOMPARE(status, int(KORVID2_ERR_ARGUMENT));
        QCOMPARE(size, -1);
    }
}

void Korvid2FramesTest::hooksServeTheInstalledCamerasAgain()
{
    korvid2test::failQueries(0, 1);
    {
        const std::unique_ptr<korvid2::Backend> aside = korvid2::makeSimulatedBackend(1);
        QCOMPARE(aside->count(), 1);
    }
    korvid2test::failQueries(1, 1);
    QCOMPARE(SimFrame::grab(0).status, int(KORVID2_ERR_DEVICE));
    QCOMPARE(SimFrame::grab(1).status, int(KORVID2_ERR_DEVICE));
}

void Korvid2FramesTest::pictureIsLiveButBoardStaysStill()
{
    const SimFrame first = SimFrame::grab(0), second = SimFrame::grab(0);
    QVERIFY(first.valid() && second.valid());
    int changedInCaption = 0, changedInBand = 0, changedElsewhere = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            if (first.at(x, y) == second.at(x, y))
                continue;
            if (y < clearTop)
                ++changedInCaption;
            else if (y >= clearBottom)
                ++changedInBand;
            else
                ++changedElsewhere;
        }
    QVERIFY(changedInCaption > 0); // the frame number
    QVERIFY(changedInBand > 0);    // the ball
    QCOMPARE(changedElsewhere, 0);
}

// A camera told that its caller keeps the buffers writes only what changed
// into a buffer it filled before; every frame must still be the frame a
// fresh camera writes whole into a fresh buffer. Before frame `changeAt`
// the caller zeroes its buffer (as memory freed and taken again would be),
// writes one byte, or changes the exposure or the resolution.
void Korvid2FramesTest::keptBuffersGetWholeFrames_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("buffers");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("changeAt");
    const int grey = KORVID2_FORMAT_GREY8, colour = KORVID2_FORMAT_RGB24;
    QTest::newRow("grey, one buffer") << grey << 1 << QString() << 0;
    QTest::newRow("colour, three buffers") << colour << 3 << QString() << 0;
    QTest::newRow("colour, buffer zeroed") << colour << 2 << QString("zeroed") << 4;
    QTest::newRow("grey, buffer overwritten at its end") << grey << 1 << QString("last byte") << 3;
    QTest::newRow("colour, exposure changed") << colour << 2 << QString("exposure") << 3;
    QTest::newRow("grey, resolution changed") << grey << 2 << QString("resolution") << 3;
}

void Korvid2FramesTest::keptBuffersGetWholeFrames()
{
    QFETCH(int, format);
    QFETCH(int, buffers);
    QFETCH(QString, change);
    QFETCH(int, changeAt);
    constexpr int frameCount = 7;
    // The smallest resolution first, to keep the test quick under the sanitizers.
    const auto useResolution = [](int index) {
        int width = 0, height = 0;
        return CameraSetResolution(0, index, &width, &height) == KORVID2_OK;
    };
    const auto changeCamera = [&change, &useResolution] {
        if (change == "exposure")
            CameraSetExposure(0, 20000);
        if (change == "resolution")
            useResolution(1);
    };

    korvid2test::keepBuffersBetweenQueries(false);
    QVERIFY(useResolution(2));
    std::vector<SimFrame> whole;
    for (int k = 0; k < frameCount; ++k) {
        if (k == changeAt)
            changeCamera();
        whole.push_back(SimFrame::grab(0, format));
        QVERIFY(whole.back().valid());
    }

    init();
    korvid2test::keepBuffersBetweenQueries(true);
    QVERIFY(useResolution(2));
    std::vector<std::vector<unsigned char>> kept(std::size_t(buffers), std::vector<unsigned char>(whole[0].bytes.size()));
    for (int k = 0; k < frameCount; ++k) {
        std::vector<unsigned char>& buffer = kept[std::size_t(k % buffers)];
        if (k == changeAt) {
            changeCamera();
            if (change == "zeroed")
                std::fill(buffer.begin(), buffer.end(), 0);
            if (change == "last byte")
                buffer.back() ^= 0xFF;
        }
        int size = 0;
        CameraGetImageBufferSize(0, &size, format);
        buffer.resize(std::size_t(size));
        int filled = size;
        QCOMPARE(CameraQueryImage(0, buffer.data(), &filled, format), int(KORVID2_OK));
        QVERIFY2(buffer == whole[std::size_t(k)].bytes, qPrintable(QString("frame %1").arg(k)));
    }
    korvid2test::keepBuffersBetweenQueries(false);
}

void Korvid2FramesTest::pictureAnswersParameters_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("effect");
    const int grey = KORVID2_FORMAT_GREY8, colour = KORVID2_FORMAT_RGB24;
    QTest::newRow("longer exposure") << "exposure" << 2000.0 << grey << int(Brighter);
    QTest::newRow("shorter exposure") << "exposure" << 500.0 << grey << int(Darker);
    QTest::newRow("more gain") << "gain" << 48.0 << grey << int(Brighter);
    QTest::newRow("advanced gain") << "advanced gain" << 1.0 << grey << int(Brighter);
    QTest::newRow("black level") << "black level" << 80.0 << grey << int(DarkCellsLifted);
    QTest::newRow("gamma") << "gamma" << 2.0 << grey << int(DarkCellsLifted);
    QTest::newRow("no contrast") << "contrast" << 0.0 << grey << int(Flat);
    QTest::newRow("longer exposure, colour") << "exposure" << 2000.0 << colour << int(Brighter);
    QTest::newRow("no saturation") << "saturation" << 0.0 << colour << int(Grey);
    QTest::newRow("double saturation") << "saturation" << 2.0 << colour << int(MoreColourful);
}

void Korvid2FramesTest::pictureAnswersParameters()
{
    QFETCH(QString, parameter);
    QFETCH(double, value);
    QFETCH(int, format);
    QFETCH(int, effect);
    const SimFrame before = SimFrame::grab(0, format);
    if (parameter == "exposure") CameraSetExposure(0, int(value));
    if (parameter == "gain") CameraSetGain(0, int(value));
    if (parameter == "advanced gain") CameraSetAdvancedGain(0, int(value));
    if (parameter == "black level") CameraSetBlackLevel(0, int(value));
    if (parameter == "gamma") CameraSetGamma(0, value);
    if (parameter == "contrast") CameraSetContrast(0, value);
    if (parameter == "saturation") CameraSetSaturation(0, value);
    const SimFrame after = SimFrame::grab(0, format);
    QVERIFY(before.valid() && after.valid());

    const CellLevels was = cellLevels(before), now = cellLevels(after);
    QVERIFY2(was.dark < 40 && was.light > 180, qPrintable(QString("%1 %2").arg(was.dark).arg(was.light)));
    // How far apart the channels of the two cells' colours are.
    const auto spread = [](const SimFrame& frame) {
        int widest = 0;
        for (const QPoint& c : {cellCentre(0, 1, 0), cellCentre(0, 2, 0)}) {
            const int r = frame.at(c.x(), c.y(), 0), g = frame.at(c.x(), c.y(), 1), b = frame.at(c.x(), c.y(), 2);
            widest = std::max(widest, std::max({r, g, b}) - std::min({r, g, b}));
        }
        return widest;
    };
    switch (Effect(effect)) {
    case Brighter:
        // Brightness is proportional: twice the light, twice the level of the unclipped dark cells.
        QVERIFY2(now.dark > 1.6 * was.dark && now.dark < 2.4 * was.dark, qPrintable(QString::number(now.dark)));
        QVERIFY(now.light >= was.light);
        break;
    case Darker:
        QVERIFY(now.light > 0.4 * was.light && now.light < 0.6 * was.light);
        QVERIFY(now.dark <= was.dark);
        break;
    case DarkCellsLifted:
        QVERIFY2(now.dark > was.dark + 30, qPrintable(QString::number(now.dark)));
        QVERIFY(now.light >= was.light);
        break;
    case Flat:
        QVERIFY(std::abs(now.light - now.dark) <= 2);
        break;
    case Grey:
        QVERIFY(spread(before) > 3);
        QVERIFY(spread(after) <= 1);
        break;
    case MoreColourful:
        QVERIFY2(spread(after) > spread(before) + 3, qPrintable(QString("%1 %2").arg(spread(before)).arg(spread(after))));
        break;
    }
}

void Korvid2FramesTest::mirroringFlipsThePicture_data()
{
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    QTest::newRow("X") << true << false;
    QTest::newRow("Y") << false << true;
    QTest::newRow("both") << true << true;
}

void Korvid2FramesTest::mirroringFlipsThePicture()
{
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    const SimFrame plain = SimFrame::grab(0);
    CameraSetMirrorX(0, mirrorX);
    CameraSetMirrorY(0, mirrorY);
    const SimFrame mirrored = SimFrame::grab(0);
    QVERIFY(plain.valid() && mirrored.valid());
    const int w = plain.width, h = plain.height;
    int differing = 0;
    // Rows whose mirror images are clear of the caption and the ball as well.
    for (int y = 200; y < h - 200; ++y)
        for (int x = 0; x < w; ++x)
            differing += mirrored.at(x, y) != plain.at(mirrorX ? w - 1 - x : x, mirrorY ? h - 1 - y : y);
    QCOMPARE(differing, 0);

    CameraSetMirrorX(0, false);
    CameraSetMirrorY(0, false);
    const SimFrame back = SimFrame::grab(0);
    for (int y = clearTop; y < clearBottom; y += 7)
        for (int x = 0; x < w; x += 5)
            differing += back.at(x, y) != plain.at(x, y);
    QCOMPARE(differing, 0);
}

void Korvid2FramesTest::camerasHaveTintsOfTheirOwn()
{
    const SimFrame a = SimFrame::grab(0, KORVID2_FORMAT_RGB24), b = SimFrame::grab(1, KORVID2_FORMAT_RGB24);
    QVERIFY(a.valid() && b.valid());
    const auto lightCell = [](const SimFrame& frame, int dev) {
        QPoint best;
        int bestLevel = -1;
        for (const QPoint& c : {cellCentre(dev, 6, 0), cellCentre(dev, 7, 0)})
            if (frame.at(c.x(), c.y(), 1) > bestLevel) {
                bestLevel = frame.at(c.x(), c.y(), 1);
                best = c;
            }
        return QColor(frame.at(best.x(), best.y(), 0), frame.at(best.x(), best.y(), 1), frame.at(best.x(), best.y(), 2));
    };
    // Camera 0 is a little warm, camera 1 a little green; bytes come as R, G, B.
    const QColor ca = lightCell(a, 0), cb = lightCell(b, 1);
    QVERIFY2(ca.red() > ca.blue() + 5, qPrintable(ca.name()));
    QVERIFY2(cb.green() > cb.red() + 5 && cb.green() > cb.blue() + 5, qPrintable(cb.name()));
    QVERIFY(std::abs(ca.value() - cb.value()) < 30);
}

void Korvid2FramesTest::gridPointsAreVisibleIntersections_data()
{
    QTest::addColumn<SimulatedLayout>("layout");
    QTest::addColumn<int>("dev");
    QTest::addColumn<int>("resolution");
    for (int dev = 0; dev < 4; ++dev) {
        QTest::addRow("row, camera %d", dev) << SimulatedLayout::Row << dev << 0;
        QTest::addRow("grid, camera %d", dev) << SimulatedLayout::Grid << dev << 0;
    }
    QTest::newRow("row, camera 1, 1920") << SimulatedLayout::Row << 1 << 1;
    QTest::newRow("grid, camera 3, 1280") << SimulatedLayout::Grid << 3 << 2;
}

void Korvid2FramesTest::gridPointsAreVisibleIntersections()
{
    QFETCH(SimulatedLayout, layout);
    QFETCH(int, dev);
    QFETCH(int, resolution);
    korvid2test::useSimulatedCameras(4, layout, korvid2test::SimulatedBoard::Plain);
    CameraInit(dev);
    int w = 0, h = 0;
    CameraSetResolution(dev, resolution, &w, &h);
    const SimFrame frame = SimFrame::grab(dev);
    QVERIFY(frame.valid());

    int seen = 0;
    for (int row = -6; row <= 8; ++row)
        for (int column = -6; column <= 30; ++column) {
            const auto p = gridPoint(dev, column, row);
            if (!p)
                continue;
            ++seen;
            QVERIFY(p->x > 0 && p->x < w && p->y > 0 && p->y < h);
            const QString where = QString("(%1, %2) at %3, %4").arg(column).arg(row).arg(p->x).arg(p->y);
            QVERIFY2(cornerNear(frame, p->x, p->y, 1.5), qPrintable(where));
            // Half a cell away lies no corner: the check above can fail.
            const auto q = gridPoint(dev, column + 1, row + 1);
            if (q)
                QVERIFY(!cornerNear(frame, (p->x + q->x) / 2, (p->y + q->y) / 2, 1.5));
        }
    // About ten columns by five rows are in view.
    QVERIFY2(seen >= 30, qPrintable(QString::number(seen)));
}

void Korvid2FramesTest::regionsOfNeighboursShareTheirEdge_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two cameras") << 2;
    QTest::newRow("four cameras") << 4;
}

void Korvid2FramesTest::regionsOfNeighboursShareTheirEdge()
{
    QFETCH(int, count);
    korvid2test::useSimulatedCameras(count, SimulatedLayout::Row, korvid2test::SimulatedBoard::Plain);
    const int xCounts[4] = {5, 3, 5, 5};
    std::pair<int, int> corners[4][4];
    for (int dev = 0; dev < count; ++dev) {
        CameraInit(dev);
        const korvid2test::CalibrationRegion region = korvid2test::calibrationRegion(dev);
        QCOMPARE(region.xCount, xCounts[dev]);
        QCOMPARE(region.yCount, 2);
        for (int k = 0; k < 4; ++k)
            corners[dev][k] = intersectionOf(dev, region.x[k], region.y[k]);
        // The counts are the cells between the corners.
        QCOMPARE(corners[dev][1].first - corners[dev][0].first, region.xCount);
        QCOMPARE(corners[dev][3].first - corners[dev][2].first, region.xCount);
        QCOMPARE(corners[dev][2].second - corners[dev][0].second, region.yCount);
        QCOMPARE(corners[dev][3].second - corners[dev][1].second, region.yCount);
        // Every camera's region lies on the same two grid rows.
        QCOMPARE(corners[dev][0].second, corners[0][0].second);
        QCOMPARE(corners[dev][2].second, corners[0][2].second);
    }
    for (int dev = 0; dev + 1 < count; ++dev) {
        QCOMPARE(corners[dev][1], corners[dev + 1][0]);
        QCOMPARE(corners[dev][3], corners[dev + 1][2]);
        // The neighbours have at least the two cells on either side of the shared grid line in common.
        const int shared = corners[dev][1].first;
        for (int column = shared - 1; column <= shared + 1; ++column)
            QVERIFY(gridPoint(dev, column, 1) && gridPoint(dev + 1, column, 1));
    }
}

void Korvid2FramesTest::gridRegionsMeetAtOnePoint()
{
    korvid2test::useSimulatedCameras(4, SimulatedLayout::Grid, korvid2test::SimulatedBoard::Plain);
    std::pair<int, int> meeting[4];
    const int cornerAtMeeting[4] = {3, 2, 1, 0}; // BR, BL, TR, TL
    for (int dev = 0; dev < 4; ++dev) {
        CameraInit(dev);
        const korvid2test::CalibrationRegion region = korvid2test::calibrationRegion(dev);
        QCOMPARE(region.yCount, 2);
        const int k = cornerAtMeeting[dev];
        meeting[dev] = intersectionOf(dev, region.x[k], region.y[k]);
        QVERIFY(meeting[dev].first != INT_MIN);
    }
    QCOMPARE(meeting[1], meeting[0]);
    QCOMPARE(meeting[2], meeting[0]);
    QCOMPARE(meeting[3], meeting[0]);
    const auto [column, row] = meeting[0];
    // Upper and lower neighbours have at least the rows of cells on either
    // side of the shared line in common, left and right ones the columns.
    for (int d = -1; d <= 1; ++d) {
        QVERIFY(gridPoint(0, column - 1, row + d) && gridPoint(2, column - 1, row + d));
        QVERIFY(gridPoint(1, column + 1, row + d) && gridPoint(3, column + 1, row + d));
        QVERIFY(gridPoint(0, column + d, row - 1) && gridPoint(1, column + d, row - 1));
        QVERIFY(gridPoint(2, column + d, row + 1) && gridPoint(3, column + d, row + 1));
    }
}

void Korvid2FramesTest::regionFollowsResolution()
{
    const korvid2test::CalibrationRegion full = korvid2test::calibrationRegion(1);
    int w = 0, h = 0;
    CameraSetResolution(1, 1, &w, &h);
    const korvid2test::CalibrationRegion scaled = korvid2test::calibrationRegion(1);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(scaled.x[k], full.x[k] * 0.75);
        QCOMPARE(scaled.y[k], full.y[k] * 0.75);
        // Whole pixels at every resolution, so that stitched edges meet exactly.
        QCOMPARE(scaled.x[k], std::round(scaled.x[k]));
    }
}

QTEST_GUILESS_MAIN(Korvid2FramesTest)
#include "test_korvid2_frames.moc"
