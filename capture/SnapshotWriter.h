#pragma once

#include "SnapshotTarget.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QGraphicsScene;

// Encodes snapshots on several worker threads, so the GUI thread pays only
// for the render, and puts their files in place and reports them in the
// order they were handed over. What the snapshots not yet on disk hold is
// bounded: one that would pass the bound is dropped and reported as such,
// never silently.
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

    // Writes `image` (in grey when the target says so).
    void write(const QImage& image, const SnapshotTarget& target);

    // Renders the scene (SnapshotRenderer::area) here, on the calling thread, and
    // writes it like write(). A scene that cannot be rendered is reported
    // as a failure. `aroundRender`, when given, is called with true just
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

    // "Saved image <path>" on success, else the failure and its reason.
    static QString statusText(const QString& path, bool ok, const QString& error);
    // What a dropped snapshot is reported as.
    static QString droppedText(int pending);

signals:
    void written(const QString& path, bool ok, const QString& error);
    // `pending`: the snapshots that were still being written when it came.
    void dropped(const QString& path, int pending);

private:
    struct Job;
    using JobPointer = std::shared_ptr<Job>;

    // The job that will write a picture of `bytes`; null when it would pass
    // the bound, after queueing the report of the drop.
    JobPointer admit(const SnapshotTarget& target, qint64 bytes);
    void finishWithoutFile(const JobPointer& job, const QString& error);
    void encode(const JobPointer& job);
    // With `locked` held: marks `job` done, and unless another thread is at
    // it, writes and reports every done job at the head of the queue.
    void finishLocked(const JobPointer& job, std::unique_lock<std::mutex>& locked);
    void reportLocked(const Job& job);

    QImage takeSpare(QImage::Format format);
    void keepSpareLocked(QImage image);

    const qint64 bound;
    // A standard mutex, which ThreadSanitizer sees into.
    mutable std::mutex lock;
    std::deque<JobPointer> queue;
    bool flushing = false;
    int writing = 0;
    qint64 held = 0;
    qint64 peakHeld = 0;
    int droppedTotal = 0;
    std::vector<QImage> spares;
    QImage greyBand; // GUI thread only
    QThreadPool workers;
};
