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
