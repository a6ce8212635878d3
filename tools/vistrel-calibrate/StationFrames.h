#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>

class QSettings;

// One current frame of every camera the program would show, in the slots it
// would show them in: the attached cameras matched to their slots by the
// stored serial numbers (written down on a first run, as the program does),
// or the demo images when the settings ask for them.
struct StationFrames
{
    int cameraCount = 0;
    QSize frameSize;
    std::array<QImage, 4> frames;
    // Why the frames could not be had; empty when they were.
    QString problem;

    static StationFrames grab(QSettings& settings);
};
