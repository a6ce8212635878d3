#include "GlobalPoolBlocker.h"
#include "ImageConversion.h"
#include "JpegComment.h"
#include "SnapshotLog.h"
#include "SnapshotOptions.h"
#include "SnapshotRenderer.h"
#include "SnapshotWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImageReader>
#include <QPainter>
#include <QTranslator>
#include <QtTest>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {

QPixmap filled(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

QImage filledImage(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A picture item of another kind than a pixmap, which says through its
// opaque area what it covers.
class OpaqueImageItem : public QGraphicsItem
{
public:
    explicit OpaqueImageItem(QImage image)
        : image(std::move(image))
    {
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), QSizeF(image.size())); }
    QPainterPath opaqueArea() const override
    {
        QPainterPath area;
        area.addRect(boundingRect());
        return area;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->drawImage(boundingRect(), image);
    }

private:
    QImage image;
};

// Sensor noise: what takes an encoder longest.
QImage noiseImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    cv::Mat pixels(size.height(), size.width(), CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
    cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(256));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}

SnapshotTarget target(const QString& path, const QByteArray& format, int quality = 75, bool grey = false)
{
    return SnapshotTarget{path, format, quality, grey, {}};
}

// The folder's log, one list of fields a line, the header first; parsed as
// a spreadsheet would, quoted fields with their commas, quotes and breaks.
QList<QStringList> readLog(const QString& folder = QStringLiteral("."))
{
    QFile file(QDir(folder).filePath(SnapshotLog::fileName()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> lines;
    QStringList fields;
    QString current;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << std::exchange(current, QString());
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            fields << std::exchange(current, QString());
            lines << std::exchange(fields, QStringList());
            ++i;
        } else {
            current += c;
        }
    }
    return lines;
}


// Every report of a writer in the order it came: the path, and "written",
// "failed" or the pending count of a drop; and for each, the thumbnail
// that came just before it (its path empty when none did).
struct Reports
{
    explicit Reports(SnapshotWriter& writer)
    {
        QObject::connect(&writer, &SnapshotWriter::thumbnailReady, [this](const QString& path, const QImage& image) {
            thumbnailPath = path;
            thumbnail = image;
        });
        QObject::connect(&writer, &SnapshotWriter::written, [this](const QString& path, bool ok, const QString&) {
            add(path, ok ? QStringLiteral("written") : QStringLiteral("failed"));
        });
        QObject::connect(&writer, &SnapshotWriter::dropped,
                         [this](const QString& path, int pending) { add(path, QString::number(pending)); });
    }
    int count(const QString& outcome) const { return outcomes.count(outcome); }
    // The path of each report that had its thumbnail before it, else "".
    QStringList pathsThumbnailed() const
    {
        QStringList thumbnailed;
        for (int i = 0; i < paths.size(); ++i)
            thumbnailed << (thumbnailPaths[i] == paths[i] ? paths[i] : QString());
        return thumbnailed;
    }

    QStringList paths;
    QStringList outcomes;
    QStringList thumbnailPaths;
    QList<QImage> thumbnails;

private:
    void add(const QString& path, const QString& outcome)
    {
        paths << path;
        outcomes << outcome;
        thumbnailPaths << std::exchange(thumbnailPath, QString());
        thumbnails << std::exchange(thumbnail, QImage());
    }

    QString thumbnailPath;
    QImage thumbnail;
};

// A picture of a few large coloured areas: the left third, the middle
// third's upper and lower halves, the right third.
struct Area
{
    QRect rect;
    QColor colour;
};

QList<Area> areasOf(QSize size)
{
    const int third = size.width() / 3;
    const int half = size.height() / 2;
    return {{QRect(0, 0, third, size.height()), QColor(200, 40, 40)},
            {QRect(third, 0, third, half), QColor(40, 180, 60)},
            {QRect(third, half, third, size.height() - half), QColor(30, 60, 200)},
            {QRect(2 * third, 0, size.width() - 2 * third, size.height()), QColor(230, 210, 40)}};
}

QImage paintAreas(const QList<Area>& areas, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const Area& area : areas)
        painter.fillRect(area.rect, area.colour);
    return image;
}

// The picture's luma, as an 8-bit grey file holds it.
int lumaOf(const QColor& colour)
{
    return qRound(0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue());
}

// The exact average of the areas under each pixel of a `size` thumbnail,
// and whether a pixel lies, with half a pixel's margin around it, inside a
// single area, where nothing but rounding may differ.
struct ExpectedThumbnail
{
    QImage image;
    QVector<bool> inside;
};

ExpectedThumbnail averagedAreas(const QList<Area>& areas, QSize picture, QSize size, bool grey)
{
    ExpectedThumbnail expected{QImage(size, QImage::Format_RGB32), QVector<bool>(size.width() * size.height())};
    const double across = double(picture.width()) / size.width();
    const double down = double(picture.height()) / size.height();
    const QRectF whole(QPointF(0, 0), QSizeF(picture));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRectF footprint(x * across, y * down, across, down);
            const QRectF margin = footprint.adjusted(-across / 2, -down / 2, across / 2, down / 2) & whole;
            double sum[3] = {0, 0, 0};
            bool inside = false;
            for (const Area& area : areas) {
                const QRectF covered = footprint & QRectF(area.rect);
                const double share = covered.width() * covered.height() / (across * down);
                const int channels[3] = {area.colour.red(), area.colour.green(), area.colour.blue()};
                for (int c = 0; c < 3; ++c)
                    sum[c] += share * (grey ? lumaOf(area.colour) : channels[c]);
                inside = inside || QRectF(area.rect).contains(margin);
            }
            expected.image.setPixel(x, y, qRgb(qRound(sum[0]), qRound(sum[1]), qRound(sum[2])));
            expected.inside[y * size.width() + x] = inside;
        }
    }
    return expected;
}

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

