#pragma once

#include "SnapshotFileType.h"
#include "SnapshotTarget.h"

#include <QString>

#include <optional>

class QSettings;

// The snapshot options the settings hold: folder, file type and quality,
// and whether the cameras deliver grey pictures. They are read again for
// every snapshot, so a change in the settings dialog applies to the next one.
class SnapshotOptions
{
public:
    SnapshotOptions(QString folder, std::optional<SnapshotFileType> type, int quality, bool grey);

    static SnapshotOptions read(const QSettings& store);

    // False when the folder setting names no folder (null, empty or blank).
    bool hasUsableFolder() const;

    // Folder, "/", name and the type's extension. A type the settings do
    // not know gets no extension and no format, so its write fails.
    SnapshotTarget targetFor(const QString& name) const;

private:
    QString folderSetting;
    // None when the stored code names no type.
    std::optional<SnapshotFileType> type;
    int qualitySetting;
    bool grey;
};
