#include "SnapshotDesk.h"

#include "CameraPicture.h"
#include "InteractiveScene.h"
#include "LivePictures.h"
#include "Prompt.h"
#include "SettingKeys.h"
#include "SnapshotNames.h"
#include "SnapshotOptions.h"
#include "SnapshotWriter.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

SnapshotDesk::SnapshotDesk(const Parts& parts, QObject* parent)
    : QObject(parent)
    , parts(parts)
    , writer(new SnapshotWriter(this))
{
    writer->setPictureType(CameraPicture::Type);
    connect(writer, &SnapshotWriter::written, this, [this](const QString& path, bool ok, const QString& error) {
        emit status(SnapshotWriter::statusText(path, ok, error));
    });
    connect(writer, &SnapshotWriter::dropped, this,
            [this](const QString&, int pending) { emit status(SnapshotWriter::droppedText(pending)); });
}

void SnapshotDesk::saveImage()
{
    parts.pictures.showNewest();
    if (!parts.saveCaptured())
        return;
    saveImageByName(SnapshotNames::dateTimeName(QDateTime::currentDateTime()));
}

void SnapshotDesk::saveScanned(const QString& barcode)
{
    parts.pictures.showNewest();
    if (parts.saveCaptured())
        saveImageByName(SnapshotNames::nameForBarcode(barcode, QDateTime::currentDateTime()));
}

void SnapshotDesk::saveImageByName(const QString& name)
{
    if (!parts.pictures.picture(0)) {
        emit status(tr("No image"));
        return;
    }
    writeSnapshot(name);
}

std::optional<SnapshotTarget> SnapshotDesk::snapshotTarget(const QString& name)
{
    const SnapshotOptions options = SnapshotOptions::read(parts.settings);
    if (!options.hasUsableFolder()) {
        Prompt::information(&parts.window, tr("notice"), tr("Please select valid path!"));
        return std::nullopt;
    }
    return options.targetFor(name);
}

void SnapshotDesk::writeSnapshot(const QString& name)
{
    if (const auto target = snapshotTarget(name))
        writer->snapshot(parts.scene, *target, [this](bool rendering) { parts.pictures.showFullResolution(rendering); });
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
    if (const auto target = snapshotTarget(SnapshotNames::dateTimeName(QDateTime::currentDateTime())))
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
