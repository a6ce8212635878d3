#include "SnapshotWriter.h"

#include "BandFeed.h"
#include "FileWriting.h"
#include "ImageConversion.h"
#include "NewFile.h"
#include "RowEncoder.h"
#include "SnapshotLog.h"
#include "SnapshotRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QMetaObject>
#include <QThread>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <utility>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

struct SnapshotWriter::Job
{
    SnapshotTarget target;
    QImage image;              // until it is encoded
    bool renderedHere = false; // its image may serve the next render
    qint64 heldBytes = 0;      // counted against the bound
    QByteArray encoded;
    QImage thumbnail; // of what was encoded
    QString error;
    QString writtenPath; // the target's path, or the free name next to it
    double encodeMs = 0;
    bool done = false;
    bool droppedForMemory = false;
    int pendingWhenDropped = 0;
};

namespace {

// Spare images kept for the next renders: enough for a render while the
// previous snapshot is still being encoded.
constexpr std::size_t spareLimit = 2;

QString unknownTypeError() { return SnapshotWriter::tr("unknown image type"); }

QString nothingToSaveError() { return SnapshotWriter::tr("nothing to save: the scene is empty or too large"); }

// Qt's BMP writer would convert a grey image to an indexed one itself; the
// same bytes read through a grey colour table are that image already.
QImage indexedView(const QImage& grey)
{
    QImage view(grey.constBits(), grey.width(), grey.height(), grey.bytesPerLine(), QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int level = 0; level < 256; ++level)
        table[level] = qRgb(level, level, level);
    view.setColorTable(table);
    return view;
}

// `image` in a format every writer takes as it is: Grayscale8 for a grey
// target, RGB32 otherwise. Qt is never asked to convert a large image.
QImage encodable(const QImage& image, bool grey)
{
    const QImage::Format wanted = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    return image.format() == wanted ? image : ImageConversion::converted(image, wanted);
}

// `source`: the picture as the file holds it.
QString encodeImage(const QImage& image, const SnapshotTarget& target, QByteArray& bytes, QImage& source)
{
    if (target.format.isEmpty())
        return unknownTypeError();
    if (image.isNull())
        return nothingToSaveError();
    source = encodable(image, target.grey);
    if (source.isNull())
        return nothingToSaveError();
    if (auto encoder = RowEncoder::create(target.format, source.size(), target.grey, target.quality,
                                          target.record.comment())) {
        if (!encoder->write(source.constBits(), source.bytesPerLine(), source.height()) || !encoder->finish())
            return encoder->error();
        bytes = std::move(encoder->bytes());
        return QString();
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, target.format);
    writer.setQuality(target.quality);
    const bool grey = source.format() == QImage::Format_Grayscale8;
    if (!writer.write(grey && target.format == "bmp" ? indexedView(source) : source))
        return writer.errorString();
    return QString();
}

} // namespace

SnapshotWriter::SnapshotWriter(QObject* parent, qint64 memoryBound)
    : QObject(parent)
    , bound(memoryBound)
    , pictureType(QGraphicsPixmapItem::Type)
{
    // Several snapshots are encoded at once; their files still go to disk
    // in order, whichever finishes first.
    workers.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
    workers.setExpiryTimeout(-1);
}

SnapshotWriter::~SnapshotWriter()
{
    workers.waitForDone();
}

qint64 SnapshotWriter::defaultMemoryBound()
{
    constexpr qint64 gib = qint64(1) << 30;
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return std::min(gib, qint64(pages) * pageSize / 4);
#endif
    return gib;
}

void SnapshotWriter::write(const QImage& image, const SnapshotTarget& target)
{
    const JobPointer job = admit(target, image.sizeInBytes());
    if (!job)
        return;
    job->image = image;
    workers.start([this, job] { encode(job); });
}

