#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// The smoothed frame rates of the status bar.
class FrameRate
{
    Q_DECLARE_TR_FUNCTIONS(FrameRate)

public:
    // The rate after a one-second tick that counted `frames`; a rate of 0
    // (a slot just started or stalled) takes the count as it is.
    // A camera not `delivering` (paused, lost) reads 0 once a tick counted
    // none of its frames, instead of a rate decaying tick by tick.
    static float smoothed(float previous, int frames, bool delivering = true);

    // "Camera fps: Cam0 25.0 · Cam1 24.8", or "no device" when there is no
    // slot; a slot's note in place of its rate when it has one:
    // "Camera fps: Cam0 25.0 · Cam1 No signal".
    static QString text(const QVector<float>& rates, const QStringList& notes = {});

    // The same rates as one log line, "fps: 25.0 24.8", for watching the
    // rate from outside (VISTREL_LOG_FPS=1).
    static QString logLine(const QVector<float>& rates);
    static bool logRequested();
};
