// The pictures in the scene without a window: made at the first frame, the
// cut-out or the whole frame as calibration says, full resolution on demand.
#include "CameraPicture.h"
#include "LivePictures.h"
#include "Stitching.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtTest>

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

} // namespace

class LivePicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pictureFollowsCalibration_data();
    void pictureFollowsCalibration();
    void fullResolutionIsTheFramesOwn();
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