// Four pictures side by side with coloured overlays that straddle the bands
// a grey render is drawn in: a rotated frame, an antialiased ring, text.
void addCamerasWithMarks(QGraphicsScene& scene, QSize camera)
{
    for (int c = 0; c < 4; ++c) {
        QImage picture(camera, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(c * 80, 60, 90 + 40 * c));
        scene.addPixmap(QPixmap::fromImage(picture))->setPos(c * camera.width(), 0);
    }
    QGraphicsRectItem* frame = scene.addRect(0, 0, 150, 300, QPen(Qt::yellow, 3));
    frame->setPos(60, 180);
    frame->setRotation(17);
    QGraphicsEllipseItem* ring = scene.addEllipse(200, 230, 220, 90, QPen(QColor(255, 0, 0), 4));
    ring->setTransform(QTransform().rotate(4));
    QGraphicsSimpleTextItem* text = scene.addSimpleText(QStringLiteral("12345 2024-01-31"));
    text->setBrush(Qt::green);
    text->setScale(3);
    text->setPos(30, 250);
}

} // namespace

class TestSnapshotWriting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rendersTheWholeSceneRectangle();
    void rendersWhatReachesBeyondTheSceneRectangle();
    void rendersFromTheSceneOrigin();
    void noStaleCanvasShowsThrough_data();
    void noStaleCanvasShowsThrough();
    void nothingToRender_data();
    void nothingToRender();
    void writesEachType_data();
    void writesEachType();
    void reportsFailures_data();
    void reportsFailures();
    void keepsTheOrderOfSeveralWrites();
    void thumbnailLooksLikeThePicture_data();
    void thumbnailLooksLikeThePicture();
    void doesNotShareTheCallersImage();
    void snapshotsRepaintTheReusedCanvas();
    void unrenderableSceneIsReported();
    void greyRenderIsTheColourRenderInGrey_data();
    void greyRenderIsTheColourRenderInGrey();
    void greyOnlyWhenNothingColouredIsShown_data();
    void greyOnlyWhenNothingColouredIsShown();
    void bandedEncodingIsTheWholeEncode_data();
    void bandedEncodingIsTheWholeEncode();
    void filesCarryTheirRecord_data();
    void filesCarryTheirRecord();
    void burstBeyondTheBoundIsDroppedAndReported();
    void burstWaitsForRoomInsteadOfDropping();
    void burstRendersWaitForAFreeEncoder();
    void oneSnapshotIsAlwaysTaken();
    void preparedOnlyForSnapshotsTaken();
    void defaultBound();
    void largeSnapshotsNeverWaitOnQtsPool();
    void statusTexts();

private:
    std::unique_ptr<QTemporaryDir> folder;
};

void TestSnapshotWriting::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QDir::setCurrent(folder->path());
}

void TestSnapshotWriting::rendersTheWholeSceneRectangle()
{
    QGraphicsScene scene;
    scene.addPixmap(filled({40, 30}, Qt::red));
    scene.addPixmap(filled({40, 30}, Qt::blue))->setPos(40, 0);
    QGraphicsSimpleTextItem* text = scene.addSimpleText(QStringLiteral("12345"));
    text->setBrush(Qt::white);
    text->setPos(5, 32);
    scene.setSceneRect(0, 0, 100.7, 50.2);

    const QImage image = SnapshotRenderer::render(scene);
    QCOMPARE(image.size(), QSize(100, 50));
    QVERIFY(!image.hasAlphaChannel());
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(70, 10), QColor(Qt::blue));
    // Where nothing covers the scene: the view's background, not stale memory.
    QCOMPARE(image.pixelColor(95, 10), QColor(127, 127, 127));
    QCOMPARE(image.pixelColor(99, 49), QColor(127, 127, 127));
    // The overlay text is burnt in below the pictures.
    int bright = 0;
    for (int y = 32; y < 50; ++y)
        for (int x = 5; x < 60; ++x)
            bright += qGray(image.pixel(x, y)) > 200;
    QVERIFY(bright > 10);
}

// An overlay placed beside the pictures is in the snapshot: the image grows
// by whole pixels to hold it, and the pictures keep their place in it. A
// hidden item (corner marks after a calibration, left where the pictures lay
// while marking) takes no room.
void TestSnapshotWriting::rendersWhatReachesBeyondTheSceneRectangle()
{
    QGraphicsScene scene;
    scene.addPixmap(filled({40, 30}, Qt::red));
    QGraphicsRectItem* overlay = scene.addRect(0, 0, 25, 12, Qt::NoPen, QBrush(Qt::yellow));
    overlay->setPos(60.5, -8);
    QGraphicsRectItem* hidden = scene.addRect(0, 0, 10, 10, Qt::NoPen, QBrush(Qt::blue));
    hidden->setPos(5000, 3000);
    hidden->hide();
    scene.setSceneRect(0, 0, 40, 30);
    QCOMPARE(SnapshotRenderer::area(scene), QRectF(0, -8, 86, 38));
    const QImage image = SnapshotRenderer::render(scene);
    QCOMPARE(image.size(), QSize(86, 38));
    QCOMPARE(image.pixelColor(10, 18), QColor(Qt::red));
    QCOMPARE(image.pixelColor(72, 2), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(50, 30), QColor(127, 127, 127));
}

void TestSnapshotWriting::rendersFromTheSceneOrigin()
{
    QGraphicsScene scene;
    scene.addPixmap(filled({20, 20}, Qt::green))->setPos(-50, -30);
    scene.setSceneRect(-50, -30, 60, 40);
    const QImage image = SnapshotRenderer::render(scene);
    QCOMPARE(image.size(), QSize(60, 40));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(image.pixelColor(19, 19), QColor(Qt::green));
    QCOMPARE(image.pixelColor(25, 25), QColor(127, 127, 127));
}

void TestSnapshotWriting::noStaleCanvasShowsThrough_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QRectF>("sceneRect");
    for (const char* variant : {"opaque", "hidden", "half opacity", "alpha pixmap", "rotated", "fractional position",
                                "scaled", "child item", "opaque image item", "opaque image item, rotated",
                                "brush rectangle", "translucent brush rectangle"}) {
        QTest::addRow("%s", variant) << QString::fromLatin1(variant) << QRectF(0, 0, 120, 80);
        QTest::addRow("%s, fractional scene", variant) << QString::fromLatin1(variant) << QRectF(0.25, 0, 119.6, 80.3);
    }
}

