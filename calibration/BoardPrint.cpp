#include "BoardPrint.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

constexpr double mmPerInch = 25.4;

// The smallest ISO A page that holds the board and its margins, else a page of its own.
QPageSize pageFor(const QSizeF& mm, bool& landscape)
{
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1, QPageSize::A0}) {
        const QSizeF page = QPageSize(id).size(QPageSize::Millimeter);
        if (mm.width() <= page.width() && mm.height() <= page.height()) {
            landscape = false;
            return QPageSize(id);
        }
        if (mm.width() <= page.height() && mm.height() <= page.width()) {
            landscape = true;
            return QPageSize(id);
        }
    }
    landscape = false;
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// The board's black areas as rectangles, one per run of equal rows, in units
// of the picture's pixels: drawn as shapes they print sharp at any size.
void paintBoard(QPainter& painter, const cv::Mat& picture, const QRectF& target)
{
    const double sx = target.width() / picture.cols, sy = target.height() / picture.rows;
    int y = 0;
    while (y < picture.rows) {
        int end = y + 1;
        while (end < picture.rows && cv::countNonZero(picture.row(end) != picture.row(y)) == 0)
            ++end;
        const std::uint8_t* row = picture.ptr<std::uint8_t>(y);
        for (int x = 0; x < picture.cols;) {
            if (row[x] > 127) {
                ++x;
                continue;
            }
            int stop = x;
            while (stop < picture.cols && row[stop] <= 127)
                ++stop;
            painter.fillRect(QRectF(target.left() + x * sx, target.top() + y * sy, (stop - x) * sx, (end - y) * sy),
                             Qt::black);
            x = stop;
        }
        y = end;
    }
}

QString writePdf(const IdentityBoard& board, const QString& fileName, const cv::Mat& picture)
{
    const QSizeF boardMm(board.squaresAcross * board.squareMm, board.squaresDown * board.squareMm);
    const QSizeF needed = boardMm + QSizeF(2 * BoardPrint::marginMm, 2 * BoardPrint::marginMm);
    bool landscape = false;
    const QPageSize page = pageFor(needed, landscape);
    QPdfWriter writer(fileName);
    writer.setPageSize(page);
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setResolution(1200);
    writer.setTitle(BoardPrint::caption(board));
    QPainter painter;
    if (!painter.begin(&writer))
        return BoardPrint::tr("Cannot write %1.").arg(fileName);
    const double unitsPerMm = writer.resolution() / mmPerInch;
    const QSizeF pageMm = writer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QPointF topLeft((pageMm.width() - boardMm.width()) / 2, (pageMm.height() - boardMm.height()) / 2);
    paintBoard(painter, picture,
               QRectF(topLeft * unitsPerMm, boardMm * unitsPerMm));
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    painter.drawText(QRectF(topLeft.x() * unitsPerMm, (topLeft.y() + boardMm.height() + 2) * unitsPerMm,
                            boardMm.width() * unitsPerMm, 8 * unitsPerMm),
                     Qt::AlignLeft | Qt::AlignTop, BoardPrint::caption(board));
    return painter.end() ? QString() : BoardPrint::tr("Cannot write %1.").arg(fileName);
}

QString writePng(const IdentityBoard& board, const QString& fileName, const cv::Mat& picture, int dpi,
                 int pixelsPerSquare)
{
    const int margin = int(std::lround(BoardPrint::marginMm / mmPerInch * dpi));
    QImage image(picture.cols + 2 * margin, picture.rows + 2 * margin, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < picture.rows; ++y)
        std::copy_n(picture.ptr<std::uint8_t>(y), picture.cols, image.scanLine(y + margin) + margin);
    const int dotsPerMetre = int(std::lround(dpi / mmPerInch * 1000));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QImage captioned = image.convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&captioned);
        QFont font = painter.font();
        font.setPixelSize(std::max(8, margin / 3));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(margin, margin + picture.rows, picture.cols, margin), Qt::AlignLeft | Qt::AlignVCenter,
                         BoardPrint::caption(board) + QStringLiteral(" (%1 px, %2 dpi)").arg(pixelsPerSquare).arg(dpi));
    }
    const QImage grey = captioned.convertToFormat(QImage::Format_Grayscale8);
    return grey.save(fileName, "PNG") ? QString() : BoardPrint::tr("Cannot write %1.").arg(fileName);
}

} // namespace

QString BoardPrint::caption(const IdentityBoard& board)
{
    return tr("Identity board %1 x %2 squares of %3 mm, markers %4 mm, %5")
        .arg(board.squaresAcross)
        .arg(board.squaresDown)
        .arg(board.squareMm)
        .arg(board.markerMm)
        .arg(board.dictionary);
}

QString BoardPrint::write(const IdentityBoard& board, const QString& fileName, int dpi)
{
    const QString problem = board.problem();
    if (!problem.isEmpty())
        return problem;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return writePdf(board, fileName, board.picture(200));
    if (suffix != QLatin1String("png"))
        return tr("The board is written as .png or .pdf, not as %1.").arg(fileName);
    if (dpi < 50 || dpi > 2400)
        return tr("The resolution must be 50 to 2400 dpi, not %1.").arg(dpi);
    const int pixelsPerSquare = int(std::lround(board.squareMm / mmPerInch * dpi));
    return writePng(board, fileName, board.picture(pixelsPerSquare), dpi, pixelsPerSquare);
}
