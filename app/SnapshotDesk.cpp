#include "SnapshotDesk.h"

#include "CameraPicture.h"
#include "InteractiveScene.h"
#include "LastSnapshotButton.h"
#include "LivePictures.h"
#include "Prompt.h"
#include "SettingKeys.h"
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
#include <QUrl>

#include <algorithm>

namespace {

// Cameras that stamp a frame on its arrival rather than at its trigger
// deliver one trigger's frames this far apart at most.
constexpr quint64 oneTriggerToleranceUs = 20000;
constexpr int snapModeOn = 2;

} // namespace

SnapshotDesk::SnapshotDesk(const Parts& parts, const Station& station, QObject* parent)
    : QObject(parent)
    , parts(parts)
    , station(station)
    , writer(new SnapshotWriter(this))
{
    newestTrigger.fill(0, LivePictures::maxSlots);
    gatheringDeadline.setSingleShot(true);
    connect(&gatheringDeadline, &QTimer::timeout, this, &SnapshotDesk::writeGathered);
    // Queued: the picture has its frame by the time the snapshot is written.
    connect(&parts.pictures, &LivePictures::frameTaken, this, &SnapshotDesk::takeFrame, Qt::QueuedConnection);
    writer->setPictureType(CameraPicture::Type);
    connect(writer, &SnapshotWriter::written, this, [this](const QString& path, bool ok, const QString& error) {
        // What the snapshot lacks stays beside what became of it.
        emit status(SnapshotWriter::statusText(path, ok, error)
                    + (missedNote.isEmpty() ? QString() : QStringLiteral("  ") + missedNote));
        missedNote.clear();
    });
    connect(writer, &SnapshotWriter::dropped, this,
            [this](const QString&, int pending) { emit status(SnapshotWriter::droppedText(pending)); });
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
    // A second snapshot asked for while one waits takes the same moment: one is written.
    if (waitingRecord)
        return;
    gathering.emplace(waiting, oneTriggerToleranceUs);
    for (int slot : waiting)
        if (newestTrigger[slot] > writtenMoment)
            gathering->add(slot, newestTrigger[slot]);
    waitingRecord = record;
    if (gathering->complete())
        return writeGathered();
    gatheringDeadline.start(TriggerGathering::waitMs(readSetting(parts.settings, Keys::timeoutMs)));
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

void SnapshotDesk::takeFrame(int slot, quint64 trigger)
{
    if (slot < 0 || slot >= newestTrigger.size())
        return;
    newestTrigger[slot] = trigger;
    if (!waitingRecord || trigger <= writtenMoment)
        return;
    gathering->add(slot, trigger);
    if (gathering->complete())
        writeGathered();
}

void SnapshotDesk::writeGathered()
{
    gatheringDeadline.stop();
    const SnapshotRecord record = *waitingRecord;
    waitingRecord.reset();
    writtenMoment = std::max(writtenMoment, gathering->moment());
    const QVector<int> missing = gathering->missing();
    if (missing.isEmpty())
        return saveImageByName(SnapshotNames::dateTimeName(record.time), record);
    QStringList names;
    for (int slot : missing)
        names << QString::number(slot + 1);
    const QString note = tr("The snapshot does not hold the trigger's frame of camera(s) %1: it shows their last frame.")
                             .arg(names.join(QStringLiteral(", ")));
    qWarning().noquote() << note;
    missedNote = note;
    emit status(note);
    saveImageByName(SnapshotNames::dateTimeName(record.time), record);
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
    if (!parts.pictures.picture(0)) {
        emit status(tr("No image"));
        return;
    }
    if (const auto target = snapshotTarget(name, record))
        writer->snapshot(parts.scene, *target, [this](bool rendering) { parts.pictures.showFullResolution(rendering); });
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
    if (const auto target = snapshotTarget(SnapshotNames::dateTimeName(record.time), record))
        writer->write(parts.pictures.fullResolution(*picture), *target);
}

void SnapshotDesk::openSnapshotFolder()
{
    const QString folder = QDir(readSetting(parts.settings, Keys::snapshotFolder)).absolutePath();
    if (!QFileInfo(folder).isDir())
        emit status(tr("The snapshot folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        emit status(tr("No file manager could open %1.").arg(QDir::toNativeSeparators(folder)));
}
