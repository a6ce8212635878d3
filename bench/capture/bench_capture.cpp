// A snapshot of four 2560 x 1440 cameras side by side (a 10240 x 1440
// composite), grey and colour: how long the GUI thread is blocked, and the
// time from the trigger to the file on disk, for JPEG at quality 75 and PNG,
// each against encoding the same composite alone with Qt's writer; a PNG
// snapshot against a JPEG one; and the sustained rate, snapshots written
// per second when the next is triggered as soon as fewer than two are
// pending; and the status bar's thumbnail of the composite, made on the
// encoder's thread after each snapshot. Run it pinned: `taskset -c 0,1 bench_capture`.
#include "RowEncoder.h"
#include "SnapshotRenderer.h"
#include "SnapshotWriter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

const QSize cameraSize(2560, 1440);
constexpr int quality = 75;

// A grid seen by a camera: chessboard, uneven lighting and a little sensor
// noise; grey, or in colour with a tint and noise of its own per channel.
QPixmap cameraPicture(int camera, bool grey)
{
    QImage image(cameraSize, QImage::Format_RGB888);
    QRandomGenerator noise(camera + 1);
    const int tint[3] = {grey ? 0 : 20, 0, grey ? 0 : -25};
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = ((x + camera * 37) / 80 + y / 80) % 2 == 0;
            const int light = 150 + (x + y) * 60 / (cameraSize.width() + cameraSize.height());
            const int level = (dark ? 35 : light) + static_cast<int>(noise.bounded(7)) - 3;
            for (int channel = 0; channel < 3; ++channel) {
                const int value = level + tint[channel] + (grey ? 0 : static_cast<int>(noise.bounded(5)) - 2);
                line[3 * x + channel] = static_cast<uchar>(qBound(0, value, 255));
            }
        }
    }
    return QPixmap::fromImage(image);
}

// Colour pictures with text overlays; grey pictures alone, as a grey station
// without marks or overlays shows them (anything drawn over them may be
// coloured, which makes the snapshot a colour one).
QGraphicsScene* buildScene(bool grey)
{
    auto* built = new QGraphicsScene;
    for (int camera = 0; camera < 4; ++camera) {
        built->addPixmap(cameraPicture(camera, grey))->setPos(camera * cameraSize.width(), 0);
        if (grey)
            continue;
        QGraphicsSimpleTextItem* label = built->addSimpleText(QStringLiteral("Camera %1").arg(camera));
        label->setPos(camera * cameraSize.width() + 40, 40);
        label->setScale(4);
    }
    if (!grey) {
        QGraphicsSimpleTextItem* stamp = built->addSimpleText(QStringLiteral("2024-01-31 15:45:02  12345"));
        stamp->setPos(100, 1300);
        stamp->setScale(5);
    }
    built->setSceneRect(0, 0, 4 * cameraSize.width(), cameraSize.height());
    return built;
}

QGraphicsScene& scene(bool grey)
{
    static QGraphicsScene* const greyScene = buildScene(true);
    static QGraphicsScene* const colourScene = buildScene(false);
    return grey ? *greyScene : *colourScene;
}

QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

QByteArray formatOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? QByteArray("jpg") : QByteArray("png");
}

bool isGrey(const benchmark::State& state) { return state.range(1) != 0; }

const char* kindOf(const benchmark::State& state) { return isGrey(state) ? "grey" : "colour"; }

QString pathFor(const QByteArray& format, const QString& name = QStringLiteral("snapshot"))
{
    return folder() + QLatin1Char('/') + name + QLatin1Char('.') + QString::fromLatin1(format);
}

SnapshotTarget targetFor(const QByteArray& format, bool grey, const QString& name = QStringLiteral("snapshot"))
{
    return SnapshotTarget{pathFor(format, name), format, quality, grey, {}};
}

