#include "SnapshotWriter.h"

#include "SnapshotRenderer.h"

#include <QGraphicsScene>
#include <QImageWriter>
#include <QMetaObject>
#include <QSaveFile>

#include <utility>

SnapshotWriter::SnapshotWriter(QObject* parent)
    : QObject(parent)
{
    // One worker thread keeps the snapshots in order.
    worker.setMaxThreadCount(1);
    worker.setExpiryTimeout(-1);
}

SnapshotWriter::~SnapshotWriter()
{
    worker.waitForDone();
}

void SnapshotWriter::write(const QImage& image, const SnapshotTarget& target)
{
    // The destructor waits for the worker, so `this` outlives every task; a
    // report still queued when the writer goes is dropped with it.
    worker.start([this, image, target]() mutable {
        const QString error = writeNow(image, target);
        keepSpare(std::move(image));
        QMetaObject::invokeMethod(
            this, [this, path = target.path, error] { emit written(path, error.isEmpty(), error); },
            Qt::QueuedConnection);
    });
}

void SnapshotWriter::snapshot(QGraphicsScene& scene, const SnapshotTarget& target)
{
    write(SnapshotRenderer::render(scene, takeSpare()), target);
}

QImage SnapshotWriter::takeSpare()
{
    QMutexLocker lock(&spareLock);
    return std::exchange(spare, QImage());
}

void SnapshotWriter::keepSpare(QImage image)
{
    // One spare is enough for snapshots taken one after another; more would
    // only hold memory.
    QMutexLocker lock(&spareLock);
    if (spare.isNull() && !image.isNull())
        spare = std::move(image);
}

bool SnapshotWriter::waitForDone(int msecs)
{
    return worker.waitForDone(msecs);
}

QString SnapshotWriter::statusText(const QString& path, bool ok, const QString& error)
{
    if (ok)
        return tr("Saved image ") + path;
    return tr("Failed to save image %1: %2").arg(path, error);
}

QString SnapshotWriter::writeNow(const QImage& image, const SnapshotTarget& target)
{
    if (target.format.isEmpty())
        return tr("unknown image type");
    if (image.isNull())
        return tr("nothing to save: the scene is empty or too large");
    QSaveFile file(target.path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, target.format);
    writer.setQuality(target.quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
