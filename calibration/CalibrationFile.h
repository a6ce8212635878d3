#pragma once

#include "SlotCalibration.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <array>

#include <optional>

// A slot's calibration file: an OpenCV file-storage XML file holding the
// matrix ("calibrate", 3 x 3 CV_64F) and the source and destination corners
// ("corner_src", "corner_dst", 4 x 2 CV_32FC1, one corner per row), and for
// a lens that bends its camera matrix ("camera_matrix", 3 x 3 CV_64F) and
// coefficients ("distortion", 1 x 5 CV_64F, k1 k2 p1 p2 k3); a file without
// them is an ideal lens. The remap tables are not stored; they are rebuilt.
class CalibrationFile
{
    Q_DECLARE_TR_FUNCTIONS(CalibrationFile)

public:
    // "Cal<slot>.xml", relative to the working directory.
    static QString fileName(int slot);

    // Replaces the file as a whole: a failed write leaves the previous file
    // in place. False with a message naming the file in `error` on failure.
    static bool write(const QString& fileName, const SlotCalibration& calibration, QString* error);

    // The matrix, both corner lists and the lens (no tables). Nothing when
    // the file cannot be read, is not well-formed, lacks a node (or holds one
    // lens node without the other), holds a matrix of another shape or type,
    // values that are not finite, a camera matrix that is none, or
    // destination corners that enclose no picture; `error` then names the file and says
    // what is wrong with it in the operator's words.
    static std::optional<SlotCalibration> read(const QString& fileName, QString* error);

    // Writes the files of the slots below `cameraCount`; one message per
    // file that could not be written.
    static QStringList writeAll(const std::array<SlotCalibration, 4>& calibrations, int cameraCount);
};
