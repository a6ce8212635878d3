#include "CornerFinder.h"

#include "ChessboardDetector.h"
#include "IdentityProposal.h"
#include "ImageConversion.h"

#include <opencv2/core/utility.hpp>

#include <QStringList>

#include <algorithm>

QList<int> FoundCorners::missing(int cameraCount) const
{
    QList<int> without;
    for (int slot = 0; slot < std::min(cameraCount, int(proposals.size())); ++slot) {
        if (!proposals[slot])
            without << slot;
    }
    return without;
}

CornerLists FoundCorners::cornerLists(int cameraCount) const
{
    CornerLists corners;
    for (int slot = 0; slot < std::min(cameraCount, int(proposals.size())); ++slot) {
        if (proposals[slot]) {
            for (const QPointF& corner : proposals[slot]->corners)
                corners[slot].append(CornerRecord{corner, noCorner});
        }
    }
    return corners;
}

GridCounts FoundCorners::gridCounts(int cameraCount) const
{
    GridCounts counts;
    for (int slot = 0; slot < std::min(cameraCount, int(proposals.size())); ++slot) {
        if (proposals[slot]) {
            counts.x[slot] = proposals[slot]->xCount;
            counts.y[slot] = proposals[slot]->yCount;
        }
    }
    return counts;
}

std::array<LensModel, 4> FoundCorners::lensModels() const
{
    std::array<LensModel, 4> models;
    for (std::size_t slot = 0; slot < lenses.size(); ++slot)
        models[slot] = lenses[slot].lens;
    return models;
}

QStringList FoundCorners::lensLines(int cameraCount) const
{
    if (!identity)
        return {CornerFinder::tr("Lenses not estimated (%1): ideal lenses kept.").arg(LensEstimate::plainBoardReason())};
    QStringList lines;
    for (int slot = 0; slot < std::min(cameraCount, int(lenses.size())); ++slot)
        lines << lenses[slot].text(slot);
    return lines;
}

QString FoundCorners::countList(const QString& stored, int cameraCount, bool across) const
{
    QStringList parts = stored.split(QLatin1Char(','));
    for (int slot = 0; slot < std::min(cameraCount, int(proposals.size())); ++slot) {
        if (!proposals[slot])
            continue;
        while (parts.size() <= slot)
            parts.append(parts.last());
        parts[slot] = QString::number(across ? proposals[slot]->xCount : proposals[slot]->yCount);
    }
    return parts.join(QLatin1Char(','));
}

QString CornerFinder::summary(const FoundCorners& found, int cameraCount)
{
    if (!found.problem.isEmpty())
        return found.problem;
    QStringList sentences;
    for (const int slot : found.missing(cameraCount))
        sentences << tr("No chessboard found on camera %1: mark its corners by hand.").arg(slot);
    if (found.identity)
        return sentences.isEmpty() ? tr("Corners found on every camera by the board's identity: Execute.")
                                   : sentences.join(QLatin1Char(' '));
    if (sentences.isEmpty())
        sentences << tr("Corners found on every camera: move any that are off, then Execute.");
    sentences << tr("A plain chessboard's corners carry no identity, so the seams will stay unchecked: check "
                    "them by eye, or print the identity board.");
    return sentences.join(QLatin1Char(' '));
}

cv::Mat CornerFinder::greyOf(const QImage& frame)
{
    const QImage grey = frame.format() == QImage::Format_Grayscale8
                            ? frame
                            : ImageConversion::converted(frame, QImage::Format_Grayscale8);
    if (grey.isNull())
        return cv::Mat();
    const cv::Mat over(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       std::size_t(grey.bytesPerLine()));
    return over.clone();
}

std::array<std::optional<ChessboardGrid>, 4> CornerFinder::detectAll(const std::array<QImage, 4>& frames,
                                                                     int cameraCount, QSize minimum)
{
    std::array<std::optional<ChessboardGrid>, 4> grids;
    const int count = std::clamp(cameraCount, 0, int(frames.size()));
    const cv::Size least(minimum.width(), minimum.height());
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& range) {
        for (int slot = range.start; slot < range.end; ++slot)
            grids[slot] = ChessboardDetector::detect(greyOf(frames[slot]), least);
    });
    return grids;
}

FoundCorners CornerFinder::find(const std::array<QImage, 4>& frames, int cameraCount, QSize minimum)
{
    FoundCorners found;
    found.grids = detectAll(frames, cameraCount, minimum);
    found.lenses.fill(LensEstimate::notEstimated(LensEstimate::plainBoardReason()));
    for (int slot = 0; slot < std::min(cameraCount, int(frames.size())); ++slot) {
        if (found.grids[slot])
            found.proposals[slot] = CornerProposal::propose(*found.grids[slot], frames[slot].size());
    }
    return found;
}

std::optional<FoundCorners> CornerFinder::findIdentity(const std::array<QImage, 4>& frames, int cameraCount,
                                                       const IdentityBoard& board, int layoutMode)
{
    FoundCorners found;
    found.identity = true;
    // A board the settings describe wrongly is said rather than looked for.
    found.problem = board.problem();
    if (!found.problem.isEmpty())
        return found;
    const int count = std::clamp(cameraCount, 0, int(frames.size()));
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range& range) {
        for (int slot = range.start; slot < range.end; ++slot) {
            found.grids[slot] = board.find(greyOf(frames[slot]));
            found.lenses[slot] = found.grids[slot]
                                     ? LensEstimate::fromBoard(*found.grids[slot], frames[slot].size())
                                     : LensEstimate::notEstimated(tr("the camera shows no identity board"));
        }
    });
    if (std::none_of(found.grids.begin(), found.grids.begin() + count, [](const auto& grid) { return grid.has_value(); }))
        return std::nullopt;
    std::array<QSize, 4> sizes;
    for (int slot = 0; slot < count; ++slot)
        sizes[slot] = frames[slot].size();
    IdentityProposal proposal = IdentityProposer::propose(found.grids, sizes, layoutMode, count, found.lensModels());
    found.proposals = proposal.proposals;
    found.problem = proposal.problem;
    return found;
}

QList<SeamFigure> CornerFinder::measureSeams(const std::array<QImage, 4>& frames, const IdentityBoard& board,
                                             const std::array<SlotCalibration, 4>& calibrations, int layoutMode,
                                             int cameraCount, QSize frame)
{
    const std::optional<FoundCorners> found = findIdentity(frames, cameraCount, board, layoutMode);
    if (!found)
        return SeamMeasure::unmeasured(layoutMode, cameraCount, SeamMeasure::noIdentityReason());
    return SeamMeasure::measure(found->grids, true, calibrations, layoutMode, cameraCount, frame);
}