void SnapshotWriter::snapshot(QGraphicsScene& scene, const SnapshotTarget& target,
                              const std::function<void(bool)>& aroundRender)
{
    const QSize size = SnapshotRenderer::imageSize(scene);
    SnapshotTarget rendered = target;
    rendered.grey = target.grey && SnapshotRenderer::showsOnlyPictures(scene, pictureType);
    const JobPointer job = admit(rendered, SnapshotRenderer::imageBytes(size, rendered.grey));
    if (!job)
        return;
    if (rendered.format.isEmpty()) {
        finishWithoutFile(job, unknownTypeError());
        return;
    }
    const QImage::Format format = rendered.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    job->renderedHere = true;
    QImage canvas = takeSpare(format);
    if (canvas.size() != size)
        canvas = QImage(size, format);
    if (size.isEmpty() || canvas.isNull()) {
        finishWithoutFile(job, nothingToSaveError());
        return;
    }
    // The encoder follows the render band by band, reading the job's image
    // while the render paints the rows below through a view of the same
    // memory; the render never waits for it.
    std::shared_ptr<BandFeed> feed;
    std::shared_ptr<RowEncoder> encoder =
        RowEncoder::create(rendered.format, size, rendered.grey, rendered.quality, rendered.record.comment());
    if (encoder) {
        feed = std::make_shared<BandFeed>();
        uchar* const pixels = canvas.bits();
        const qsizetype bytesPerLine = canvas.bytesPerLine();
        job->image = std::exchange(canvas, QImage(pixels, size.width(), size.height(), bytesPerLine, format));
        workers.start([this, job, feed, encoder] { encodeBands(job, feed, encoder); });
    }
    SnapshotRenderer::RowsDone rowsDone;
    if (feed)
        rowsDone = [&feed](int rows) { feed->publish(rows); };
    if (aroundRender)
        aroundRender(true);
    const QImage image = rendered.grey ? SnapshotRenderer::renderGrey(scene, greyBand, std::move(canvas), rowsDone)
                                       : SnapshotRenderer::render(scene, std::move(canvas), rowsDone);
    if (aroundRender)
        aroundRender(false);
    if (feed) {
        feed->close();
        return;
    }
    job->image = image;
    if (image.isNull()) {
        finishWithoutFile(job, nothingToSaveError());
        return;
    }
    workers.start([this, job] { encode(job); });
}

SnapshotWriter::JobPointer SnapshotWriter::admit(const SnapshotTarget& target, qint64 bytes)
{
    auto job = std::make_shared<Job>();
    job->target = target;
    std::unique_lock<std::mutex> locked(lock);
    const auto fits = [&] { return writing == 0 || held + bytes <= bound; };
    // A render beyond one per encoder only holds its picture until an encoder
    // is free, so it waits a while for one, as for room under the bound.
    // Every snapshot pending has its render done, so the encoders go on
    // without anything from this thread.
    const auto encoderFree = [&] { return encoding < workers.maxThreadCount(); };
    roomMade.wait_for(locked, roomWait, [&] { return fits() && encoderFree(); });
    if (!fits()) {
        job->droppedForMemory = true;
        job->pendingWhenDropped = writing;
        ++droppedTotal;
        queue.push_back(job);
        finishLocked(job, locked);
        return nullptr;
    }
    job->heldBytes = bytes;
    held += bytes;
    peakHeld = std::max(peakHeld, held);
    ++writing;
    ++encoding;
    queue.push_back(job);
    return job;
}

void SnapshotWriter::finishWithoutFile(const JobPointer& job, const QString& error)
{
    std::unique_lock<std::mutex> locked(lock);
    job->error = error;
    --encoding;
    roomMade.notify_all();
    finishLocked(job, locked);
}

void SnapshotWriter::encode(const JobPointer& job)
{
    QByteArray bytes;
    QImage source;
    QElapsedTimer clock;
    clock.start();
    const QString error = encodeImage(job->image, job->target, bytes, source);
    job->encodeMs = clock.nsecsElapsed() / 1e6;
    if (error.isEmpty())
        job->thumbnail = thumbnailOf(source);
    std::unique_lock<std::mutex> locked(lock);
    encodedLocked(job, std::move(bytes), error);
    finishLocked(job, locked);
}

