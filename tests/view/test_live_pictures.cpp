// The pictures in the scene without a window: made at the first frame, the
// cut-out or the whole frame as calibration says, full resolution on demand.
#include "CameraPicture.h"
#include "LivePictures.h"
#include "Stitching.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

const QSize frameSize(320, 240);

// Identity tables: the rectified frame is the frame.
cv::Mat identity(bool columns)
{
    cv::Mat table(frameSize.height(), frameSize.width(), CV_32FC1);
    for (int y = 0; y < table.rows; ++y)
        for (int x = 0; x < table.cols; ++x)
            table.at<float>(y, x) = float(columns ? x : y);
    return table;
}

CapturedFrame greyFrame(int slot, QSize size, int value)
{
    QImage raw(size, QImage::Format_Grayscale8);
    raw.fill(value);
    return CapturedFrame{slot, raw, 0, {}, {}, {}};
}

// Every pixel its own colour, so that a row or column out of place shows.
CapturedFrame noisyColourFrame(int slot, QSize size)
{
    QImage raw(size, QImage::Format_RGB888);
    QRandomGenerator random(17);
    for (int y = 0; y < raw.height(); ++y) {
        uchar* row = raw.scanLine(y);
        for (int x = 0; x < 3 * raw.width(); ++x)
            row[x] = uchar(random.bounded(256));
    }
    return CapturedFrame{slot, raw, 0, {}, {}, {}};
}

// An image drawn whole, as a picture's full-resolution image used to be.
class WholeImage : public QGraphicsItem
{
public:
    explicit WholeImage(const QImage& image)
        : image(image)
    {
    }
    QRectF boundingRect() const override { return QRectF(image.rect()); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->drawImage(boundingRect(), image);
    }

private:
    QImage image;
};

QImage filled(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}

// The scene drawn a few rows at a time, each band through a painter moved
// up by the band's top, as snapshots are drawn.
QImage renderedInBands(QGraphicsScene& scene, const QRectF& area, int bandRows)
{
    QImage out = filled(area.size().toSize());
    for (int top = 0; top < out.height(); top += bandRows) {
        const int rows = std::min(bandRows, out.height() - top);
        QImage band(out.scanLine(top), out.width(), rows, out.bytesPerLine(), QImage::Format_RGB32);
        QPainter painter(&band);
        painter.translate(0, -top);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(out.size())), area, Qt::KeepAspectRatio);
    }
    return out;
}

QImage renderedWhole(QGraphicsScene& scene, const QRectF& area)
{
    QImage out = filled(area.size().toSize());
    QPainter painter(&out);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(out.size())), area, Qt::KeepAspectRatio);
    return out;
}

} // namespace

class LivePicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pictureFollowsCalibration_data();
    void pictureFollowsCalibration();
    void fullResolutionIsTheFramesOwn();
    void fullResolutionDrawnInBandsIsTheWholePicture_data();
    void fullResolutionDrawnInBandsIsTheWholePicture();
    void frozenPicturesAskForTheFrameTheyKeep();

private:
    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<QGraphicsView> view;
    Stitching stitching;
};

void LivePicturesTest::init()
{
    scene = std::make_unique<QGraphicsScene>();
    view = std::make_unique<QGraphicsView>(scene.get());
    stitching = Stitching();
    // Two cameras in a row: the first one's cut-out ends at its top-right corner.
    stitching.configure(1, 2, frameSize);
    stitching.setSlot(0, identity(true), identity(false), {{0, 0}, {200, 0}, {0, 150}, {200, 150}});
    stitching.setSlot(1, identity(true), identity(false), {{40, 0}, {240, 0}, {40, 150}, {240, 150}});
}

void LivePicturesTest::pictureFollowsCalibration_data()
{
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("calibrated: the cut-out") << true << frameSize << QSize(200, 240);
    QTest::newRow("not calibrated: the frame") << false << frameSize << frameSize;
    QTest::newRow("calibrated, a frame the tables do not fit") << true << QSize(160, 120) << QSize(160, 120);
}

