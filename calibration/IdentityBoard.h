#pragma once

#include "ChessboardGrid.h"

#include <QCoreApplication>
#include <QString>

#include <opencv2/core.hpp>

#include <optional>

class QSettings;

// The printed board whose corners carry identity: a chessboard whose white
// squares hold coded markers, so that every corner a camera sees names its
// place on the board. The board Find Corners looks for is the one printed.
class IdentityBoard
{
    Q_DECLARE_TR_FUNCTIONS(IdentityBoard)

public:
    int squaresAcross = 0;
    int squaresDown = 0;
    double squareMm = 0;
    double markerMm = 0;
    QString dictionary;

    // As the settings describe it, the printed default when they do not.
    static IdentityBoard fromSettings(const QSettings& settings);

    // Empty when the board can be drawn and found; otherwise why not.
    QString problem() const;

    // The board alone, black on white, `pixelsPerSquare` pixels to a square.
    cv::Mat picture(int pixelsPerSquare) const;

    // The board's corners in one grey frame, each at its place on the board:
    // grid column c and row r is the corner between squares c - 1 and c
    // across, r - 1 and r down (the board's outer lines carry no corner).
    // Nothing when no marker was seen.
    std::optional<ChessboardGrid> find(const cv::Mat& grey) const;

    // OpenCV's number of a predefined dictionary name ("DICT_5X5_250"); -1 if unknown.
    static int dictionaryNumber(const QString& name);
};
