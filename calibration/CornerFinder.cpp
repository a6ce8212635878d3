#include "CornerFinder.h"

#include "ChessboardDetector.h"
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
    QStringList sentences;
    for (int slot = 0; slot < std::min(cameraCount, int(found.proposals.size())); ++slot) {
        if (!found.proposals[slot])
            sentences << tr("No chessboard found on camera %1: mark its corners by hand.").arg(slot);
        else if (!found.proposals[slot]->onTargets)
            sentences << tr("Camera %1 shows no targets: its corners are the largest rectangle it sees; "
                            "check them against its neighbours.")
                             .arg(slot);
    }
    if (sentences.isEmpty())
        return tr("Corners found on every camera: move any that are off, then Execute.");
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
    for (int slot = 0; slot < std::min(cameraCount, int(frames.size())); ++slot) {
        if (found.grids[slot])
            found.proposals[slot] = CornerProposal::propose(*found.grids[slot], frames[slot].size());
    }
    return found;
}