void LivePicturesTest::pictureFollowsCalibration()
{
    QFETCH(bool, calibrated);
    QFETCH(QSize, frame);
    QFETCH(QSize, picture);
    LivePictures pictures(*scene, *view, stitching);
    pictures.setCalibrated(calibrated);
    QVERIFY(!pictures.picture(0));
    const CapturedFrame first = greyFrame(0, frame, 77);
    CameraPicture* made = pictures.create(first, QPointF(5, 6));
    QVERIFY(made && pictures.picture(0) == made);
    QCOMPARE(made->pos(), QPointF(5, 6));
    pictures.show(*made, first);
    QCOMPARE(made->pictureSize(), picture);
    QCOMPARE(qGray(made->shownImage().pixel(0, 0)), 77);

    // Switched the other way, the same frame makes a picture of the other geometry.
    pictures.setCalibrated(!calibrated);
    if (frame == frameSize)
        QCOMPARE(made->pictureSize(), calibrated ? frameSize : QSize(200, 240));
    QCOMPARE(qGray(made->shownImage().pixel(0, 0)), 77);
    pictures.stop();
}

void LivePicturesTest::fullResolutionIsTheFramesOwn()
{
    LivePictures pictures(*scene, *view, stitching);
    pictures.setCalibrated(true);
    const CapturedFrame first = greyFrame(0, frameSize, 30);
    CameraPicture* made = pictures.create(first, QPointF());
    pictures.show(*made, first);
    const QImage full = pictures.fullResolution(*made);
    QCOMPARE(full.size(), made->pictureSize());
    QCOMPARE(full.format(), QImage::Format_RGB32);
    QCOMPARE(full.pixel(full.width() - 1, full.height() - 1), qRgb(30, 30, 30));
    pictures.showFullResolution(true);
    QCOMPARE(made->opaqueArea().boundingRect(), made->boundingRect());
    pictures.showFullResolution(false);
    pictures.stop();
}

void LivePicturesTest::fullResolutionDrawnInBandsIsTheWholePicture_data()
{
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<qreal>("rotation");
    QTest::newRow("at the origin") << false << QPointF(0, 0) << 1.0 << 0.0;
    QTest::newRow("calibrated cut-out") << true << QPointF(0, 0) << 1.0 << 0.0;
    QTest::newRow("moved by whole pixels") << false << QPointF(13, 29) << 1.0 << 0.0;
    QTest::newRow("moved by parts of pixels") << true << QPointF(3.5, 7.25) << 1.0 << 0.0;
    QTest::newRow("faded") << false << QPointF(0, 4) << 0.35 << 0.0;
    QTest::newRow("turned") << false << QPointF(250, 0) << 1.0 << 90.0;
}

// A snapshot draws the scene a band of rows at a time, and each picture
// makes only the rows a band needs: the result must be the picture drawn whole.
void LivePicturesTest::fullResolutionDrawnInBandsIsTheWholePicture()
{
    QFETCH(bool, calibrated);
    QFETCH(QPointF, position);
    QFETCH(qreal, opacity);
    QFETCH(qreal, rotation);
    LivePictures pictures(*scene, *view, stitching);
    pictures.setCalibrated(calibrated);
    const CapturedFrame frame = noisyColourFrame(0, frameSize);
    CameraPicture* made = pictures.create(frame, position);
    pictures.show(*made, frame);
    made->setOpacity(opacity);
    made->setRotation(rotation);
    const QRectF area(0, 0, 400, 300);

    // The truth: the frame (or, with identity tables, its cut-out) drawn whole.
    const QImage whole = frame.raw.copy(calibrated ? stitching.cropRect(0) : frame.raw.rect());
    QGraphicsScene reference;
    auto* truth = new WholeImage(whole.convertToFormat(QImage::Format_RGB32));
    reference.addItem(truth);
    truth->setPos(position);
    truth->setOpacity(opacity);
    truth->setRotation(rotation);
    const QImage expected = renderedWhole(reference, area);

    pictures.showFullResolution(true);
    for (int bandRows : {7, 16, 64, 300})
        QCOMPARE(renderedInBands(*scene, area, bandRows), expected);
    pictures.showFullResolution(false);
    pictures.stop();
}

// While frozen each slot keeps its newest frame besides the one it shows; its
// capture must leave one more frame out, or it would wait for every frame.
void LivePicturesTest::frozenPicturesAskForTheFrameTheyKeep()
{
    LivePictures pictures(*scene, *view, stitching);
    for (bool frozen : {true, false, true, false}) {
        pictures.setFrozen(frozen);
        for (int slot = 0; slot < LivePictures::maxSlots; ++slot)
            QCOMPARE(static_cast<const FrameProcessor&>(pictures.display(slot)).framesKept(), frozen ? 1 : 0);
    }
}

QTEST_MAIN(LivePicturesTest)
#include "test_live_pictures.moc"
