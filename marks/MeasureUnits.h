// The units the labels measure in, from the stored scale and the operator's
// choice, and the scale a line of known length gives.
#pragma once

#include <optional>

struct MeasureUnits
{
    enum Choice { Pixels = 0, Millimetres = 1, Both = 2 };

    int unit = 0;            // as the scene takes it: 0 pixels, 1 millimetres
    double unitScale = 1.0;  // label units per scene pixel
    bool pixelsToo = false;  // millimetres shown beside the pixels

    // Pixels unless the scale is known and millimetres are chosen; an
    // unknown choice shows both.
    static MeasureUnits from(double pixelsPerMm, int choice);
    // The scale of a line `pixels` long that is `millimetres` long on the
    // object; none unless both are positive and finite.
    static std::optional<double> pixelsPerMm(double pixels, double millimetres);
};
