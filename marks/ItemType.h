// The integer code of a mark kind, shared with the scene's creation mode and
// with the `finished` signal; the codes are part of the mark file and must not change.
#pragma once

namespace ItemType {

enum Code : int {
    Idle = 0, // the scene's mode when nothing is being placed
    Line = 1, // also carried by VLineMark
    Circle = 2,
    Rectangle = 3,
    Arc = 4,
    HLine = 6,
    Coordinates = 7,
    Polygon = 8,
    Ellipse = 9,
    Barcode = 10,
    DateTime = 11,
};

} // namespace ItemType
