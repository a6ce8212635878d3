#include "SnapshotDesk.h"

#include "CameraPicture.h"
#include "InteractiveScene.h"
#include "LastSnapshotButton.h"
#include "LivePictures.h"
#include "Prompt.h"
#include "SettingKeys.h"
#include "SnapshotLog.h"
#include "SnapshotNames.h"
#include "SnapshotOptions.h"
#include "SnapshotRecords.h"
#include "SnapshotWriter.h"
#include "Station.h"
#include "korvid2.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int snapModeOn = 2;

} // namespace

SnapshotDesk::SnapshotDesk(const Parts& parts, const Station& station, QObject* parent)
    : QObject(parent)
    , parts(parts)
    , station(station)
    , writer(new SnapshotWriter(this))
{
    clock.start();
    forgetting.setSingleShot(true);
    connect(&forgetting, &QTimer::timeout, this,
            [this] { gathering.forgetTakenBefore(clock.elapsed() - reachBackMs(lastToleranceUs)); });
    // Queued: a frame reaches the snapshots after its picture took it, never while it is being shown.
    connect(&parts.pictures, &LivePictures::frameTaken, this, &SnapshotDesk::takeFrame, Qt::QueuedConnection);
    writer->setPictureType(CameraPicture::Type);
    // Reports come in the order the snapshots were handed over, dropped ones among them.
    connect(writer, &SnapshotWriter::written, this, [this](const QString& path, bool ok, const QString& error) {
        const QString note = notesInFlight.empty() ? QString() : notesInFlight.front();
        if (!notesInFlight.empty())
            notesInFlight.pop_front();
        // What the snapshot lacks stays beside what became of it.
        emit status(SnapshotWriter::statusText(path, ok, error)
                    + (note.isEmpty() ? QString() : QStringLiteral("  ") + note));
    });
    connect(writer, &SnapshotWriter::dropped, this, [this](const QString&, int pending) {
        if (!notesInFlight.empty())
            notesInFlight.pop_front();
        emit status(SnapshotWriter::droppedText(pending));
    });
    // The last snapshot at the status bar's right end, the window's own bar.
    if (auto* bar = parts.window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        new LastSnapshotButton(*writer, *bar);
}

void SnapshotDesk::saveImage(SnapshotTrigger trigger)
{
    parts.pictures.showNewest();
    if (!parts.saveCaptured())
        return;
    const SnapshotRecord record = recordOf(trigger);
    const QVector<int> waiting = trigger == SnapshotTrigger::Serial ? slotsInSnapMode() : QVector<int>();
    if (waiting.isEmpty())
        return saveImageByName(SnapshotNames::dateTimeName(record.time), record);
    waitForTrigger(record, waiting);
}

void SnapshotDesk::waitForTrigger(const SnapshotRecord& record, const QVector<int>& waiting)
{
    const quint64 tolerance = oneTriggerToleranceUs(waiting);
    lastToleranceUs = tolerance;
    const int id = nextWaitingId++;
    if (!gathering.ask(id, waiting, tolerance, clock.elapsed() - reachBackMs(tolerance)))
        return dropUnqueued(record);
    waitingRecords.emplace(id, record);
    const int waitMs = TriggerGathering::waitMs(readSetting(parts.settings, Keys::timeoutMs));
    QTimer::singleShot(waitMs, this, [this, id] {
        gathering.endWait(id);
        writeFinished();
    });
    writeFinished();
}

qint64 SnapshotDesk::reachBackMs(quint64 toleranceUs) const
{
    // The serial trigger asks for its snapshot its save delay after the
    // trigger, and a frame is taken in after its trigger: frames taken in
    // before that belong to a trigger of their own. The delay's timer may
    // fire a twentieth early when it is long (a coarse timer), and the
    // trigger may come a little before the command that tells of it.
    const qint64 delayMs = std::max(0, readSetting(parts.settings, Keys::saveDelayMs));
    return delayMs + delayMs / 20 + qint64(toleranceUs / 1000) + 1;
}

void SnapshotDesk::dropUnqueued(const SnapshotRecord& record)
{
    const QString reason = tr("Snapshot dropped: %1 snapshots are waiting for their trigger's frames")
                               .arg(TriggerGathering::longestQueue);
    qWarning().noquote() << reason;
    emit status(reason);
    const auto target = snapshotTarget(SnapshotNames::dateTimeName(record.time), record);
    if (!target)
        return;
    const QFileInfo file(target->path);
    const QString error =
        SnapshotLog::append(file.path(), {record, file.fileName(), SnapshotLog::Result::Dropped, reason, 0});
    if (!error.isEmpty())
        qWarning().noquote() << "snapshot log" << QDir(file.path()).filePath(SnapshotLog::fileName()) << error;
}

QVector<int> SnapshotDesk::slotsInSnapMode() const
{
    QVector<int> waiting;
    if (station.demo())
        return waiting;
    for (int slot = 0; slot < station.cameraCount && slot < LivePictures::maxSlots; ++slot) {
        int mode = 0;
        if (CameraGetSnapMode(station.assignment.device(slot), &mode) == KORVID2_OK && mode == snapModeOn)
            waiting << slot;
    }
    return waiting;
}

quint64 SnapshotDesk::oneTriggerToleranceUs(const QVector<int>& inUse) const
{
    // Both in microseconds, as the cameras' own trigger delay and exposure time.
    QVector<quint64> exposureEnds;
    for (int slot : inUse) {
        const int device = station.assignment.device(slot);
        int delay = 0;
        int exposure = 0;
        if (CameraGetDelay(device, &delay) != KORVID2_OK)
            delay = 0;
        if (CameraGetExposure(device, &exposure) != KORVID2_OK)
            exposure = 0;
        exposureEnds << quint64(std::max(0, delay)) + quint64(std::max(0, exposure));
    }
    return TriggerGathering::toleranceUs(exposureEnds);
}

void SnapshotDesk::takeFrame(int slot, quint64 trigger, const QImage& frame)
{
    gathering.add(slot, trigger, frame, clock.elapsed());
    forgetting.start(int(reachBackMs(lastToleranceUs)) + 1);
    writeFinished();
}

void SnapshotDesk::writeFinished()
{
    while (const auto finished = gathering.takeFinished())
        writeGathered(*finished);
}

void SnapshotDesk::writeGathered(const TriggerGathering::Finished& finished)
{
    const auto waiting = waitingRecords.find(finished.id);
    if (waiting == waitingRecords.end())
        return;
    const SnapshotRecord record = waiting->second;
    waitingRecords.erase(waiting);
    QString note;
    if (!finished.missing.isEmpty()) {
        QStringList names;
        for (int slot : finished.missing)
            names << QString::number(slot + 1);
        note = tr("The snapshot does not hold the trigger's frame of camera(s) %1: it shows their last frame.")
                   .arg(names.join(QStringLiteral(", ")));
        qWarning().noquote() << note;
        emit status(note);
    }
    if (!parts.pictures.hasPictures()) {
        emit status(tr("No image"));
        return;
    }
    const auto target = snapshotTarget(SnapshotNames::dateTimeName(record.time), record);
    if (!target)
        return;
    // The pictures may show a later trigger's frames by now: for the render
    // they show this trigger's, and their own again right after it.
    std::vector<std::pair<CameraPicture*, QImage>> shownNow;
    for (auto frame = finished.frames.cbegin(); frame != finished.frames.cend(); ++frame) {
        CameraPicture* picture = parts.pictures.picture(frame.key());
        if (!picture)
            continue;
        const QImage current = picture->source();
        if (current.cacheKey() == frame->cacheKey() || current.size() != frame->size()
            || current.format() != frame->format())
            continue;
        shownNow.emplace_back(picture, current);
        picture->setSource(*frame);
    }
    renderScene(*target, note);
    for (const auto& [picture, current] : shownNow)
        picture->setSource(current);
    emit gathered(finished.triggers);
}

void SnapshotDesk::renderScene(const SnapshotTarget& target, const QString& note)
{
    notesInFlight.push_back(note);
    writer->snapshot(parts.scene, target, [this](bool rendering) { parts.pictures.showFullResolution(rendering); });
}

void SnapshotDesk::saveScanned(const QString& barcode)
{
    parts.pictures.showNewest();
    if (!parts.saveCaptured())
        return;
    const SnapshotRecord record = recordOf(SnapshotTrigger::Barcode, barcode);
    saveImageByName(SnapshotNames::nameForBarcode(barcode, record.time), record);
}

void SnapshotDesk::saveImageByName(const QString& name, const SnapshotRecord& record)
{
    if (!parts.pictures.hasPictures()) {
        emit status(tr("No image"));
        return;
    }
    if (const auto target = snapshotTarget(name, record))
        renderScene(*target);
}

SnapshotRecord SnapshotDesk::recordOf(SnapshotTrigger trigger, const QString& barcode) const
{
    return SnapshotRecords::make(station, trigger, barcode, parts.pictures.isCalibrated(),
                                 parts.seams ? parts.seams() : QList<SeamFigure>());
}

std::optional<SnapshotTarget> SnapshotDesk::snapshotTarget(const QString& name, const SnapshotRecord& record)
{
    const SnapshotOptions options = SnapshotOptions::read(parts.settings);
    if (!options.hasUsableFolder()) {
        Prompt::information(&parts.window, tr("notice"), tr("Please select valid path!"));
        return std::nullopt;
    }
    SnapshotTarget target = options.targetFor(name);
    target.record = record;
    return target;
}

CameraPicture* SnapshotDesk::pictureForSaveSingle() const
{
    if (contextPicture)
        return contextPicture;
    const QList<QGraphicsItem*> selected = parts.scene.selectedItems();
    if (selected.isEmpty())
        return nullptr;
    return qgraphicsitem_cast<CameraPicture*>(selected.first());
}

void SnapshotDesk::saveSingle()
{
    CameraPicture* picture = pictureForSaveSingle();
    contextPicture = nullptr;
    if (!picture)
        return;
    const SnapshotRecord record = recordOf(SnapshotTrigger::SaveSingle);
    if (const auto target = snapshotTarget(SnapshotNames::dateTimeName(record.time), record)) {
        notesInFlight.push_back(QString());
        writer->write(parts.pictures.fullResolution(*picture), *target);
    }
}

void SnapshotDesk::openSnapshotFolder()
{
    const QString folder = QDir(readSetting(parts.settings, Keys::snapshotFolder)).absolutePath();
    if (!QFileInfo(folder).isDir())
        emit status(tr("The snapshot folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        emit status(tr("No file manager could open %1.").arg(QDir::toNativeSeparators(folder)));
}
