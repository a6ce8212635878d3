#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

// The working folder a benchmarked window starts from: calibration files
// computed from the simulated cameras' true grid regions, and settings that
// place the pictures side by side. Both write into the current directory.
class BenchStart
{
public:
    // "Cal0.xml".. for the first `cameraCount` simulated cameras (opened here
    // with CameraInit, as reading their regions requires), with the lens
    // each looks through. False with the
    // reason in `error` when a camera cannot be opened or the run is refused.
    static bool writeCalibrations(int cameraCount, QString* error);

    // "setting.ini": English texts, one row of pictures side by side, the
    // stored calibration applied or not, grey or colour frames.
    static void writeSettings(int cameraCount, QSize frame, bool calibrated, bool colour);

    // `self --mode <mode> arguments...` for every mode, each in a process of
    // its own pinned to two cores; 0 when every run succeeded.
    static int runModesPinned(const QString& self, const QStringList& modes, const QStringList& arguments,
                              const QProcessEnvironment& environment);
};
