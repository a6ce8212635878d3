#pragma once

#include "SeamMeasure.h"
#include "SnapshotTarget.h"
#include "TriggerGathering.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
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
    // A snapshot of a trigger was handed to the writer: by slot, the trigger
    // each camera's frame in it answered; a camera that missed it is absent.
    void gathered(const QMap<int, quint64>& triggerBySlot);

private:
    // Where the settings put a snapshot named `name`; none, after telling
    // the operator, when the folder setting names no folder.
    std::optional<SnapshotTarget> snapshotTarget(const QString& name, const SnapshotRecord& record);
    // What the file and the folder's log say of a snapshot asked for now.
    SnapshotRecord recordOf(SnapshotTrigger trigger, const QString& barcode = QString()) const;
    CameraPicture* pictureForSaveSingle() const;
    // The slots whose cameras wait for a trigger (snap mode); none in demo mode.
    QVector<int> slotsInSnapMode() const;
    // How far apart the stamps of one trigger's frames from these slots' cameras may lie.
    quint64 oneTriggerToleranceUs(const QVector<int>& inUse) const;
    // How long before a serial request its trigger's frames may have been taken in.
    qint64 reachBackMs(quint64 toleranceUs) const;
    // Queues a snapshot for the next trigger of the cameras `waiting`.
    void waitForTrigger(const SnapshotRecord& record, const QVector<int>& waiting);
    // Tells the operator and the folder's log of a snapshot no queue had room for.
    void dropUnqueued(const SnapshotRecord& record);
    void takeFrame(int slot, quint64 trigger, const QImage& frame);
    // Writes, in order, the snapshots whose triggers' frames are in or whose wait is over.
    void writeFinished();
    void writeGathered(const TriggerGathering::Finished& finished);
    // Hands the scene to the writer; `note` goes with its status when it is written.
    void renderScene(const SnapshotTarget& target, const QString& note = QString());

    // Snapshots after a trigger in snap mode wait for the frames of their own
    // trigger from every camera waiting for it: one moment, not a mix.
    TriggerGathering gathering;
    std::map<int, SnapshotRecord> waitingRecords;
    int nextWaitingId = 0;
    // Frames are taken in and snapshots asked for on this clock.
    QElapsedTimer clock;
    // Frames of triggers no snapshot waits for are let go once no request
    // can reach back to them: each is a buffer lent by its camera's pool.
    QTimer forgetting;
    quint64 lastToleranceUs = TriggerGathering::toleranceUs({});
    // By snapshot handed to the writer, in order, what is said with its status.
    std::deque<QString> notesInFlight;

    Parts parts;
    const Station& station;
    SnapshotWriter* writer = nullptr;
    CameraPicture* contextPicture = nullptr;
};
