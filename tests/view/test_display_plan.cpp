// The image the view paints of a picture equals the full-resolution picture
// (the frame, or its rectified cut-out) sampled at the view's scale: every
// output pixel shows the picture pixel under its centre.
#include "DisplayPlan.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>

namespace {

const cv::Size frameSize(331, 217);
const QRect crop(12, 9, 290, 180);

struct Tables
{
    cv::Mat x;
    cv::Mat y;
};

// A mild perspective, as a calibration makes it.
Tables perspectiveTables()
{
    const std::vector<cv::Point2f> marked{{12, 9}, {318, 14}, {9, 206}, {322, 200}};
    const std::vector<cv::Point2f> rectangle{{12, 9}, {302, 9}, {12, 189}, {302, 189}};
    cv::Mat inverse;
    cv::Mat(cv::getPerspectiveTransform(marked, rectangle).inv(cv::DECOMP_LU)).convertTo(inverse, CV_32F);
    cv::Mat grid(frameSize, CV_32FC2);
    for (int y = 0; y < frameSize.height; ++y)
        for (int x = 0; x < frameSize.width; ++x)
            grid.at<cv::Vec2f>(y, x) = cv::Vec2f(float(x), float(y));
    cv::perspectiveTransform(grid, grid, inverse);
    std::vector<cv::Mat> planes;
    cv::split(grid, planes);
    return {planes[0], planes[1]};
}

QImage randomFrame(bool colour)
{
    QImage frame(frameSize.width, frameSize.height, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    cv::Mat pixels(frame.height(), frame.width(), colour ? CV_8UC3 : CV_8UC1, frame.bits(), frame.bytesPerLine());
    cv::randu(pixels, 0, 256);
    return frame;
}

// The picture at full resolution, by OpenCV's remap where rectified.
cv::Mat fullPicture(const QImage& frame, bool rectified, const Tables& tables)
{
    const cv::Mat pixels(frame.height(), frame.width(), frame.format() == QImage::Format_RGB888 ? CV_8UC3 : CV_8UC1,
                         const_cast<uchar*>(frame.constBits()), frame.bytesPerLine());
    if (!rectified)
        return pixels.clone();
    cv::Mat out;
    cv::remap(pixels, out, tables.x, tables.y, cv::INTER_NEAREST, cv::BORDER_REPLICATE, cv::Scalar());
    return out(cv::Rect(crop.x(), crop.y(), crop.width(), crop.height())).clone();
}

QRgb screenPixel(const cv::Mat& picture, int x, int y)
{
    if (picture.channels() == 1) {
        const int g = picture.at<uchar>(y, x);
        return qRgb(g, g, g);
    }
    const cv::Vec3b p = picture.at<cv::Vec3b>(y, x);
    return qRgb(p[0], p[1], p[2]);
}

} // namespace

class DisplayPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void showsThePictureAtTheViewsScale_data();
    void showsThePictureAtTheViewsScale();
    void refusesFramesThatDoNotFit();
};

void DisplayPlanTest::showsThePictureAtTheViewsScale_data()
{
    QTest::addColumn<bool>("rectified");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QRect>("region");
    QTest::addColumn<double>("scale");
    const QRect whole(0, 0, 10000, 10000); // clipped to the picture
    for (const bool rectified : {false, true}) {
        for (const bool colour : {false, true}) {
            const QByteArray kind = QByteArray(rectified ? "rectified" : "direct") + (colour ? " colour" : " grey");
            QTest::newRow(kind + ", fitted") << rectified << colour << whole << 0.19;
            QTest::newRow(kind + ", half size, a part") << rectified << colour << QRect(40, 30, 150, 101) << 0.5;
            QTest::newRow(kind + ", 1:1, whole") << rectified << colour << whole << 1.0;
            QTest::newRow(kind + ", 1:1, a part") << rectified << colour << QRect(17, 23, 90, 61) << 1.0;
            QTest::newRow(kind + ", zoomed in, a part") << rectified << colour << QRect(100, 50, 33, 20) << 3.5;
        }
    }
}

void DisplayPlanTest::showsThePictureAtTheViewsScale()
{
    QFETCH(bool, rectified);
    QFETCH(bool, colour);
    QFETCH(QRect, region);
    QFETCH(double, scale);
    const Tables tables = perspectiveTables();
    const QImage frame = randomFrame(colour);
    const cv::Mat picture = fullPicture(frame, rectified, tables);
    const DisplayRequest request{region, scale};
    const auto plan = rectified ? DisplayPlan::rectifying(tables.x, tables.y, crop, request)
                                : DisplayPlan::direct(frame.size(), request);

    const QRect shown = region & QRect(0, 0, picture.cols, picture.rows);
    QCOMPARE(plan->region(), shown);
    const QSize expectedSize = scale >= 1 ? shown.size()
                                          : QSize(int(std::ceil(shown.width() * scale)),
                                                  int(std::ceil(shown.height() * scale)));
    QCOMPARE(plan->outputSize(), expectedSize);

    QImage out;
    QVERIFY(plan->render(frame, out));
    QCOMPARE(out.format(), QImage::Format_RGB32);
    QCOMPARE(out.size(), expectedSize);
    for (int v = 0; v < out.height(); ++v) {
        const int y = shown.y() + int((v + 0.5) * shown.height() / out.height());
        for (int u = 0; u < out.width(); ++u) {
            const int x = shown.x() + int((u + 0.5) * shown.width() / out.width());
            if (out.pixel(u, v) != screenPixel(picture, x, y))
                QFAIL(qPrintable(QString("output (%1, %2) shows %3, picture (%4, %5) is %6")
                                     .arg(u).arg(v).arg(out.pixel(u, v), 8, 16).arg(x).arg(y)
                                     .arg(screenPixel(picture, x, y), 8, 16)));
        }
    }
}

void DisplayPlanTest::refusesFramesThatDoNotFit()
{
    const Tables tables = perspectiveTables();
    const auto plan = DisplayPlan::rectifying(tables.x, tables.y, crop, {QRect(0, 0, 50, 50), 0.5});
    QImage out;
    QVERIFY(!plan->render(QImage(100, 100, QImage::Format_Grayscale8), out));
    QVERIFY(!plan->render(QImage(frameSize.width, frameSize.height, QImage::Format_RGB32), out));
    QVERIFY(out.isNull());
    const auto nothing = DisplayPlan::direct(QSize(64, 48), {QRect(100, 100, 10, 10), 1});
    QVERIFY(nothing->region().isEmpty());
    QVERIFY(!nothing->render(QImage(64, 48, QImage::Format_Grayscale8), out));
}

QTEST_APPLESS_MAIN(DisplayPlanTest)
#include "test_display_plan.moc"
