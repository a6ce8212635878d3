#include "FrameBounds.h"

bool FrameBounds::accepts(int width, int height)
{
    return width >= 1 && height >= 1 && width <= largestSide && height <= largestSide
           && qint64(width) * height <= largestArea;
}

QString FrameBounds::refusal(int width, int height)
{
    if (accepts(width, height))
        return QString();
    return tr("Frames of %1 x %2 pixels are not supported (at most %3 pixels a side and %4 pixels in all).")
        .arg(width)
        .arg(height)
        .arg(largestSide)
        .arg(largestArea);
}