void TestSnapshotWriting::noStaleCanvasShowsThrough()
{
    QFETCH(QString, variant);
    QFETCH(QRectF, sceneRect);
    QGraphicsScene scene;
    QGraphicsItem* picture = nullptr;
    if (variant.startsWith(QLatin1String("opaque image item"))) {
        picture = new OpaqueImageItem(filledImage({50, 40}, Qt::blue));
        scene.addItem(picture);
    } else if (variant.endsWith(QLatin1String("brush rectangle"))) {
        const QColor colour = variant.startsWith(QLatin1String("translucent")) ? QColor(0, 0, 255, 100) : Qt::blue;
        picture = scene.addRect(0, 0, 50, 40, Qt::NoPen, colour);
    } else {
        QPixmap pixmap = filled({50, 40}, Qt::blue);
        if (variant == QLatin1String("alpha pixmap"))
            pixmap.fill(QColor(0, 0, 255, 100));
        picture = scene.addPixmap(pixmap);
    }
    picture->setPos(10, 10);
    if (variant == QLatin1String("hidden"))
        picture->hide();
    if (variant == QLatin1String("half opacity"))
        picture->setOpacity(0.5);
    if (variant.endsWith(QLatin1String("rotated")))
        picture->setRotation(10);
    if (variant == QLatin1String("fractional position"))
        picture->setPos(10.5, 10.4);
    if (variant == QLatin1String("scaled"))
        picture->setScale(0.9);
    if (variant == QLatin1String("child item")) {
        QGraphicsRectItem* frame = scene.addRect(0, 0, 20, 20);
        frame->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        picture->setParentItem(frame);
    }
    scene.setSceneRect(sceneRect);

    // The last snapshot's image, reused: none of it may remain, the result
    // is what the scene gives over a background filled everywhere.
    QImage canvas(SnapshotRenderer::imageSize(scene), QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    const QImage image = SnapshotRenderer::render(scene, canvas);
    QImage expected(canvas.size(), QImage::Format_RGB32);
    expected.fill(QColor(127, 127, 127));
    QPainter painter(&expected);
    scene.render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    painter.end();
    QCOMPARE(image, expected);
}

void TestSnapshotWriting::nothingToRender_data()
{
    QTest::addColumn<QRectF>("sceneRect");
    QTest::newRow("zero width") << QRectF(0, 0, 0, 100);
    QTest::newRow("below a pixel") << QRectF(0, 0, 100, 0.5);
    QTest::newRow("too large for one image") << QRectF(0, 0, 1e9, 1e9);
}

void TestSnapshotWriting::nothingToRender()
{
    QFETCH(QRectF, sceneRect);
    QGraphicsScene scene;
    scene.setSceneRect(sceneRect);
    QVERIFY(SnapshotRenderer::render(scene).isNull());
}

void TestSnapshotWriting::writesEachType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("grey");
    for (const bool grey : {false, true}) {
        const char* kind = grey ? "grey" : "colour";
        QTest::addRow("BMP, %s", kind) << 0 << grey;
        QTest::addRow("JPEG, %s", kind) << 1 << grey;
        QTest::addRow("PNG, %s", kind) << 2 << grey;
    }
}

void TestSnapshotWriting::writesEachType()
{
    QFETCH(int, type);
    QFETCH(bool, grey);
    SnapshotWriter writer;
    QSignalSpy spy(&writer, &SnapshotWriter::written);
    const SnapshotTarget where = SnapshotOptions(QStringLiteral("."), snapshotFileTypeFromCode(type), 75, grey)
                                     .targetFor(QStringLiteral("12345"));
    const QString path = where.path;
    writer.write(filledImage({64, 48}, QColor(200, 30, 30)), where);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toString(), path);
    QCOMPARE(spy[0][1].toBool(), true);
    QCOMPARE(spy[0][2].toString(), QString());

    QImageReader reader(path);
    QCOMPARE(reader.format(), where.format == "jpg" ? QByteArray("jpeg") : where.format);
    const QImage back = reader.read();
    QCOMPARE(back.size(), QSize(64, 48));
    QVERIFY(!back.hasAlphaChannel());
    // A grey file holds one channel: 8 bits a pixel, the luma of the colour.
    QCOMPARE(back.depth(), grey ? 8 : 32);
    QCOMPARE(back.isGrayscale(), grey);
    const QColor pixel = back.pixelColor(10, 10);
    QVERIFY2(qAbs(pixel.red() - (grey ? 81 : 200)) < 8, qPrintable(pixel.name()));
}

void TestSnapshotWriting::reportsFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("withImage");
    QTest::newRow("missing folder") << "missing/a.jpg" << QByteArray("jpg") << true;
    QTest::newRow("path is a folder") << "./sub" << QByteArray("png") << true;
    QTest::newRow("unknown type") << "./a" << QByteArray() << true;
    QTest::newRow("no picture") << "./b.jpg" << QByteArray("jpg") << false;
}

void TestSnapshotWriting::reportsFailures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(bool, withImage);
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    SnapshotWriter writer;
    QSignalSpy spy(&writer, &SnapshotWriter::written);
    Reports reports(writer);
    writer.write(withImage ? filledImage({8, 8}, Qt::red) : QImage(), target(path, format));
    QTRY_COMPARE(spy.count(), 1);
    QTRY_COMPARE(reports.paths.size(), 1);
    // Nothing to show for a file that is not there.
    QCOMPARE(reports.thumbnailPaths, QStringList{QString()});
    QCOMPARE(spy[0][0].toString(), path);
    QCOMPARE(spy[0][1].toBool(), false);
    const QString error = spy[0][2].toString();
    QVERIFY(!error.isEmpty());
    const QString status = SnapshotWriter::statusText(path, false, error);
    QVERIFY(!status.startsWith(QStringLiteral("Saved image")));
    QVERIFY(status.contains(QFileInfo(path).absoluteFilePath()));
    QVERIFY(status.contains(error));
    // No picture; the log, where there is a folder for it, says what failed and why.
    const QFileInfo info(path);
    const bool folderExists = info.dir().exists();
    QCOMPARE(QDir(QStringLiteral(".")).entryList(QDir::Files),
             folderExists ? QStringList{SnapshotLog::fileName()} : QStringList());
    QCOMPARE(QDir(QStringLiteral("sub")).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    if (folderExists) {
        const QList<QStringList> log = readLog();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[1].value(1), info.fileName());
        QCOMPARE(log[1].value(4), QStringLiteral("failed"));
        QCOMPARE(log[1].value(5), error);
    }
}

