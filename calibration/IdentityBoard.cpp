#include "IdentityBoard.h"

#include "SettingKeys.h"

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/imgproc.hpp>

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// How many markers each predefined dictionary holds, by its number.
int dictionarySize(int number)
{
    if (number == cv::aruco::DICT_ARUCO_ORIGINAL)
        return 1024;
    static const int sizes[] = {50, 100, 250, 1000};
    return number >= 0 && number < 16 ? sizes[number % 4] : 0;
}

cv::Ptr<cv::aruco::CharucoBoard> charucoOf(const IdentityBoard& board)
{
    return cv::aruco::CharucoBoard::create(board.squaresAcross, board.squaresDown, float(board.squareMm),
                                           float(board.markerMm),
                                           cv::aruco::getPredefinedDictionary(
                                               IdentityBoard::dictionaryNumber(board.dictionary)));
}

// Markers are looked for at most this wide: smaller frames find them as
// well, and far sooner; the corners are then placed on the full frame.
constexpr int markerSearchWidth = 1280;

} // namespace

IdentityBoard IdentityBoard::fromSettings(const QSettings& settings)
{
    IdentityBoard board;
    board.squaresAcross = readSetting(settings, Keys::boardSquaresAcross);
    board.squaresDown = readSetting(settings, Keys::boardSquaresDown);
    board.squareMm = readSetting(settings, Keys::boardSquareMm);
    board.markerMm = readSetting(settings, Keys::boardMarkerMm);
    board.dictionary = readSetting(settings, Keys::boardDictionary);
    return board;
}

int IdentityBoard::dictionaryNumber(const QString& name)
{
    if (name == QLatin1String("DICT_ARUCO_ORIGINAL"))
        return cv::aruco::DICT_ARUCO_ORIGINAL;
    static const int counts[] = {50, 100, 250, 1000};
    for (int bits = 4; bits <= 7; ++bits) {
        for (int k = 0; k < 4; ++k) {
            if (name == QStringLiteral("DICT_%1X%1_%2").arg(bits).arg(counts[k]))
                return (bits - 4) * 4 + k;
        }
    }
    return -1;
}

QString IdentityBoard::problem() const
{
    if (squaresAcross < 3 || squaresDown < 3 || squaresAcross > 200 || squaresDown > 200)
        return tr("The identity board must have 3 to 200 squares across and down, not %1 x %2.")
            .arg(squaresAcross)
            .arg(squaresDown);
    if (!(std::isfinite(squareMm) && squareMm > 0 && std::isfinite(markerMm) && markerMm > 0 && markerMm < squareMm))
        return tr("The identity board's markers (%1 mm) must be smaller than its squares (%2 mm).")
            .arg(markerMm)
            .arg(squareMm);
    const int number = dictionaryNumber(dictionary);
    if (number < 0)
        return tr("The identity board's marker dictionary %1 is unknown.").arg(dictionary);
    if (squaresAcross * squaresDown / 2 > dictionarySize(number))
        return tr("The marker dictionary %1 holds too few markers for %2 x %3 squares.")
            .arg(dictionary)
            .arg(squaresAcross)
            .arg(squaresDown);
    return QString();
}

cv::Mat IdentityBoard::picture(int pixelsPerSquare) const
{
    cv::Mat drawn;
    if (!problem().isEmpty() || pixelsPerSquare < 1)
        return drawn;
    charucoOf(*this)->draw(cv::Size(squaresAcross * pixelsPerSquare, squaresDown * pixelsPerSquare), drawn, 0, 1);
    return drawn;
}

std::optional<ChessboardGrid> IdentityBoard::find(const cv::Mat& grey) const
{
    if (grey.empty() || !problem().isEmpty())
        return std::nullopt;
    const cv::Ptr<cv::aruco::CharucoBoard> board = charucoOf(*this);
    const double shrink = grey.cols > markerSearchWidth ? double(markerSearchWidth) / grey.cols : 1.0;
    cv::Mat small = grey;
    if (shrink < 1)
        cv::resize(grey, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    std::vector<std::vector<cv::Point2f>> markers, rejected;
    std::vector<int> ids;
    const cv::Ptr<cv::aruco::DetectorParameters> parameters = cv::aruco::DetectorParameters::create();
    cv::aruco::detectMarkers(small, board->dictionary, markers, ids, parameters, rejected);
    cv::aruco::refineDetectedMarkers(small, board, markers, ids, rejected);
    if (ids.empty())
        return std::nullopt;
    for (auto& marker : markers) {
        for (cv::Point2f& corner : marker)
            corner = (corner + cv::Point2f(0.5f, 0.5f)) / float(shrink) - cv::Point2f(0.5f, 0.5f);
    }
    std::vector<cv::Point2f> corners;
    std::vector<int> cornerIds;
    cv::aruco::interpolateCornersCharuco(markers, ids, grey, board, corners, cornerIds);
    if (corners.empty())
        return std::nullopt;
    // Placed again on the frame itself with a window that suits the squares'
    // size in it, as the marker module's own refinement keeps to a few pixels.
    const double side = std::sqrt(double(grey.total()) / std::max<std::size_t>(corners.size(), 1)) / 2;
    const int window = std::clamp(int(side / 8), 3, 12);
    cv::cornerSubPix(grey, corners, cv::Size(window, window), cv::Size(-1, -1),
                     cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 40, 0.01));
    ChessboardGrid grid(squaresAcross + 1, squaresDown + 1);
    const int across = squaresAcross - 1;
    for (std::size_t i = 0; i < corners.size(); ++i)
        grid.set(cornerIds[i] % across + 1, cornerIds[i] / across + 1, cv::Point2d(corners[i]));
    return grid;
}
