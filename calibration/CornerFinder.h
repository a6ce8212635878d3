#pragma once

#include "ChessboardGrid.h"
#include "CornerRecord.h"
#include "GridCounts.h"
#include "CornerProposal.h"
#include "IdentityBoard.h"
#include "LensEstimate.h"
#include "SeamMeasure.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

// What looking for the board in every camera's frame gave.
struct FoundCorners
{
    std::array<std::optional<ChessboardGrid>, 4> grids;
    std::array<std::optional<ProposedCorners>, 4> proposals;
    // Whether the grids place every corner on the board by its identity;
    // otherwise a plain chessboard's places count from each view's first corner.
    bool identity = false;
    // Why the identity board gave no corners although cameras showed it.
    QString problem;
    // What each camera's view told of its lens.
    std::array<LensEstimate, 4> lenses;

    // The lenses a run undoes: ideal where none was estimated.
    std::array<LensModel, 4> lensModels() const;
    // One line per camera below `cameraCount`: "Camera 2: lens 3.1 % at the
    // corners, corrected"; one for all on a plain chessboard.
    QStringList lensLines(int cameraCount) const;

    // The proposed corners as corner lists without marks, and their counts,
    // as a run takes them unchanged; slots without a proposal stay empty.
    CornerLists cornerLists(int cameraCount) const;
    GridCounts gridCounts(int cameraCount) const;

    // The slots below `cameraCount` that got no proposal.
    QList<int> missing(int cameraCount) const;

    // A stored count list ("5,3,5") with each proposed camera's count (across
    // or down) in its place; the slots between keep the list's last count.
    QString countList(const QString& stored, int cameraCount, bool across) const;
};

class CornerFinder
{
    Q_DECLARE_TR_FUNCTIONS(CornerFinder)

public:
    // The inner corners a board must show when the operator has not said.
    static QSize defaultBoard() { return QSize(5, 3); }

    // The frame as 8-bit grey in memory of its own; empty for a null frame.
    static cv::Mat greyOf(const QImage& frame);

    // Finds the board in the frames of the slots below `cameraCount`, all at
    // once, and proposes each camera's corners. `minimum`: the inner corners
    // the board must show at least, across and down.
    static FoundCorners find(const std::array<QImage, 4>& frames, int cameraCount, QSize minimum);
    // Looks for the identity board in every frame and chooses all cameras'
    // corners together; nothing when no camera shows it, no proposal and the
    // problem when the settings describe no board that can be found.
    static std::optional<FoundCorners> findIdentity(const std::array<QImage, 4>& frames, int cameraCount,
                                                    const IdentityBoard& board, int layoutMode);
    // The seams of a calibration measured on these frames by the identity of
    // the board's corners, however the corners were placed; all unchecked
    // when no camera shows the identity board.
    static QList<SeamFigure> measureSeams(const std::array<QImage, 4>& frames, const IdentityBoard& board,
                                          const std::array<SlotCalibration, 4>& calibrations, int layoutMode,
                                          int cameraCount, QSize frame);
    // What the status bar says of it: which cameras are left to be marked
    // by hand, and which showed no targets.
    static QString summary(const FoundCorners& found, int cameraCount);

    // The board alone, without proposals.
    static std::array<std::optional<ChessboardGrid>, 4> detectAll(const std::array<QImage, 4>& frames,
                                                                  int cameraCount, QSize minimum);
};
