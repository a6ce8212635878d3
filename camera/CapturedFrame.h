#pragma once

#include <QImage>
#include <QMetaType>
#include <QRect>
#include <QSize>

// One frame on its way from a capture thread to the window. Its images are
// implicitly shared: the pixels return to their pool when the last copy of
// an image is gone, so nobody frees anything by hand.
struct CapturedFrame
{
    int slot = -1;
    // As the camera or the demo image gave it (Grayscale8 or RGB888).
    QImage raw;
    quint64 timestamp = 0; // milliseconds since the epoch, when the frame was obtained

    // What the view paints of it, made on the capture thread by the slot's
    // frame processor: an RGB32 image for `shownRegion` (in picture pixels)
    // of a picture of `shownPicture` size. Null when none was made; then
    // `shownPicture` is set only when the picture is out of sight.
    QImage shown;
    QRect shownRegion;
    QSize shownPicture;

    // The trigger the frame answered, in the host's monotonic microseconds as
    // the camera library gives it; 0 for a frame no trigger started.
    quint64 trigger = 0;
};

Q_DECLARE_METATYPE(CapturedFrame)

// Work done on a frame on its capture thread, before it travels on.
class FrameProcessor
{
public:
    virtual ~FrameProcessor() = default;
    // Called for every frame on the capture thread; must not block for long.
    virtual void prepare(CapturedFrame& frame) = 0;
    // Frames the receiver keeps besides the one it shows (the newest, while
    // the pictures are frozen): the capture leaves that many more out.
    // Any thread.
    virtual int framesKept() const { return 0; }
};
