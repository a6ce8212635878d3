// A snapshot of four 2560 x 1440 cameras side by side (a 10240 x 1440
// composite): how long the GUI thread is blocked, and the time from the
// trigger to the file on disk, for JPEG at quality 75 and PNG, each against
// encoding the same composite alone with Qt's writer; and a PNG snapshot
// against a JPEG one.
#include "SnapshotRenderer.h"
#include "SnapshotWriter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

// A grid seen by a camera: chessboard, uneven lighting and a little sensor noise.
QPixmap cameraPicture(int camera)
{
    QImage image(cameraSize, QImage::Format_RGB888);
    QRandomGenerator noise(camera + 1);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = ((x + camera * 37) / 80 + y / 80) % 2 == 0;
            const int light = 150 + (x + y) * 60 / (cameraSize.width() + cameraSize.height());
            const int value = (dark ? 35 : light) + static_cast<int>(noise.bounded(7)) - 3;
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = static_cast<uchar>(qBound(0, value, 255));
        }
    }
    return QPixmap::fromImage(image);
}

QGraphicsScene& scene()
{
    static QGraphicsScene* composite = [] {
        auto* built = new QGraphicsScene;
        for (int camera = 0; camera < 4; ++camera) {
            built->addPixmap(cameraPicture(camera))->setPos(camera * cameraSize.width(), 0);
            QGraphicsSimpleTextItem* label = built->addSimpleText(QStringLiteral("Camera %1").arg(camera));
            label->setPos(camera * cameraSize.width() + 40, 40);
            label->setScale(4);
        }
        QGraphicsSimpleTextItem* stamp = built->addSimpleText(QStringLiteral("2024-01-31 15:45:02  12345"));
        stamp->setPos(100, 1300);
        stamp->setScale(5);
        built->setSceneRect(0, 0, 4 * cameraSize.width(), cameraSize.height());
        return built;
    }();
    return *composite;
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

QString pathFor(const QByteArray& format, const QString& name = QStringLiteral("snapshot"))
{
    return folder() + QLatin1Char('/') + name + QLatin1Char('.') + QString::fromLatin1(format);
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
    for (auto _ : state)
        benchmark::DoNotOptimize(SnapshotRenderer::render(scene()));
}

void BM_EncodeAlone(benchmark::State& state)
{
    const QByteArray format = formatOf(state);
    const QImage composite = SnapshotRenderer::render(scene());
    for (auto _ : state)
        state.SetIterationTime(secondsOf([&] { composite.save(pathFor(format), format.constData(), quality); }));
    state.SetLabel(format.constData());
}

// The machine's load drifts: each iteration measures the snapshot and what
// it is compared with back to back, and the ratios are of the sums.
// gui_blocked_ms: the render and the hand-over; to_file_ms: from the trigger
// to the file on disk.
void BM_Snapshot(benchmark::State& state)
{
    const QByteArray format = formatOf(state);
    SnapshotWriter writer;
    const QImage composite = SnapshotRenderer::render(scene());
    double blocked = 0;
    double toFile = 0;
    double encodeAlone = 0;
    for (auto _ : state) {
        encodeAlone += secondsOf([&] { composite.save(pathFor(format, "alone"), format.constData(), quality); });
        QElapsedTimer timer;
        timer.start();
        writer.snapshot(scene(), SnapshotTarget{pathFor(format), format, quality});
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
    state.SetLabel(format.constData());
}

// A PNG snapshot against a JPEG one of the same composite.
void BM_PngAgainstJpeg(benchmark::State& state)
{
    SnapshotWriter writer;
    double png = 0;
    double jpeg = 0;
    for (auto _ : state) {
        const double jpegSeconds = secondsOf([&] {
            writer.snapshot(scene(), SnapshotTarget{pathFor("jpg"), "jpg", quality});
            writer.waitForDone();
        });
        const double pngSeconds = secondsOf([&] {
            writer.snapshot(scene(), SnapshotTarget{pathFor("png"), "png", quality});
            writer.waitForDone();
        });
        QCoreApplication::processEvents();
        jpeg += jpegSeconds;
        png += pngSeconds;
        state.SetIterationTime(pngSeconds);
    }
    state.counters["png_x_jpeg"] = png / jpeg;
}

// Argument: 0 JPEG at quality 75, 1 PNG at the compression quality 75 maps to.
void formats(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("png")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_RenderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAlone)->Apply(formats);
BENCHMARK(BM_Snapshot)->Apply(formats);
BENCHMARK(BM_PngAgainstJpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
