#include "ClippingHighlight.h"

void ClippingHighlight::paint(QImage& screen)
{
    if (screen.format() != QImage::Format_RGB32)
        return;
    const int width = screen.width();
    for (int y = 0; y < screen.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(screen.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = marked(row[x]);
    }
}
