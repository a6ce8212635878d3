// Writes "Cal0.xml".. into the current folder for the simulated cameras
// (KORVID2_SIMULATED), computed from their true grid regions and lenses
// (KORVID2_SIMULATED_LENS), so that a
// long run of the real program starts calibrated without a person marking
// corners.
#include "BenchStart.h"
#include "korvid2.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsSet("KORVID2_SIMULATED")) {
        std::fprintf(stderr, "%s: set KORVID2_SIMULATED to the number of simulated cameras\n", argv[0]);
        return 2;
    }
    int cameras = 0;
    if (CameraGetCount(&cameras) != KORVID2_OK || cameras < 1) {
        std::fprintf(stderr, "%s: no simulated camera\n", argv[0]);
        return 1;
    }
    QString error;
    if (!BenchStart::writeCalibrations(cameras, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(error));
        return 1;
    }
    std::printf("wrote Cal0.xml to Cal%d.xml\n", cameras - 1);
    return 0;
}
