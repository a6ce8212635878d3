// What tests need of the camera library and users never do: the call log,
// the simulated cameras' ground truth and fault injection.
#pragma once

#include <string>
#include <vector>

namespace korvid2test {

// Every library call, as its name followed by its input arguments separated
// by blanks ("CameraSetGain 0 12"); off until switched on.
void setCallLogging(bool on);
std::vector<std::string> callLog();
void clearCallLog();

enum class SimulatedLayout { Row, Grid };

// Replaces the library's backend by `count` fresh simulated cameras (0 to 4)
// looking at the shared grid arranged for the given stitched layout.
void useSimulatedCameras(int count, SimulatedLayout layout = SimulatedLayout::Row);

// Frames per second of every simulated camera (default 25).
void setSimulatedFrameRate(double fps);

// The grid region that a correct calibration of camera `dev` marks: its four
// corners in the camera's frame pixels at its current resolution, in the
// order top-left, top-right, bottom-left, bottom-right, and how many grid
// cells lie between them across and down. The regions of neighbouring
// cameras share their common edge, as the stitched picture needs.
struct CalibrationRegion
{
    double x[4];
    double y[4];
    int xCount;
    int yCount;
};
CalibrationRegion calibrationRegion(int dev);

// Frame pixel position of the grid intersection (column, row) of the shared
// grid as camera `dev` sees it; false when the camera does not see it.
bool gridPoint(int dev, int column, int row, double& x, double& y);

// The next `count` queries of camera `dev` fail at once with KORVID2_ERR_DEVICE.
void failQueries(int dev, int count);
// The next `count` queries of camera `dev` wait for the time-out, then fail with KORVID2_ERR_TIMEOUT.
void timeOutQueries(int dev, int count);

} // namespace korvid2test