void TestSnapshotWriting::keepsTheOrderOfSeveralWrites()
{
    SnapshotWriter writer;
    QSignalSpy spy(&writer, &SnapshotWriter::written);
    Reports reports(writer);
    QStringList paths;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int i = 0; i < 5; ++i) {
        paths << QStringLiteral("./shot%1.png").arg(i);
        writer.write(filledImage({800, 600}, colours[i]), target(paths.last(), "png"));
    }
    // Three in the same millisecond, or a barcode used again, share a name:
    // each gets one of its own, in trigger order, and none replaces another.
    // A name taken before the writer came keeps its file.
    QFile taken(QStringLiteral("./same-1.bmp"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("kept");
    taken.close();
    writer.write(filledImage({32, 32}, Qt::red), target(QStringLiteral("./same.bmp"), "bmp"));
    writer.write(filledImage({32, 32}, Qt::blue), target(QStringLiteral("./same.bmp"), "bmp"));
    writer.write(filledImage({32, 32}, Qt::green), target(QStringLiteral("./same.bmp"), "bmp"));
    paths << QStringLiteral("./same.bmp") << QStringLiteral("./same-2.bmp") << QStringLiteral("./same-3.bmp");

    QTRY_COMPARE(spy.count(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        QCOMPARE(spy[i][0].toString(), paths[i]);
        QVERIFY(spy[i][1].toBool());
    }
    for (int i = 0; i < 5; ++i)
        QCOMPARE(QImage(paths[i]).pixelColor(1, 1), colours[i]);
    QCOMPARE(QImage(QStringLiteral("./same.bmp")).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(QImage(QStringLiteral("./same-2.bmp")).pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(QImage(QStringLiteral("./same-3.bmp")).pixelColor(1, 1), QColor(Qt::green));
    // Each report has the thumbnail of its own picture just before it.
    QTRY_COMPARE(reports.paths.size(), paths.size());
    QCOMPARE(reports.pathsThumbnailed(), paths);
    const QColor thumbnailColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::red, Qt::blue, Qt::green};
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(reports.thumbnails[i].pixelColor(3, 3), thumbnailColours[i]);
    QVERIFY(taken.open(QIODevice::ReadOnly));
    QCOMPARE(taken.readAll(), QByteArray("kept"));
    // The log names each file as it was written.
    QStringList logged;
    for (const QStringList& line : readLog().mid(1))
        logged << QStringLiteral("./") + line.value(1);
    QCOMPARE(logged, paths);
}

void TestSnapshotWriting::thumbnailLooksLikeThePicture_data()
{
    QTest::addColumn<bool>("rendered");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("thumbnailSize");
    QTest::newRow("handed over, colour, JPEG") << false << QByteArray("jpg") << false << QSize(4000, 640)
                                               << QSize(200, 32);
    QTest::newRow("handed over, grey, PNG") << false << QByteArray("png") << true << QSize(4000, 640) << QSize(200, 32);
    QTest::newRow("handed over, colour, BMP, tall") << false << QByteArray("bmp") << false << QSize(300, 3200)
                                                    << QSize(3, 32);
    QTest::newRow("handed over, grey, JPEG, fits already") << false << QByteArray("jpg") << true << QSize(120, 30)
                                                           << QSize(120, 30);
    QTest::newRow("handed over, colour, PNG, a line") << false << QByteArray("png") << false << QSize(5000, 2)
                                                      << QSize(256, 1);
    QTest::newRow("rendered, colour, JPEG") << true << QByteArray("jpg") << false << QSize(4000, 640) << QSize(200, 32);
    QTest::newRow("rendered, grey, PNG") << true << QByteArray("png") << true << QSize(4000, 640) << QSize(200, 32);
    QTest::newRow("rendered, grey, JPEG, wider than eight to one")
        << true << QByteArray("jpg") << true << QSize(12800, 400) << QSize(256, 8);
    QTest::newRow("rendered, colour, BMP, eight to one") << true << QByteArray("bmp") << false << QSize(6400, 800)
                                                         << QSize(256, 32);
    QTest::newRow("rendered, colour, PNG, fits already") << true << QByteArray("png") << false << QSize(200, 32)
                                                         << QSize(200, 32);
}

// The thumbnail comes with the report of its file, of the size that fits
// the status bar, and shows what the file holds, in grey for a grey one.
void TestSnapshotWriting::thumbnailLooksLikeThePicture()
{
    QFETCH(bool, rendered);
    QFETCH(QByteArray, format);
    QFETCH(bool, grey);
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, thumbnailSize);
    const QList<Area> areas = areasOf(pictureSize);
    const QImage picture = paintAreas(areas, pictureSize);
    const SnapshotTarget where = target(QStringLiteral("./thumbnailed.") + QString::fromLatin1(format), format, 75, grey);
    SnapshotWriter writer;
    Reports reports(writer);
    QGraphicsScene scene;
    if (rendered) {
        scene.addPixmap(QPixmap::fromImage(picture));
        scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(pictureSize)));
        writer.snapshot(scene, where);
    } else {
        writer.write(picture, where);
    }
    QTRY_COMPARE_WITH_TIMEOUT(reports.outcomes, QStringList{"written"}, 30000);
    QCOMPARE(reports.pathsThumbnailed(), QStringList{where.path});
    const QImage thumbnail = reports.thumbnails.value(0);
    QCOMPARE(thumbnail.size(), thumbnailSize);
    QCOMPARE(thumbnail.format(), ImageConversion::screenFormat);

    const ExpectedThumbnail expected = averagedAreas(areas, pictureSize, thumbnailSize, grey);
    const bool sameSize = thumbnailSize == pictureSize;
    double differenceSum = 0;
    for (int y = 0; y < thumbnailSize.height(); ++y) {
        for (int x = 0; x < thumbnailSize.width(); ++x) {
            const QRgb pixel = thumbnail.pixel(x, y);
            const int difference = largestChannelDifference(pixel, expected.image.pixel(x, y));
            differenceSum += difference;
            if (grey)
                QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel),
                         qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(QColor(pixel).name())));
            // A picture that fits is kept pixel for pixel; a reduced one is
            // the average within a single area, and close to it at the seams.
            if (sameSize || expected.inside[y * thumbnailSize.width() + x])
                QVERIFY2(difference <= 1, qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                                         .arg(x)
                                                         .arg(y)
                                                         .arg(QColor(pixel).name(),
                                                              QColor(expected.image.pixel(x, y)).name())));
        }
    }
    const double meanDifference = differenceSum / (thumbnailSize.width() * thumbnailSize.height());
    QVERIFY2(meanDifference <= 2, qPrintable(QString::number(meanDifference)));
}

