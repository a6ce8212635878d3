#pragma once

class CaptureThread;

// The main window's record of one camera slot.
struct CameraSlot
{
    CaptureThread* thread = nullptr;
    int frameCount = 0;                  // frames shown since the last rate tick
    float fps = 0;
    bool signalLost = false;             // the camera stopped delivering; shown until it is back
    bool waitingForTrigger = false;      // the camera is in snap mode, as last asked
};
