#pragma once

#include "ChessboardGrid.h"
#include "SlotCalibration.h"

#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// How well two neighbouring pictures join: the largest misalignment, in
// pixels of the stitched picture, of the board's lines where they meet.
struct SeamFigure
{
    int first = 0;
    int second = 0;
    // Nothing when the board was not found on both sides of the seam.
    std::optional<double> pixels;
};

// Measures every seam of the stitched picture on the board's corners as
// each camera saw them, taken through its rectification and its place in
// the stitched picture: the lines crossing the seam must go on at the same
// height, and the lines along it must keep the board's spacing across it.
class SeamMeasure
{
    Q_DECLARE_TR_FUNCTIONS(SeamMeasure)

public:
    // Seams in slot order: in a row 0-1, 1-2, 2-3; in the grid 0-1, 2-3
    // (side by side), then 0-2, 1-3 (one above the other).
    static QList<SeamFigure> measure(const std::array<std::optional<ChessboardGrid>, 4>& grids,
                                     const std::array<SlotCalibration, 4>& calibrations, int layoutMode,
                                     int cameraCount, QSize frame);

    // "Seams: 0–1 0.4 px, 1–2 0.6 px"; a seam without a figure says so, and
    // a single camera has no seam.
    static QString text(const QList<SeamFigure>& seams);
};