void TestSnapshotWriting::doesNotShareTheCallersImage()
{
    SnapshotWriter writer;
    QSignalSpy spy(&writer, &SnapshotWriter::written);
    QImage image = filledImage({1600, 1200}, Qt::red);
    writer.write(image, target(QStringLiteral("./a.bmp"), "bmp"));
    // The GUI thread goes on drawing into its own image at once.
    image.fill(Qt::blue);
    writer.write(image, target(QStringLiteral("./b.bmp"), "bmp"));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(QImage(QStringLiteral("./a.bmp")).pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(QImage(QStringLiteral("./b.bmp")).pixelColor(5, 5), QColor(Qt::blue));
}

void TestSnapshotWriting::snapshotsRepaintTheReusedCanvas()
{
    QGraphicsScene scene;
    QGraphicsPixmapItem* picture = scene.addPixmap(filled({60, 40}, Qt::red));
    scene.setSceneRect(0, 0, 100, 40);
    SnapshotWriter writer;
    QSignalSpy spy(&writer, &SnapshotWriter::written);
    writer.snapshot(scene, target(QStringLiteral("./first.png"), "png"));
    QTRY_COMPARE(spy.count(), 1);

    // The second snapshot paints over the first one's image: what the scene
    // no longer covers must be background again, not the old picture.
    picture->setPixmap(filled({30, 40}, Qt::blue));
    writer.snapshot(scene, target(QStringLiteral("./second.png"), "png"));
    QTRY_COMPARE(spy.count(), 2);
    const QImage first(QStringLiteral("./first.png"));
    const QImage second(QStringLiteral("./second.png"));
    QCOMPARE(first.pixelColor(45, 20), QColor(Qt::red));
    QCOMPARE(second.pixelColor(10, 20), QColor(Qt::blue));
    QCOMPARE(second.pixelColor(45, 20), QColor(127, 127, 127));
    QCOMPARE(second.pixelColor(80, 20), QColor(127, 127, 127));
}

void TestSnapshotWriting::unrenderableSceneIsReported()
{
    QGraphicsScene scene;
    scene.setSceneRect(0, 0, 0, 0);
    SnapshotWriter writer;
    QSignalSpy spy(&writer, &SnapshotWriter::written);
    writer.snapshot(scene, target(QStringLiteral("./empty.jpg"), "jpg"));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy[0][1].toBool(), false);
    QVERIFY(!QFile::exists(QStringLiteral("./empty.jpg")));
}

void TestSnapshotWriting::greyRenderIsTheColourRenderInGrey_data()
{
    QTest::addColumn<QRectF>("sceneRect");
    // Taller than a band, so the render is put together from several.
    QTest::newRow("whole pixels") << QRectF(0, 0, 480, 600);
    QTest::newRow("fractional scene") << QRectF(0.5, 0.25, 479.3, 599.6);
    QTest::newRow("scene not at the origin") << QRectF(40, 120, 400, 360);
    QTest::newRow("one band") << QRectF(0, 0, 480, 100);
}

void TestSnapshotWriting::greyRenderIsTheColourRenderInGrey()
{
    QFETCH(QRectF, sceneRect);
    QGraphicsScene scene;
    addCamerasWithMarks(scene, QSize(120, 600));
    scene.setSceneRect(sceneRect);

    const QImage colour = SnapshotRenderer::render(scene);
    QImage expected(colour.size(), QImage::Format_Grayscale8);
    cv::cvtColor(cv::Mat(colour.height(), colour.width(), CV_8UC4, const_cast<uchar*>(colour.constBits()),
                         size_t(colour.bytesPerLine())),
                 cv::Mat(expected.height(), expected.width(), CV_8UC1, expected.bits(),
                         size_t(expected.bytesPerLine())),
                 cv::COLOR_BGRA2GRAY);
    // A reused band and canvas, holding the last snapshot, must not show through.
    QImage band(colour.width(), 256, QImage::Format_RGB32);
    band.fill(Qt::magenta);
    QImage canvas(colour.size(), QImage::Format_Grayscale8);
    canvas.fill(255);
    const QImage grey = SnapshotRenderer::renderGrey(scene, band, canvas);
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    QCOMPARE(grey, expected);
}

// Grey camera pictures with a mark of the given kind beside or over them.
void TestSnapshotWriting::greyOnlyWhenNothingColouredIsShown_data()
{
    QTest::addColumn<bool>("greyCameras");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("greyFile");
    QTest::newRow("grey pictures alone") << true << "none" << true;
    QTest::newRow("a red mark over them") << true << "red" << false;
    QTest::newRow("a red text beside them") << true << "text" << false;
    QTest::newRow("a hidden mark") << true << "hidden" << true;
    QTest::newRow("colour cameras") << false << "none" << false;
}

