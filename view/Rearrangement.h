#pragma once

#include "ImagePos.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVector>

#include <optional>

// The result of Rearrange, as data: the window moves the pictures, stores the
// positions and writes the serial numbers it names.
struct Rearrangement
{
    // "Camera/Cam<key>" takes the serial number of the camera now in `slot`.
    struct SerialChange
    {
        int key;
        int slot;
        bool operator==(const SerialChange& other) const { return key == other.key && slot == other.slot; }
    };

    QList<ImagePos> order;            // the pictures in screen order; empty when calibrated
    QVector<QPointF> targets;         // new position of each slot's picture, by slot
    QVector<QPointF> storedPositions; // "Pos/X<k>", "Pos/Y<k>" by k
    QList<SerialChange> serialChanges;

    bool changed() const { return !serialChanges.isEmpty(); }

    // Uncalibrated: the pictures (one position per slot in use, in slot
    // order) snap into cells of `cell` size, `columns` to a row, in the order
    // they stand on screen (row layout: left to right; grid: top-left,
    // top-right, bottom-left, bottom-right). Where that order moves a camera
    // to another slot its serial number is rewritten, except in demo mode,
    // which has no cameras to reorder.
    static Rearrangement byPosition(const QList<QPointF>& positions, const QVector<int>& deviceIndex,
                                    int layoutMode, int columns, QSizeF cell, bool demo);

    // Calibrated: the cut-outs (the shown size of each slot in use) butt
    // against each other so the stitched picture joins.
    static Rearrangement calibrated(int layoutMode, const QVector<QSizeF>& shownSizes);

    // Where a slot's picture of `cell` size goes when no position is stored
    // for it: side by side in row layout, in its quadrant in the 2 x 2 grid.
    static QPointF firstPosition(int slot, int layoutMode, QSizeF cell);

    // The farthest from the origin a stored position may lie in either
    // direction: far beyond any arrangement of four pictures, near enough
    // that fitting the view never shrinks the pictures to nothing.
    static constexpr double farthestStoredPosition = 1e6;
    // A stored position in whole pixels, truncated toward zero; none when a
    // coordinate is not a number or lies beyond farthestStoredPosition.
    static std::optional<QPointF> storedPosition(double x, double y);
};
