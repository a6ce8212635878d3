#pragma once

#include "SlotCalibration.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

// What start-up finds of the stored calibration.
struct LoadedCalibrations
{
    // Matrix, corners and tables of every slot whose file was read.
    std::array<SlotCalibration, 4> cameras;
    std::array<bool, 4> loaded{};
    // Every slot in use has a usable file; only then may calibration be on.
    bool complete = false;
    // One message per file that exists but cannot be used, naming the file.
    QStringList errors;
};

class CalibrationLoader
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationLoader)

public:
    // Reads "Cal<slot>.xml" of every slot below `cameraCount` from the working
    // directory and builds the tables of all of them at once, for frames of
    // `frameSize`. A file that is missing, or present but unusable, leaves its
    // slot unloaded; the program goes on either way.
    static LoadedCalibrations load(int cameraCount, cv::Size frameSize);
};
