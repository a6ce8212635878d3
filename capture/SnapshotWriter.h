#pragma once

#include "SnapshotTarget.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class BandFeed;
class RowEncoder;
class QGraphicsScene;

// Encodes snapshots on several worker threads, so the GUI thread pays only
// for the render: a JPEG or PNG snapshot is encoded band by band while the
// render goes on. Files are put in place and reported in the order they were
// handed over, each under a name of its own (a file is never replaced), and
// every snapshot, written, failed or dropped, gets its line in the folder's
// log. What the snapshots not yet on disk hold is bounded: one that would
// pass the bound waits a while for the encoders to make room, and is dropped
// and reported as such, never silently, when they do not.
class SnapshotWriter : public QObject
{
    Q_OBJECT

public:
    // `memoryBound` in bytes, for the pictures and encoded files not yet
    // written. One snapshot is always taken when none is pending, whatever
    // its size.
    explicit SnapshotWriter(QObject* parent = nullptr, qint64 memoryBound = defaultMemoryBound());
    // Writes the snapshots still in flight; their results are not reported.
    ~SnapshotWriter() override;

    // The smaller of 1 GiB and a quarter of the physical memory.
    static qint64 defaultMemoryBound();

    // How long a snapshot that would pass the bound waits for room before it
    // is dropped, and one that finds every encoder busy waits for one before
    // it is rendered anyway: a burst of triggers renders faster than the
    // encoders finish, and a short wait keeps all of it in less memory,
    // where a flood of triggers still cannot stall the window for long.
    void setRoomWait(std::chrono::milliseconds wait) { roomWait = wait; }
    static constexpr std::chrono::milliseconds defaultRoomWait{500};

    // Items of this type are the camera pictures (QGraphicsPixmapItem's
    // until told otherwise): a scene that shows nothing else is grey when
    // the target is.
    void setPictureType(int type) { pictureType = type; }

    // Writes `image` (in grey when the target says so).
    void write(const QImage& image, const SnapshotTarget& target);

    // Renders the scene (SnapshotRenderer::area) here, on the calling thread, and
    // writes it like write(), in grey only when the target is grey and the
    // scene shows nothing but pictures. A scene that cannot be rendered is
    // reported as a failure. `aroundRender`, when given, is called with true just
    // before the render and with false just after it, and not at all for a
    // snapshot that is dropped: what it prepares is spent only on one taken.
    void snapshot(QGraphicsScene& scene, const SnapshotTarget& target,
                  const std::function<void(bool)>& aroundRender = {});

    // Snapshots handed over and not reported yet (dropped ones aside).
    int pendingCount() const;
    // The memory those hold now, and the most they held at once.
    qint64 pendingBytes() const;
    qint64 peakPendingBytes() const;
    // Snapshots dropped since the writer was made.
    int droppedCount() const;

    // For tests and benchmarks: true when every handed snapshot was written.
    bool waitForDone(int msecs = -1);

    // Thumbnails fit in this height and eight times it across.
    static constexpr int thumbnailHeight = 32;
    // `picture` reduced to fit the thumbnail's box, in the screen's format;
    // a picture that fits already keeps its size. Costs the same for any
    // size of picture.
    static QImage thumbnailOf(const QImage& picture);

    // "Saved image <path>" on success, else the failure and its reason.
    static QString statusText(const QString& path, bool ok, const QString& error);
    // What a dropped snapshot is reported as.
    static QString droppedText(int pending);

signals:
    // Just before written() of a snapshot written: the thumbnail of the
    // picture in that file, made from memory.
    void thumbnailReady(const QString& path, const QImage& thumbnail);
    // `path`: where it went, with the suffix that kept its name unique.
    void written(const QString& path, bool ok, const QString& error);
    // `pending`: the snapshots that were still being written when it came.
    void dropped(const QString& path, int pending);

private:
    struct Job;
    using JobPointer = std::shared_ptr<Job>;

    // The job that will write a picture of `bytes`; null when it would pass
    // the bound after the wait for room, having queued the report of the drop.
    JobPointer admit(const SnapshotTarget& target, qint64 bytes);
    void finishWithoutFile(const JobPointer& job, const QString& error);
    void encode(const JobPointer& job);
    // Encodes the rows of the job's image as `feed` says they are drawn.
    void encodeBands(const JobPointer& job, const std::shared_ptr<BandFeed>& feed,
                     const std::shared_ptr<RowEncoder>& encoder);
    // With `locked` held: the encoded job's file and memory are settled.
    void encodedLocked(const JobPointer& job, QByteArray bytes, const QString& error);
    // With `locked` held: marks `job` done, and unless another thread is at
    // it, writes and reports every done job at the head of the queue.
    void finishLocked(const JobPointer& job, std::unique_lock<std::mutex>& locked);
    void reportLocked(const Job& job);
    // The job's file on disk (unless it failed before) and its log line.
    static void store(Job& job);

    QImage takeSpare(QImage::Format format);
    void keepSpareLocked(QImage image);

    const qint64 bound;
    // A standard mutex, which ThreadSanitizer sees into.
    mutable std::mutex lock;
    // Told whenever the snapshots pending hold less or one is encoded.
    std::condition_variable roomMade;
    std::chrono::milliseconds roomWait = defaultRoomWait;
    std::deque<JobPointer> queue;
    bool flushing = false;
    int writing = 0;
    int encoding = 0; // admitted and not encoded yet
    qint64 held = 0;
    qint64 peakHeld = 0;
    int droppedTotal = 0;
    std::vector<QImage> spares;
    QImage greyBand; // GUI thread only
    int pictureType;
    QThreadPool workers;
};