void TestSnapshotWriting::greyOnlyWhenNothingColouredIsShown()
{
    QFETCH(bool, greyCameras);
    QFETCH(QString, mark);
    QFETCH(bool, greyFile);
    QGraphicsScene scene;
    scene.addPixmap(filled({200, 120}, QColor(90, 90, 90)));
    scene.addPixmap(filled({200, 120}, QColor(160, 160, 160)))->setPos(200, 0);
    scene.setSceneRect(0, 0, 400, 120);
    if (mark == QLatin1String("red") || mark == QLatin1String("hidden")) {
        QGraphicsRectItem* rect = scene.addRect(40, 40, 100, 50, QPen(Qt::red, 6));
        rect->setVisible(mark == QLatin1String("red"));
    } else if (mark == QLatin1String("text")) {
        QGraphicsSimpleTextItem* text = scene.addSimpleText(QStringLiteral("2024-01-31 15:45:02"));
        text->setBrush(Qt::red);
        text->setPos(10, 125);
    }
    SnapshotWriter writer;
    Reports reports(writer);
    for (const char* format : {"bmp", "jpg", "png"})
        writer.snapshot(scene, target(QStringLiteral("./shot.%1").arg(format), format, 95, greyCameras));
    QTRY_COMPARE(reports.outcomes, (QStringList{"written", "written", "written"}));
    for (const char* format : {"bmp", "jpg", "png"}) {
        const QImage back(QStringLiteral("./shot.%1").arg(format));
        QVERIFY2(back.depth() == (greyFile ? 8 : 32), format);
        if (mark == QLatin1String("red")) {
            // The mark's pen is red in the file, not the grey of red.
            const QColor pen = back.pixelColor(40, 65);
            QVERIFY2(pen.red() > 200 && pen.green() < 60 && pen.blue() < 60, qPrintable(pen.name()));
        }
    }
}

// The file the encoder writes band by band while the render goes on holds
// the picture a whole render encoded at once by Qt's writer holds, at the
// same quality.
void TestSnapshotWriting::bandedEncodingIsTheWholeEncode_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("quality");
    for (const bool grey : {false, true}) {
        const char* kind = grey ? "grey" : "colour";
        QTest::addRow("JPEG 75, %s", kind) << QByteArray("jpg") << grey << 75;
        QTest::addRow("JPEG 20, %s", kind) << QByteArray("jpg") << grey << 20;
        QTest::addRow("JPEG 100, %s", kind) << QByteArray("jpg") << grey << 100;
        QTest::addRow("PNG 75, %s", kind) << QByteArray("png") << grey << 75;
    }
}

void TestSnapshotWriting::bandedEncodingIsTheWholeEncode()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, grey);
    QFETCH(int, quality);
    // Taller than many bands and not a multiple of one, of a width that is
    // no multiple of JPEG's blocks.
    QGraphicsScene scene;
    if (grey) {
        for (int c = 0; c < 3; ++c) {
            QImage noise = noiseImage({157, 701});
            const QImage level = ImageConversion::converted(noise, QImage::Format_Grayscale8);
            scene.addPixmap(QPixmap::fromImage(ImageConversion::converted(level, QImage::Format_RGB32)))
                ->setPos(c * 157, 0);
        }
        scene.setSceneRect(0, 0, 471, 701);
    } else {
        addCamerasWithMarks(scene, QSize(118, 701));
        scene.setSceneRect(0, 0, 472, 701);
    }
    SnapshotWriter writer;
    Reports reports(writer);
    const QString path = QStringLiteral("./banded.") + QString::fromLatin1(format);
    writer.snapshot(scene, target(path, format, quality, grey));
    QTRY_COMPARE(reports.outcomes, QStringList{"written"});

    QImage band;
    const QImage whole = grey ? SnapshotRenderer::renderGrey(scene, band) : SnapshotRenderer::render(scene);
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter qtWriter(&encoded, format);
    qtWriter.setQuality(quality);
    QVERIFY(qtWriter.write(whole));
    QImage expected = QImage::fromData(encoded.data());
    QImage actual(path);
    QCOMPARE(actual.size(), whole.size());
    QCOMPARE(actual.isGrayscale(), grey);
    const QImage::Format common = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    expected = ImageConversion::converted(expected, common);
    actual = ImageConversion::converted(actual, common);
    const int channels = grey ? 1 : 4;
    const cv::Mat a(actual.height(), actual.width(), CV_8UC(channels), actual.bits(), size_t(actual.bytesPerLine()));
    const cv::Mat e(expected.height(), expected.width(), CV_8UC(channels), expected.bits(),
                    size_t(expected.bytesPerLine()));
    double largest = 0;
    cv::minMaxLoc(cv::Mat(cv::abs(a - e)).reshape(1), nullptr, &largest);
    // PNG loses nothing; a JPEG only the encoder's rounding.
    QVERIFY2(largest <= (format == "png" ? 0 : 2), qPrintable(QString::number(largest)));
}

void TestSnapshotWriting::filesCarryTheirRecord_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("wholeImage");
    for (const char* format : {"jpg", "png"}) {
        for (const bool grey : {false, true}) {
            QTest::addRow("%s, %s, rendered", format, grey ? "grey" : "colour") << QByteArray(format) << grey << false;
            QTest::addRow("%s, %s, handed over", format, grey ? "grey" : "colour") << QByteArray(format) << grey
                                                                                   << true;
        }
    }
}

