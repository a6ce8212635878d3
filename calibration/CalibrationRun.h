#pragma once

#include "CameraCells.h"
#include "CornerRecord.h"
#include "GridCounts.h"
#include "SlotCalibration.h"

#include <QCoreApplication>

#include <array>

// One grid cell in rectified pixels, in single precision as the corners are.
struct CellSize
{
    float width = 0;
    float height = 0;
};

struct CalibrationOutcome
{
    // Empty when the run went through; otherwise what to tell the operator,
    // and nothing else of the outcome is filled.
    QString refusal;
    // The corner lists refreshed from their placed corners and put into corner order.
    CornerLists orderedCorners;
    // The size of one grid cell in the stitched picture.
    CellSize cell;
    // Matrix, corners and tables of every slot in use.
    std::array<SlotCalibration, 4> cameras;

    bool accepted() const { return refusal.isEmpty(); }
};

// The arithmetic of a calibration run: every camera's marked quadrilateral is
// mapped onto an upright rectangle at its own top-left corner, as many cells
// across and down as its counts say, all cells of the size measured on
// camera 0, so that the rectified pictures share one scale and can be joined.
class CalibrationRun
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationRun)

public:
    // The whole run for the cameras below `cameraCount`, with each placed
    // corner where `placesNow` says it lies now; `corners` is left alone, so a
    // refusal changes nothing. `squareCells`: the board's cells are known
    // to be square, so every cell is camera 0's cell width rounded to whole
    // pixels, across and down, and every rectangle starts at the whole pixel
    // nearest its corner: the stitched picture has one scale, and the
    // cut-outs, which are whole pixels, join exactly where the board lines meet.
    // `lenses`: how each camera's lens bends its frame; the corners are
    // straightened through it before the perspective is fitted, and the
    // tables undo both.
    static CalibrationOutcome compute(const CornerLists& corners, const GridCounts& counts, int cameraCount,
                                      const CameraCells& cells, const CornerPlaces& placesNow = {},
                                      bool squareCells = false, const std::array<LensModel, 4>& lenses = {});

    // Empty when every camera in use has counts of at least 1; otherwise a
    // message naming the first camera and count that is not.
    static QString countProblem(const GridCounts& counts, int cameraCount);

    // Why the corners of camera `slot` cannot be calibrated: they lie on a
    // line or on top of each other.
    static QString noAreaMessage(int slot);

    // Why no tables could be built for frames of this size.
    static QString tablesOutOfMemoryMessage(QSize frame);

    // The size of one grid cell from camera 0's ordered corners: the top
    // edge's width over the X count, the height from top-left to bottom-right
    // over the Y count, each computed in double and rounded to single precision.
    static CellSize cellSize(const QList<CornerRecord>& orderedCorners, int xCount, int yCount);

    // The rectangle (top-left, top-right, bottom-left, bottom-right) that a
    // camera's corners are moved onto, computed in single precision.
    static std::array<cv::Point2f, 4> destinationCorners(const cv::Point2f& topLeft, int xCount, int yCount,
                                                         const CellSize& cell);

    // The counts of the cameras in use as stored in the settings: "5,3,5".
    static QString joinCounts(const std::array<int, 4>& counts, int cameraCount);
};
