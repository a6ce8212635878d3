#pragma once

#include "SlotCalibration.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

// What start-up finds of the stored calibration.
struct LoadedCalibrations
{
    // Matrix, corners and tables of every slot whose file was read. A slot
    // whose camera delivers frames of another size has no tables: they would
    // never be used.
    std::array<SlotCalibration, 4> cameras;
    std::array<bool, 4> loaded{};
    // Every slot in use has a usable file; only then may calibration be on.
    bool complete = false;
    // One message per file that exists but cannot be used, naming the file,
    // and one for a frame size that no tables can be built for.
    QStringList errors;
};

struct MapJob;

class CalibrationLoader
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationLoader)

public:
    // Reads "Cal<slot>.xml" of every slot below `cameraCount` from the working
    // directory and builds the tables of all of them at once, for frames of
    // `frameSize`. `deliveredSizes` holds the size of the frames each slot
    // delivers, where known (an empty size: not known). A file that is
    // missing, or present but unusable, leaves its slot unloaded, as do a
    // frame size that FrameBounds refuses and tables that do not fit in
    // memory; the program goes on either way.
    static LoadedCalibrations load(int cameraCount, cv::Size frameSize,
                                   const std::array<cv::Size, 4>& deliveredSizes = {});

private:
    static QString tablesProblem(const MapJob& job, const QString& file);
};