void SnapshotWriter::encodeBands(const JobPointer& job, const std::shared_ptr<BandFeed>& feed,
                                 const std::shared_ptr<RowEncoder>& encoder)
{
    const QImage& image = job->image;
    int done = 0;
    qint64 busyNs = 0;
    while (done < image.height()) {
        const int ready = feed->waitBeyond(done);
        if (ready <= done)
            break;
        QElapsedTimer clock;
        clock.start();
        encoder->write(image.constScanLine(done), image.bytesPerLine(), ready - done);
        busyNs += clock.nsecsElapsed();
        done = ready;
    }
    QElapsedTimer clock;
    clock.start();
    const bool ok = done == image.height() && encoder->finish();
    job->encodeMs = (busyNs + clock.nsecsElapsed()) / 1e6;
    const QString error = ok ? QString() : done < image.height() ? nothingToSaveError() : encoder->error();
    if (ok)
        job->thumbnail = thumbnailOf(image);
    std::unique_lock<std::mutex> locked(lock);
    encodedLocked(job, ok ? std::move(encoder->bytes()) : QByteArray(), error);
    finishLocked(job, locked);
}

void SnapshotWriter::encodedLocked(const JobPointer& job, QByteArray bytes, const QString& error)
{
    QImage image = std::exchange(job->image, QImage());
    if (job->renderedHere)
        keepSpareLocked(std::move(image));
    held += bytes.size() - job->heldBytes;
    peakHeld = std::max(peakHeld, held);
    job->heldBytes = bytes.size();
    --encoding;
    roomMade.notify_all();
    job->encoded = std::move(bytes);
    job->error = error;
}

void SnapshotWriter::finishLocked(const JobPointer& job, std::unique_lock<std::mutex>& locked)
{
    job->done = true;
    // One thread at a time writes the files, so they land in order; the
    // others only leave their finished job for it.
    if (flushing)
        return;
    flushing = true;
    while (!queue.empty() && queue.front()->done) {
        const JobPointer next = queue.front();
        queue.pop_front();
        locked.unlock();
        store(*next);
        locked.lock();
        reportLocked(*next);
    }
    flushing = false;
}

void SnapshotWriter::store(Job& job)
{
    job.writtenPath = job.target.path;
    if (!job.droppedForMemory && job.error.isEmpty())
        job.error = NewFile::write(job.target.path, job.encoded, job.writtenPath);
    using SnapshotLog::Result;
    SnapshotLog::Entry entry{job.target.record, QFileInfo(job.writtenPath).fileName(), Result::Written, QString(),
                             job.encodeMs};
    if (job.droppedForMemory) {
        entry.result = Result::Dropped;
        entry.reason = droppedText(job.pendingWhenDropped);
    } else if (!job.error.isEmpty()) {
        entry.result = Result::Failed;
        entry.reason = job.error;
    }
    const QString folder = QFileInfo(job.target.path).path();
    const QString error = SnapshotLog::append(folder, entry);
    if (!error.isEmpty())
        qWarning().noquote() << "snapshot log" << QDir(folder).filePath(SnapshotLog::fileName()) << error;
}

void SnapshotWriter::reportLocked(const Job& job)
{
    // Posted under the lock, so the reports arrive in the queue's order. The
    // destructor waits for the workers, so `this` outlives every task; a
    // report still queued when the writer goes is dropped with it.
    const QString path = job.writtenPath;
    if (job.droppedForMemory) {
        const int pending = job.pendingWhenDropped;
        qWarning().noquote() << droppedText(pending) << path;
        QMetaObject::invokeMethod(
            this, [this, path, pending] { emit dropped(path, pending); }, Qt::QueuedConnection);
        return;
    }
    held -= job.heldBytes;
    --writing;
    roomMade.notify_all();
    const QString error = job.error;
    if (!error.isEmpty())
        FileWriting::logFailure(QStringLiteral("snapshot"), path, error);
    // One posted call for both, so a thumbnail always comes with its own report.
    const QImage thumbnail = error.isEmpty() ? job.thumbnail : QImage();
    QMetaObject::invokeMethod(
        this,
        [this, path, error, thumbnail] {
            if (error.isEmpty())
                emit thumbnailReady(path, thumbnail);
            emit written(path, error.isEmpty(), error);
        },
        Qt::QueuedConnection);
}

