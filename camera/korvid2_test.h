// What tests need of the camera library and users never do: the call log,
// the simulated cameras' ground truth and fault injection.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace korvid2test {

// Every library call, as its name followed by its input arguments separated
// by blanks ("CameraSetGain 0 12"); off until switched on.
void setCallLogging(bool on);
std::vector<std::string> callLog();
void clearCallLog();

enum class SimulatedLayout { Row, Grid };

// What the simulated cameras look at: the printable identity board (the
// default) or, with KORVID2_SIMULATED_BOARD=plain, a plain chessboard
// filling the whole view.
enum class SimulatedBoard { Identity, Plain };

// The identity board the simulated cameras look at: squares across and down,
// their size and the markers' in millimetres, the marker dictionary (OpenCV's
// predefined dictionary number), and where the views' grid lies on it: grid
// intersection (column, row) is the board's corner between squares
// column + firstColumn - 1 and column + firstColumn, row + firstRow - 1 and
// row + firstRow (counted from 0 at the board's top-left square).
struct IdentityBoard
{
    int squaresAcross;
    int squaresDown;
    double squareMm;
    double markerMm;
    int dictionary;
    int firstColumn;
    int firstRow;
};
IdentityBoard simulatedIdentityBoard();

// Replaces the library's backend by `count` fresh simulated cameras (0 to 4)
// looking at the shared board arranged for the given stitched layout.
// The hooks below serve the simulated cameras the library uses at the time;
// chosen through KORVID2_SIMULATED, those exist from the library's first call on.
void useSimulatedCameras(int count, SimulatedLayout layout = SimulatedLayout::Row,
                         SimulatedBoard board = SimulatedBoard::Identity);

// Frames per second of every simulated camera (default 25, or
// KORVID2_SIMULATED_FPS), kept until changed again; infinity switches the
// pacing off, and a value that is not above 0 is ignored.
void setSimulatedFrameRate(double fps);

// The lens every simulated camera looks through from its next frame on:
// OpenCV's model with camera matrix fx = fy = the frame's width, principal
// point at the frame's centre, and distortion coefficients (k1, k2, 0, 0, 0);
// a frame pixel shows what an ideal lens would show where the model
// undistorts it to. (0, 0), the default, is the ideal lens;
// KORVID2_SIMULATED_LENS="k1[,k2]" chooses one from the library's first
// call on. False, changing nothing, for a lens whose distortion stops
// growing towards the frame's corners (it would fold the picture over).
bool setSimulatedLens(double k1, double k2 = 0);

// Camera `dev`'s lens at its current resolution, as OpenCV takes it: the
// camera matrix row-major in OpenCV's pixel convention (pixel centres on
// whole numbers, so the principal point is (width - 1) / 2, (height - 1) / 2)
// and the five distortion coefficients; false for an unknown camera.
bool simulatedLens(int dev, std::array<double, 9>& cameraMatrix, std::array<double, 5>& coefficients);

// The caller promises (on) that it neither writes into the buffers it hands
// to CameraQueryImage nor lets them go between its queries, as the capture
// thread's frame pool does: a simulated camera then writes into a buffer it
// filled before only what changed since, so that a benchmark measures the
// program's display path, not the simulator's copies.
// A buffer found not to hold what was left in it is filled whole. Off (the
// default): every frame is written whole.
void keepBuffersBetweenQueries(bool on);

// Stops the simulated cameras' time (on): from then on it moves only by
// advanceClock, so that frame pacing and time-outs follow the test alone;
// off (the default) they follow the steady clock again.
void setManualClock(bool on);
void advanceClock(int ms);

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
// grid as camera `dev` sees it; false when the camera does not see it (or
// its caption or moving ball hides it).
// Both this and calibrationRegion describe unmirrored frames, in pixel
// coordinates where pixel (i, j) covers [i, i + 1) x [j, j + 1), as in the
// scene of a picture item; an unknown camera has no region (counts 0).
// Through a lens (setSimulatedLens) both give where the camera shows the
// points, distorted, as a finder should find them in its frames.
bool gridPoint(int dev, int column, int row, double& x, double& y);

// Camera `dev` claims to be attached by `type` (KORVID2_LINK_*) from now on.
void setSimulatedLinkType(int dev, int type);

// The next `count` queries of camera `dev` fail at once with KORVID2_ERR_DEVICE.
void failQueries(int dev, int count);
// The next `count` queries of camera `dev` wait for the time-out, then fail with KORVID2_ERR_TIMEOUT.
void timeOutQueries(int dev, int count);

// One pulse on the input line "Line0" that every simulated camera is wired
// to; the cameras in snap mode with that line as trigger source each make a
// frame of it. Returns the pulse's moment, as CameraGetFrameTrigger gives it.
unsigned long long fireSimulatedLine();
// The next `count` pulses on the line go unseen by camera `dev`.
void missLinePulses(int dev, int count);

} // namespace korvid2test

#ifdef KORVID2_HAVE_ARAVIS
// Aravis backend hooks. The feature hook reaches only a backend installed by
// one of the two calls before it; once that is replaced it fails with
// KORVID2_ERR_NOT_OPEN.
namespace korvid2test {

// Replaces the backend by an Aravis backend over the cameras that Aravis
// enumerates now (KORVID2_ARAVIS_FAKE and KORVID2_ARAVIS_GIGE apply).
void useAravisCameras();

// Replaces the backend by an Aravis backend over in-process fake cameras,
// one per serial number, in that order.
void useAravisFakeCameras(const std::vector<std::string>& serials);

// Writes any numeric GenICam feature of camera `dev` (for example
// "AcquisitionFrameRate"), restarting its stream around the change.
int setAravisFeature(int dev, const std::string& feature, double value);

} // namespace korvid2test
#endif
