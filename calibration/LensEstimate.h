#pragma once

#include "ChessboardGrid.h"
#include "LensModel.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

// What one camera's view of the identity board tells of its lens. The
// board's corners carry their places on the board, so every row and column
// of them must lie on a straight line through an ideal lens: one view is
// fitted as a plane seen through a perspective (any homography) and a
// radial bending about the frame's centre.
class LensEstimate
{
    Q_DECLARE_TR_FUNCTIONS(LensEstimate)

public:
    enum class Result { Corrected, Negligible, NotEstimated };

    Result result = Result::NotEstimated;
    // The lens the tables undo; ideal unless corrected.
    LensModel lens;
    // Why nothing was estimated, in the operator's words.
    QString reason;
    // How far the frame's corners are moved, per cent of their radius.
    double cornerPercent = 0;
    // How far the corners lie from the fitted board, root mean square, in pixels.
    double residual = 0;

    // Bending under this, anywhere in the frame, is left alone, as is a
    // bending that fits the corners no better than their scatter explains.
    static constexpr double negligiblePixels = 0.1;

    // From the corners of one camera's frame of size `frame`, each at its
    // grid place on the board.
    static LensEstimate fromBoard(const ChessboardGrid& grid, QSize frame);
    // A camera whose lens is not estimated, and why.
    static LensEstimate notEstimated(const QString& why);
    // Why a plain chessboard keeps the ideal lens.
    static QString plainBoardReason();

    // "Camera 2: lens 3.1 % at the corners, corrected", and the like.
    QString text(int slot) const;
};
