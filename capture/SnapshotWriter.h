#pragma once

#include "SnapshotTarget.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>

class QGraphicsScene;

// Encodes and writes snapshots on a worker thread, one after another in the
// order they were handed over, so the GUI thread pays only for the render.
// Each snapshot owns its image; the result of every write is reported.
class SnapshotWriter : public QObject
{
    Q_OBJECT

public:
    explicit SnapshotWriter(QObject* parent = nullptr);
    // Finishes the snapshots still in flight; their results are not reported.
    ~SnapshotWriter() override;

    void write(const QImage& image, const SnapshotTarget& target);

    // Renders the whole scene rectangle here, on the calling thread, and
    // writes it like write(). A scene that cannot be rendered is reported
    // as a failure.
    void snapshot(QGraphicsScene& scene, const SnapshotTarget& target);

    // For tests and benchmarks: true when every handed snapshot was written.
    bool waitForDone(int msecs = -1);

    // "Saved image <path>" on success, else the failure and its reason.
    static QString statusText(const QString& path, bool ok, const QString& error);

    // Encodes and writes on the calling thread; an empty string on success,
    // else the reason. The existing file is kept when writing fails.
    static QString writeNow(const QImage& image, const SnapshotTarget& target);

signals:
    void written(const QString& path, bool ok, const QString& error);

private:
    // An image whose write has finished, painted over by the next snapshot.
    QImage takeSpare();
    void keepSpare(QImage image);

    QMutex spareLock;
    QImage spare;
    QThreadPool worker;
};
