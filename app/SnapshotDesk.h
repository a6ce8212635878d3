#pragma once

#include "SeamMeasure.h"
#include "SnapshotTarget.h"
#include "TriggerGathering.h"

#include <QObject>
#include <QTimer>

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
    // The slots whose cameras wait for a trigger (snap mode); none in demo mode.
    QVector<int> slotsInSnapMode() const;
    void takeFrame(int slot, quint64 trigger);
    // Writes the snapshot waiting for its trigger's frames, with what came.
    void writeGathered();

    // A snapshot after a trigger in snap mode waits for the frames of one
    // trigger from every camera waiting for it: one moment, not a mix.
    std::optional<TriggerGathering> gathering;
    std::optional<SnapshotRecord> waitingRecord;
    QTimer gatheringDeadline;
    // By slot, the trigger of its newest frame; a snapshot may be asked for after they came.
    QVector<quint64> newestTrigger;
    // The newest trigger a snapshot was written of: its frames do not make another.
    quint64 writtenMoment = 0;
    // Said with the written snapshot's status, of the cameras it lacks the trigger's frame of.
    QString missedNote;

    Parts parts;
    const Station& station;
    SnapshotWriter* writer = nullptr;
    CameraPicture* contextPicture = nullptr;
};
