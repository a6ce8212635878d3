#pragma once

#include "SlotAssignment.h"
#include "UsbMemory.h"

#include <QSize>

// The cameras this start serves and how their pictures are laid out; fixed
// until the program starts again, but for a slot's camera joining later.
struct Station
{
    int cameraCount = 0;
    // Non-zero in demo mode: the slots show image files, no camera is open.
    int demoCount = 0;
    int layoutMode = 1; // 1 one row, 0 a 2 x 2 grid
    QSize frame{2560, 1440};
    SlotAssignment::Outcome assignment;

    bool demo() const { return demoCount != 0; }
    // What the operator is told at start when the kernel's USB memory cannot
    // hold the cameras' streams; empty when it can, and in demo mode.
    QString usbMemoryNote(bool colour) const
    {
        return UsbMemory::checkAtStart(demo() ? QVector<int>() : assignment.devices, colour);
    }
};
