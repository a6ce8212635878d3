#include "RowEncoder.h"

#include "JpegRowEncoder.h"
#include "PngRowEncoder.h"

std::unique_ptr<RowEncoder> RowEncoder::create(const QByteArray& format, QSize size, bool grey, int quality,
                                               const QByteArray& comment)
{
    if (size.isEmpty())
        return nullptr;
    if (format == "jpg")
        return std::make_unique<JpegRowEncoder>(size, grey, quality, comment);
    if (format == "png")
        return std::make_unique<PngRowEncoder>(size, grey, quality, comment);
    return nullptr;
}

bool RowEncoder::write(const uchar* rows, qsizetype bytesPerLine, int count)
{
    if (!failure.isEmpty())
        return false;
    if (count > rowsLeft) {
        failure = tr("more rows than the image has");
        return false;
    }
    rowsLeft -= count;
    return writeRows(rows, bytesPerLine, count);
}

bool RowEncoder::finish()
{
    if (!failure.isEmpty())
        return false;
    if (rowsLeft != 0) {
        failure = tr("the image ended before its last row");
        return false;
    }
    return finishFile();
}
