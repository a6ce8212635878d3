#pragma once

#include <QtGlobal>

// Colour rows turned to 8-bit grey with the weights and rounding of OpenCV's
// COLOR_BGRA2GRAY, to the same byte, on the calling thread alone. A pixel's
// bytes are blue, green, red and one unused (QImage::Format_RGB32 on a
// little-endian machine).
namespace GreyRows {

void fromColour(const uchar* colour, qsizetype colourBytesPerLine, uchar* grey, qsizetype greyBytesPerLine,
                int width, int rows);

} // namespace GreyRows
