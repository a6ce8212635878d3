#include "SnapshotOptions.h"

#include "SettingKeys.h"
#include "SnapshotNames.h"

#include <utility>

SnapshotOptions::SnapshotOptions(QString folder, std::optional<SnapshotFileType> fileType, int quality,
                                 bool greyPictures)
    : folderSetting(std::move(folder))
    , type(fileType)
    , qualitySetting(quality)
    , grey(greyPictures)
{
}

SnapshotOptions SnapshotOptions::read(const QSettings& store)
{
    return SnapshotOptions(readSetting(store, Keys::snapshotFolder),
                           snapshotFileTypeFromCode(readSetting(store, Keys::snapshotType)),
                           readSetting(store, Keys::snapshotQuality), readSetting(store, Keys::colour) == 0);
}

bool SnapshotOptions::hasUsableFolder() const { return SnapshotNames::isUsableFolder(folderSetting); }

SnapshotTarget SnapshotOptions::targetFor(const QString& name) const
{
    SnapshotTarget target;
    target.path = folderSetting + QLatin1Char('/') + name;
    if (type) {
        target.path += SnapshotNames::extensionFor(*type);
        target.format = SnapshotNames::formatFor(*type);
    }
    target.quality = qualitySetting;
    target.grey = grey;
    return target;
}
