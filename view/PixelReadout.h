#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QString>

#include "SourceTable.h"

// One pixel of a camera's picture as the view shows it: where it is in the
// picture's full-resolution pixels (the rectified cut-out when calibrated)
// and the frame's value there.
struct PixelReading
{
    int slot = -1;
    QPoint pixel;
    bool colour = false;
    QRgb value = 0; // grey pictures: the grey in every channel

    bool isValid() const { return slot >= 0; }
};

class PixelReadout
{
    Q_DECLARE_TR_FUNCTIONS(PixelReadout)

public:
    // The pixel of the picture under `point` (in picture pixels) of `frame`
    // (Grayscale8 or RGB888) shown as it is; invalid outside it.
    static PixelReading direct(int slot, const QImage& frame, QPointF point);
    // The same for a picture rectified through `sources` (the frame pixel
    // each table entry picks, of the frame's size) and cut to
    // `crop`: the frame pixel the display takes for it.
    static PixelReading rectified(int slot, const QImage& frame, QPointF point, const SourceTable& sources,
                                  const QRect& crop);

    // "200" or "R 12 G 34 B 56".
    static QString valueText(const PixelReading& reading);
    // The status line: camera, pixel, value and, with a scale (pixels per
    // millimetre, 0 or less when not known), the pixel's place in millimetres.
    static QString text(const PixelReading& reading, double pixelsPerMm);
};
