#pragma once

#include <QImage>

class CaptureThread;

// The main window's record of one camera slot.
struct CameraSlot
{
    CaptureThread* thread = nullptr;
    QImage latest;                 // newest frame while the display is frozen
    bool hasLatest = false;
    int frameCount = 0;                  // frames shown since the last rate tick
    float fps = 0;
    int deviceIndex = 0;
    bool signalLost = false;             // the camera stopped delivering; shown until it is back
};
