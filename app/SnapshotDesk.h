#pragma once

#include "SeamMeasure.h"
#include "SnapshotTarget.h"

#include <QObject>

#include <functional>
#include <optional>

class CameraPicture;
class InteractiveScene;
class LivePictures;
class QSettings;
class QWidget;
class SnapshotWriter;
struct Station;

// Snapshots: Save (of the whole scene, also by name and by scanned barcode),
// Save Single of one picture, and what the writer reports back.
class SnapshotDesk : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        QWidget& window; // the boxes' parent
        QSettings& settings;
        InteractiveScene& scene;
        LivePictures& pictures;
        // Whether a trigger takes a snapshot at all, as the settings dialog has it.
        std::function<bool()> saveCaptured;
        // The last calibration's seams, for the snapshots' record.
        std::function<QList<SeamFigure>()> seams;
    };

    SnapshotDesk(const Parts& parts, const Station& station, QObject* parent = nullptr);

    void saveImage(SnapshotTrigger trigger);
    void saveScanned(const QString& barcode);
    void saveImageByName(const QString& name, const SnapshotRecord& record);
    // Under `name`, as if from the tool bar.
    void saveImageByName(const QString& name) { saveImageByName(name, recordOf(SnapshotTrigger::Toolbar)); }
    // Save Single of the picture under the context menu or, without one, the selected picture.
    void saveSingle();
    // The picture a context menu was opened over; null when the menu closed otherwise.
    void setContextPicture(CameraPicture* picture) { contextPicture = picture; }
    // Shows the snapshot folder in the desktop's file manager.
    void openSnapshotFolder();

signals:
    void status(const QString& text);

private:
    // Where the settings put a snapshot named `name`; none, after telling
    // the operator, when the folder setting names no folder.
    std::optional<SnapshotTarget> snapshotTarget(const QString& name, const SnapshotRecord& record);
    // What the file and the folder's log say of a snapshot asked for now.
    SnapshotRecord recordOf(SnapshotTrigger trigger, const QString& barcode = QString()) const;
    CameraPicture* pictureForSaveSingle() const;

    Parts parts;
    const Station& station;
    SnapshotWriter* writer = nullptr;
    CameraPicture* contextPicture = nullptr;
};