// The composite the writer encodes: 8-bit grey or 32-bit colour.
QImage composite(bool grey)
{
    QImage band;
    return grey ? SnapshotRenderer::renderGrey(scene(true), band) : SnapshotRenderer::render(scene(false));
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void BM_RenderAlone(benchmark::State& state)
{
    const bool grey = isGrey(state);
    QImage band;
    QImage canvas = composite(grey);
    for (auto _ : state) {
        canvas = grey ? SnapshotRenderer::renderGrey(scene(true), band, std::move(canvas))
                      : SnapshotRenderer::render(scene(false), std::move(canvas));
        benchmark::DoNotOptimize(canvas);
    }
    state.SetLabel(kindOf(state));
}

void BM_EncodeAlone(benchmark::State& state)
{
    const QByteArray format = formatOf(state);
    const QImage image = composite(isGrey(state));
    for (auto _ : state)
        state.SetIterationTime(secondsOf([&] { image.save(pathFor(format), format.constData(), quality); }));
    state.SetLabel(QByteArray(format + ' ' + kindOf(state)).constData());
}

// The composite encoded in one piece by the encoder snapshots use, and written.
void encodeWhole(const QImage& image, const QByteArray& format, bool grey)
{
    const auto encoder = RowEncoder::create(format, image.size(), grey, quality, QByteArray());
    encoder->write(image.constBits(), image.bytesPerLine(), image.height());
    encoder->finish();
    QFile file(pathFor(format, "whole"));
    if (file.open(QIODevice::WriteOnly))
        file.write(encoder->bytes());
}

// The machine's load drifts: each iteration measures the snapshot and what
// it is compared with back to back, and the ratios are of the sums.
// gui_blocked_ms: the render and the hand-over; to_file_ms: from the trigger
// to the file on disk; against Qt's writer (encode_alone) and against the
// snapshots' own encoder given the whole composite at once (own_encode).
void BM_Snapshot(benchmark::State& state)
{
    const QByteArray format = formatOf(state);
    const bool grey = isGrey(state);
    SnapshotWriter writer;
    const QImage image = composite(grey);
    double blocked = 0;
    double toFile = 0;
    double encodeAlone = 0;
    double ownEncode = 0;
    for (auto _ : state) {
        encodeAlone += secondsOf([&] { image.save(pathFor(format, "alone"), format.constData(), quality); });
        ownEncode += secondsOf([&] { encodeWhole(image, format, grey); });
        QElapsedTimer timer;
        timer.start();
        writer.snapshot(scene(grey), targetFor(format, grey));
        const double handedOver = timer.nsecsElapsed() / 1e9;
        writer.waitForDone();
        const double written = timer.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        blocked += handedOver;
        toFile += written;
        state.SetIterationTime(written);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["gui_blocked_ms"] = blocked / n * 1e3;
    state.counters["to_file_ms"] = toFile / n * 1e3;
    state.counters["encode_alone_ms"] = encodeAlone / n * 1e3;
    state.counters["to_file_x_encode"] = toFile / encodeAlone;
    state.counters["own_encode_ms"] = ownEncode / n * 1e3;
    state.counters["to_file_x_own_encode"] = toFile / ownEncode;
    state.SetLabel(QByteArray(format + ' ' + kindOf(state)).constData());
}

// A PNG snapshot against a JPEG one of the same composite.
void BM_PngAgainstJpeg(benchmark::State& state)
{
    const bool grey = isGrey(state);
    SnapshotWriter writer;
    double png = 0;
    double jpeg = 0;
    for (auto _ : state) {
        const double jpegSeconds = secondsOf([&] {
            writer.snapshot(scene(grey), targetFor("jpg", grey));
            writer.waitForDone();
        });
        const double pngSeconds = secondsOf([&] {
            writer.snapshot(scene(grey), targetFor("png", grey));
            writer.waitForDone();
        });
        QCoreApplication::processEvents();
        jpeg += jpegSeconds;
        png += pngSeconds;
        state.SetIterationTime(pngSeconds);
    }
    state.counters["png_x_jpeg"] = png / jpeg;
    state.SetLabel(kindOf(state));
}

// 200 JPEG snapshots, each triggered as soon as fewer than two are pending
// (as a steady trigger rate the writer just keeps up with): snapshots per
// second, every one written, and the most memory the pending ones held.
void BM_SustainedRate(benchmark::State& state)
{
    constexpr int count = 200;
    const bool grey = isGrey(state);
    for (auto _ : state) {
        SnapshotWriter writer;
        int written = 0;
        QObject::connect(&writer, &SnapshotWriter::written,
                         [&written](const QString&, bool ok, const QString&) { written += ok; });
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            while (writer.pendingCount() >= 2)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            writer.snapshot(scene(grey), targetFor("jpg", grey, QStringLiteral("rate%1").arg(i % 8)));
        }
        writer.waitForDone();
        const double seconds = timer.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        state.SetIterationTime(seconds);
        state.counters["snapshots_per_s"] = count / seconds;
        state.counters["written"] = written;
        state.counters["dropped"] = writer.droppedCount();
        state.counters["peak_pending_MiB"] = double(writer.peakPendingBytes()) / (1 << 20);
    }
    state.SetLabel(kindOf(state));
}

void BM_Thumbnail(benchmark::State& state)
{
    const QImage image = composite(isGrey(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotWriter::thumbnailOf(image));
    state.SetLabel(kindOf(state));
}

// Arguments: 0 JPEG at quality 75, 1 PNG at the compression quality 75 maps
// to; 0 colour, 1 grey.
void formats(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"png", "grey"})->ArgsProduct({{0, 1}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)
        ->Iterations(5);
}

void kinds(benchmark::internal::Benchmark* bench) { bench->ArgNames({"", "grey"})->Args({0, 0})->Args({0, 1}); }

BENCHMARK(BM_RenderAlone)->Apply(kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAlone)->Apply(formats);
BENCHMARK(BM_Snapshot)->Apply(formats);
BENCHMARK(BM_PngAgainstJpeg)->Apply(kinds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SustainedRate)->Apply(kinds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Thumbnail)->Apply(kinds)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
