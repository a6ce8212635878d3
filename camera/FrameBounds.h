#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <climits>

// The frame sizes the program takes in. A size comes from outside (a camera,
// the settings store, an image file) and decides how much memory every frame
// and its remap tables take, so it is checked before anything is allocated.
class FrameBounds
{
    Q_DECLARE_TR_FUNCTIONS(FrameBounds)

public:
    // Neither side may be longer.
    static constexpr int largestSide = 65535;
    // A frame in its widest form, four bytes per pixel as it is painted, must
    // fit the 2 GiB that an image and the camera library's sizes can address.
    static constexpr qint64 largestArea = INT_MAX / 4;

    static bool accepts(int width, int height);
    static bool accepts(QSize size) { return accepts(size.width(), size.height()); }

    // Why frames of this size are not taken in, as one sentence; empty when they are.
    static QString refusal(int width, int height);
    static QString refusal(QSize size) { return refusal(size.width(), size.height()); }
};