void TestSnapshotWriting::filesCarryTheirRecord()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, grey);
    QFETCH(bool, wholeImage);
    QGraphicsScene scene;
    scene.addPixmap(filled({64, 40}, Qt::gray));
    scene.setSceneRect(0, 0, 64, 40);
    SnapshotTarget where = target(QStringLiteral("./traced.") + QString::fromLatin1(format), format, 75, grey);
    where.record.time = QDateTime(QDate(2024, 1, 31), QTime(15, 45, 2, 123), Qt::OffsetFromUTC, 3600);
    where.record.trigger = SnapshotTrigger::Barcode;
    where.record.barcode = QString::fromUtf8("批次-7,\"A\"");
    where.record.cameras = {{0, QStringLiteral("KS2560A0001")}, {1, QStringLiteral("KS2560A0002")}};
    where.record.calibrated = true;
    where.record.seams = QStringLiteral("0-1 0.4 px");
    where.record.program = QStringLiteral("Vistrel 1.0");
    SnapshotWriter writer;
    Reports reports(writer);
    if (wholeImage)
        writer.write(filledImage({64, 40}, Qt::gray), where);
    else
        writer.snapshot(scene, where);
    QTRY_COMPARE(reports.outcomes, QStringList{"written"});
    const QByteArray comment = format == "jpg" ? jpegComment(where.path)
                                               : QImage(where.path).text(QStringLiteral("Comment")).toUtf8();
    QCOMPARE(comment, where.record.comment());
    QCOMPARE(QString::fromUtf8(comment).split('\n').value(2), QString::fromUtf8("Barcode: 批次-7,\"A\""));
    // The log's line: the same time, trigger and barcode, quoted for the comma and quotes.
    const QList<QStringList> log = readLog();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0], (QStringList{"time", "file", "trigger", "barcode", "result", "reason", "encode_ms"}));
    QCOMPARE(log[1].mid(0, 6), (QStringList{"2024-01-31T15:45:02.123+01:00", QFileInfo(where.path).fileName(),
                                            "barcode", where.record.barcode, "written", QString()}));
    bool number = false;
    QVERIFY(log[1].value(6).toDouble(&number) >= 0 && number);
}

namespace {

// A slow snapshot holds most of the bound while a burst of small ones comes
// in, as a serial line delivers many triggers at once.
struct SlowThenBurst
{
    QImage slow = noiseImage({2400, 1600});
    QGraphicsScene scene;
    qint64 bound = slow.sizeInBytes() + 3 * SnapshotRenderer::imageBytes(QSize(200, 100), false);

    SlowThenBurst()
    {
        scene.addPixmap(filled({200, 100}, Qt::darkCyan));
        scene.setSceneRect(0, 0, 200, 100);
    }

