#pragma once

#include "CameraCells.h"
#include "CornerFinder.h"
#include "CornerRecord.h"
#include "SeamMeasure.h"
#include "MarkingLayout.h"
#include "SeamMeasure.h"

#include <QObject>

#include <opencv2/core.hpp>

#include <array>
#include <optional>

class BoardDialog;
class CalibrateDialog;
class InteractiveScene;
class LivePictures;
class LiveView;
class Magnifier;
class Mark;
class QAction;
class QMouseEvent;
class QSettings;
class QWidget;
class Stitching;
struct CalibrationOutcome;
struct Station;

// Corner marking and calibration: Tilt, Find Corners, Clear, Execute,
// Enable, Save Corner and Load Corner, the corners and overlays as they are
// placed, and the stored calibrations loaded at start.
class CalibrationDesk : public QObject
{
    Q_OBJECT

public:
    // What the desk works on; all of it outlives the desk.
    struct Parts
    {
        QWidget& window; // the boxes' parent
        QSettings& settings;
        InteractiveScene& scene;
        LivePictures& pictures;
        LiveView& view;
        Stitching& stitching;
        QAction& enableAction;
    };
    CalibrationDesk(const Parts& parts, const Station& station, QObject* parent = nullptr);

    // The stored calibrations of frames that the threads deliver at these
    // sizes, and the marks of the mark file.
    void loadStored(const std::array<cv::Size, 4>& delivered);

    void tilt();
    void findCorners();
    void clear();
    // How well the seams of the last calibration run joined, for the
    // snapshots' record.
    const QList<SeamFigure>& seams() const { return lastSeams; }
    void execute();
    void enable(bool checked);
    void saveCorners();
    void loadCorners();
    void placeBarcode();
    void placeDateTime();
    // A corner or overlay the operator has just placed.
    void markPlaced(double x, double y, int itemType, Mark* mark);

    void retranslate();

signals:
    void status(const QString& text);
    // How the last run's pictures join, to be shown until the next run.
    void seamsMeasured(const QList<SeamFigure>& seams);
    // The pictures moved; the view fits them again.
    void fitRequested();
    // The calibrated pictures are arranged as Rearrange does it.
    void rearrangeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What went wrong, if anything.
    QString restoreMarks();
    void forgetCornerMark(Mark* mark);
    bool confirmClear();
    void storeOverlayLines();
    void removeOverlayLines();
    CameraCells cornerCells() const;
    QPointF pointerInScene() const;
    void beginMarking();
    void cancelMarking();
    void finishMarking();
    void followPointer(const QMouseEvent& event);
    // The board's inner corners as stored; when none are, asked if `ask`.
    std::optional<QSize> boardCorners(bool ask);
    std::array<QImage, 4> currentFrames() const;
    void placeFoundCorners(const FoundCorners& proposal);
    void reportSeams(const QList<SeamFigure>& seams, const QStringList& lensLines, const QStringList& failures);

    Parts parts;
    const Station& station;
    CalibrateDialog* calibrateDialog = nullptr;
    BoardDialog* boardDialog = nullptr;
    Magnifier* magnifier = nullptr;
    // Compared, never called: the view may be going while its events still arrive.
    const QObject* viewport = nullptr;
    CornerLists cornerSrc;
    MarkingLayout marking;
    // The last Find Corners, for the counts it offers the grid-count dialog
    // and whether the corners came from the board's identity.
    std::optional<FoundCorners> found;
    // The lens each camera's calibration undoes: as stored at the start, then
    // as the last run took it; a run on corners not found keeps them.
    std::array<LensModel, 4> lenses;
    // The last calibration's seams; none since the start until one is run.
    QList<SeamFigure> lastSeams;
};
