#pragma once

#include <QImage>

class CameraPicture;
class CaptureThread;

// The main window's record of one camera slot.
struct CameraSlot
{
    CaptureThread* thread = nullptr;
    CameraPicture* item = nullptr; // owned by the scene; null until the first frame
    QImage latest;                 // newest frame while the display is frozen
    bool hasLatest = false;
    int frameCount = 0;                  // frames shown since the last rate tick
    float fps = 0;
    int deviceIndex = 0;
};