QImage SnapshotWriter::takeSpare(QImage::Format format)
{
    const std::lock_guard<std::mutex> locked(lock);
    const auto match = std::find_if(spares.begin(), spares.end(),
                                    [format](const QImage& spare) { return spare.format() == format; });
    if (match == spares.end())
        return QImage();
    QImage spare = std::move(*match);
    spares.erase(match);
    return spare;
}

void SnapshotWriter::keepSpareLocked(QImage image)
{
    if (image.isNull())
        return;
    // Spares of another size are of no more use once the scene has changed.
    spares.erase(std::remove_if(spares.begin(), spares.end(),
                                [&image](const QImage& spare) { return spare.size() != image.size(); }),
                 spares.end());
    if (spares.size() < spareLimit)
        spares.push_back(std::move(image));
}

int SnapshotWriter::pendingCount() const
{
    const std::lock_guard<std::mutex> locked(lock);
    return writing;
}

qint64 SnapshotWriter::pendingBytes() const
{
    const std::lock_guard<std::mutex> locked(lock);
    return held;
}

qint64 SnapshotWriter::peakPendingBytes() const
{
    const std::lock_guard<std::mutex> locked(lock);
    return peakHeld;
}

int SnapshotWriter::droppedCount() const
{
    const std::lock_guard<std::mutex> locked(lock);
    return droppedTotal;
}

bool SnapshotWriter::waitForDone(int msecs)
{
    return workers.waitForDone(msecs);
}

QImage SnapshotWriter::thumbnailOf(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    const QImage::Format format = picture.format();
    if (format != QImage::Format_Grayscale8 && format != ImageConversion::screenFormat)
        return thumbnailOf(ImageConversion::converted(picture, ImageConversion::screenFormat));
    const QSize box(8 * thumbnailHeight, thumbnailHeight);
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return ImageConversion::converted(picture, ImageConversion::screenFormat);
    const QSize size = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Samples first, down to twice the thumbnail, so that the cost does not
    // grow with the picture; averaging those samples then smooths the jagged
    // edges and speckle that sampling alone would leave. Twice, not more:
    // every sampled row reads a whole row of the picture from memory, which
    // is most of the cost, and OpenCV averages 2 x 2 blocks fastest.
    const cv::Mat whole = ImageConversion::matOver(picture);
    const cv::Size sampledSize(std::min(whole.cols, 2 * size.width()), std::min(whole.rows, 2 * size.height()));
    cv::Mat sampled = whole;
    if (sampledSize != whole.size())
        cv::resize(whole, sampled, sampledSize, 0, 0, cv::INTER_NEAREST);
    cv::Mat small;
    cv::resize(sampled, small, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_AREA);
    const QImage view(small.data, small.cols, small.rows, int(small.step), format);
    return ImageConversion::converted(view, ImageConversion::screenFormat);
}

QString SnapshotWriter::statusText(const QString& path, bool ok, const QString& error)
{
    // The whole path: "./" says nothing to an operator who did not start the program.
    const QString where = QFileInfo(path).absoluteFilePath();
    if (ok)
        return tr("Saved image ") + where;
    return tr("Failed to save image %1: %2").arg(where, error);
}

QString SnapshotWriter::droppedText(int pending)
{
    return tr("Snapshot dropped: %1 pending snapshots are still being written").arg(pending);
}