    // The paths in trigger order.
    QStringList sendTo(SnapshotWriter& writer)
    {
        QStringList paths{QStringLiteral("./slow.png")};
        writer.write(slow, target(paths.first(), "png"));
        for (int i = 0; i < 20; ++i) {
            paths << QStringLiteral("./burst%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
            writer.snapshot(scene, target(paths.last(), "bmp"));
        }
        return paths;
    }
};

} // namespace

void TestSnapshotWriting::burstBeyondTheBoundIsDroppedAndReported()
{
    SlowThenBurst burst;
    const qint64 bound = burst.bound;
    SnapshotWriter writer(nullptr, bound);
    // No wait for room: what does not fit is dropped at once.
    writer.setRoomWait(std::chrono::milliseconds(0));
    Reports reports(writer);
    const QStringList paths = burst.sendTo(writer);
    QTRY_COMPARE_WITH_TIMEOUT(reports.paths.size(), paths.size(), 30000);

    // Each trigger is reported once, in trigger order, written or dropped;
    // only a written one with a thumbnail.
    QCOMPARE(reports.paths, paths);
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(reports.thumbnailPaths[i], reports.outcomes[i] == QLatin1String("written") ? paths[i] : QString());
    const int dropped = paths.size() - reports.count(QStringLiteral("written"));
    QVERIFY2(dropped > 0, "the burst did not outrun the slow snapshot");
    QCOMPARE(writer.droppedCount(), dropped);
    QVERIFY(writer.peakPendingBytes() <= bound);
    QCOMPARE(writer.pendingCount(), 0);
    QCOMPARE(writer.pendingBytes(), qint64(0));
    for (int i = 0; i < paths.size(); ++i) {
        const QString& outcome = reports.outcomes[i];
        if (outcome == QLatin1String("written")) {
            QVERIFY2(QFile::exists(paths[i]), qPrintable(paths[i]));
            continue;
        }
        // Dropped while the slow one and at most three small ones were pending.
        QVERIFY2(!QFile::exists(paths[i]), qPrintable(paths[i]));
        const int pending = outcome.toInt();
        QVERIFY2(pending >= 1 && pending <= 4, qPrintable(outcome));
    }
    // The log has a line for every trigger, a dropped one with its reason.
    const QList<QStringList> log = readLog();
    QCOMPARE(log.size(), paths.size() + 1);
    for (int i = 0; i < paths.size(); ++i) {
        QCOMPARE(QStringLiteral("./") + log[i + 1].value(1), paths[i]);
        const bool written = reports.outcomes[i] == QLatin1String("written");
        QCOMPARE(log[i + 1].value(4), written ? QStringLiteral("written") : QStringLiteral("dropped"));
        QCOMPARE(log[i + 1].value(5), written ? QString() : SnapshotWriter::droppedText(reports.outcomes[i].toInt()));
    }
}

// The same burst, given time to wait for the encoders: each snapshot that
// would pass the bound waits until they have made room, and none is lost.
void TestSnapshotWriting::burstWaitsForRoomInsteadOfDropping()
{
    SlowThenBurst burst;
    const qint64 bound = burst.bound;
    SnapshotWriter writer(nullptr, bound);
    writer.setRoomWait(std::chrono::minutes(2));
    Reports reports(writer);
    const QStringList paths = burst.sendTo(writer);
    QTRY_COMPARE_WITH_TIMEOUT(reports.paths.size(), paths.size(), 30000);
    QCOMPARE(reports.paths, paths);
    QCOMPARE(reports.count(QStringLiteral("written")), paths.size());
    QCOMPARE(writer.droppedCount(), 0);
    QVERIFY(writer.peakPendingBytes() <= bound);
    for (const QString& path : paths)
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

// A burst renders faster than PNG encodes: a render waits for a free
// encoder, so no more pictures are held than there are encoders (four at
// most), whatever the bound would allow.
void TestSnapshotWriting::burstRendersWaitForAFreeEncoder()
{
    const QSize size(3000, 2000);
    QGraphicsScene scene;
    scene.addPixmap(filled(size, Qt::darkCyan));
    scene.setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
    const qint64 picture = SnapshotRenderer::imageBytes(size, false);
    SnapshotWriter writer(nullptr, 100 * picture);
    writer.setRoomWait(std::chrono::minutes(2));
    Reports reports(writer);
    constexpr int burst = 12;
    for (int i = 0; i < burst; ++i)
        writer.snapshot(scene, target(QStringLiteral("./shot%1.png").arg(i), "png"));
    QTRY_COMPARE_WITH_TIMEOUT(reports.paths.size(), burst, 60000);
    QCOMPARE(reports.count(QStringLiteral("written")), burst);
    // Besides the pictures being encoded, only encoded files of a flat picture.
    QVERIFY2(writer.peakPendingBytes() < 5 * picture, qPrintable(QString::number(writer.peakPendingBytes() / picture)));
}

void TestSnapshotWriting::oneSnapshotIsAlwaysTaken()
{
    QGraphicsScene scene;
    scene.addPixmap(filled({300, 200}, Qt::red));
    scene.setSceneRect(0, 0, 300, 200);
    SnapshotWriter writer(nullptr, 1000);
    Reports reports(writer);
    writer.snapshot(scene, target(QStringLiteral("./first.png"), "png"));
    QTRY_COMPARE(reports.outcomes, QStringList{"written"});
    writer.write(filledImage({300, 200}, Qt::blue), target(QStringLiteral("./second.png"), "png"));
    QTRY_COMPARE(reports.outcomes, (QStringList{"written", "written"}));
    QCOMPARE(writer.droppedCount(), 0);
}

void TestSnapshotWriting::preparedOnlyForSnapshotsTaken()
{
    QGraphicsScene scene;
    QGraphicsPixmapItem* picture = scene.addPixmap(filled({200, 100}, Qt::red));
    scene.setSceneRect(0, 0, 200, 100);
    const QImage slow = noiseImage({2400, 1600});
    SnapshotWriter writer(nullptr, slow.sizeInBytes());
    Reports reports(writer);
    QStringList calls;
    // What the caller puts in place for the render (full-resolution pictures,
    // in the window) is what is saved, and is taken away again after it.
    const auto prepare = [&](bool rendering) {
        calls << (rendering ? QStringLiteral("before") : QStringLiteral("after"));
        picture->setPixmap(filled({200, 100}, rendering ? Qt::green : Qt::red));
    };
    writer.write(slow, target(QStringLiteral("./slow.png"), "png"));
    writer.snapshot(scene, target(QStringLiteral("./dropped.bmp"), "bmp"), prepare);
    QCOMPARE(calls, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(reports.paths.size(), 2, 30000);
    QCOMPARE(reports.outcomes, (QStringList{"written", "1"}));

    writer.snapshot(scene, target(QStringLiteral("./taken.bmp"), "bmp"), prepare);
    QCOMPARE(calls, (QStringList{"before", "after"}));
    QTRY_COMPARE(reports.paths.size(), 3);
    QCOMPARE(QImage(QStringLiteral("./taken.bmp")).pixelColor(5, 5), QColor(Qt::green));
    QCOMPARE(picture->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
}

void TestSnapshotWriting::defaultBound()
{
    constexpr qint64 gib = qint64(1) << 30;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    QVERIFY(meminfo.open(QIODevice::ReadOnly));
    const QByteArray total = meminfo.readLine().simplified(); // "MemTotal: N kB"
    QVERIFY2(total.startsWith("MemTotal:"), total.constData());
    const qint64 physical = total.split(' ').value(1).toLongLong() * 1024;
    QVERIFY(physical > 0);
    QVERIFY(qAbs(SnapshotWriter::defaultMemoryBound() - std::min(gib, physical / 4)) <= 4096);
}

void TestSnapshotWriting::largeSnapshotsNeverWaitOnQtsPool()
{
    QGraphicsScene scene;
    addCamerasWithMarks(scene, QSize(1280, 720));
    scene.setSceneRect(0, 0, 4 * 1280, 720);
    SnapshotWriter writer;
    Reports reports(writer);
    QStringList paths;
    GlobalPoolBlocker pool;
    for (const bool grey : {false, true}) {
        for (const char* format : {"bmp", "jpg", "png"}) {
            paths << QStringLiteral("./%1.%2").arg(grey ? "grey" : "colour", format);
            writer.snapshot(scene, target(paths.last(), format, 75, grey));
        }
    }
    paths << QStringLiteral("./single.jpg");
    writer.write(noiseImage({2560, 1440}), target(paths.last(), "jpg", 75, true));
    QTRY_COMPARE_WITH_TIMEOUT(reports.paths.size(), paths.size(), 30000);
    QVERIFY2(pool.open(), "a snapshot waited for Qt's global thread pool");
    QCOMPARE(reports.count(QStringLiteral("written")), paths.size());
    QCOMPARE(QImage(QStringLiteral("./single.jpg")).format(), QImage::Format_Grayscale8);
}

void TestSnapshotWriting::statusTexts()
{
    QCOMPARE(SnapshotWriter::statusText(QStringLiteral("./snapshot-20240131154502123.jpg"), true, QString()),
             QStringLiteral("Saved image ") + QDir::current().absoluteFilePath("snapshot-20240131154502123.jpg"));
    QCOMPARE(SnapshotWriter::droppedText(3),
             QStringLiteral("Snapshot dropped: 3 pending snapshots are still being written"));

    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(VISTREL_QM_FILE)));
    QCoreApplication::installTranslator(&chinese);
    const QString dropped = SnapshotWriter::droppedText(3);
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(dropped, QString::fromUtf8("快照已丢弃：仍有 3 张快照正在写入"));
}

QTEST_MAIN(TestSnapshotWriting)
#include "test_snapshot_writing.moc"
