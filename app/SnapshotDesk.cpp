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

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QUrl>

SnapshotDesk::SnapshotDesk(const Parts& parts, const Station& station, QObject* parent)
    : QObject(parent)
    , parts(parts)
    , station(station)
    , writer(new SnapshotWriter(this))
{
    writer->setPictureType(CameraPicture::Type);
    connect(writer, &SnapshotWriter::written, this, [this](const QString& path, bool ok, const QString& error) {
        emit status(SnapshotWriter::statusText(path, ok, error));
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
