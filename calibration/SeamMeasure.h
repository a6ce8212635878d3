#pragma once

#include "ChessboardGrid.h"
#include "SlotCalibration.h"

#include <QCoreApplication>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// How well two neighbouring pictures join: the mean distance, in pixels of
// the stitched picture, between where the two show the same board corners.
struct SeamFigure
{
    int first = 0;
    int second = 0;
    // Nothing when the seam could not be checked; `unchecked` says why.
    std::optional<double> pixels;
    QString unchecked;

    // A seam further off than this is poor.
    static constexpr double poorAbove = 1.0;
    bool good() const { return pixels && *pixels <= poorAbove; }
};

// Measures every seam of the stitched picture on the board corners that both
// neighbours saw: each is taken through its camera's rectification to its
// place in the stitched picture, so a seam a whole square off reads as about
// a square. Only a board whose corners carry identity tells which corner a
// camera saw; a plain chessboard's seams stay unchecked.
class SeamMeasure
{
    Q_DECLARE_TR_FUNCTIONS(SeamMeasure)

public:
    // Seams in slot order: in a row 0-1, 1-2, 2-3; in the grid 0-1, 2-3
    // (side by side), then 0-2, 1-3 (one above the other). `grids`: each
    // camera's corners at their places on the board; `identity` false when
    // the places were only counted from where the camera's view began.
    static QList<SeamFigure> measure(const std::array<std::optional<ChessboardGrid>, 4>& grids, bool identity,
                                     const std::array<SlotCalibration, 4>& calibrations, int layoutMode,
                                     int cameraCount, QSize frame);

    // The seams with no camera that showed the board, all unchecked.
    static QList<SeamFigure> unmeasured(int layoutMode, int cameraCount, const QString& why);

    // "Seams: 0–1 0.4 px, 1–2 1.6 px (poor), 2–3 unchecked (…)"; a single camera has no seam.
    static QString text(const QList<SeamFigure>& seams);

    // Every seam that is unchecked or poor, one sentence each; empty when all are good.
    static QStringList doubts(const QList<SeamFigure>& seams);

    static QString noIdentityReason();
};
