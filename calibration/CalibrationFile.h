#pragma once

#include "SlotCalibration.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>

#include <optional>

// A slot's calibration file: an OpenCV file-storage XML file holding the
// matrix ("calibrate", 3 x 3 CV_64F) and the source and destination corners
// ("corner_src", "corner_dst", 4 x 2 CV_32FC1, one corner per row). The
// remap tables are not stored; they are rebuilt from the matrix.
class CalibrationFile
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationFile)

public:
    // "Cal<slot>.xml", relative to the working directory.
    static QString fileName(int slot);

    // Replaces the file as a whole: a failed write leaves the previous file
    // in place. False with a message naming the file in `error` on failure.
    static bool write(const QString& fileName, const SlotCalibration& calibration, QString* error);

    // The matrix and both corner lists (no tables). Nothing when the file
    // cannot be read, is not well-formed, lacks a node or holds a matrix of
    // another shape or type, values that are not finite, or destination
    // corners that enclose no picture; `error` then names the file and says
    // what is wrong with it in the operator's words.
    static std::optional<SlotCalibration> read(const QString& fileName, QString* error);

    // Writes the files of the slots below `cameraCount`; one message per
    // file that could not be written.
    static QStringList writeAll(const std::array<SlotCalibration, 4>& calibrations, int cameraCount);
};
