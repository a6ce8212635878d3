#include "BenchStart.h"

#include "CalibrationFile.h"
#include "CalibrationRun.h"
#include "CameraCells.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int rowLayout = 1;

// The lens the simulated camera looks through, as the calibration stores it.
LensModel simulatedLens(int dev)
{
    std::array<double, 9> matrix{};
    std::array<double, 5> coefficients{};
    LensModel lens;
    if (korvid2test::simulatedLens(dev, matrix, coefficients)
        && std::any_of(coefficients.begin(), coefficients.end(), [](double k) { return k != 0; }))
        lens.set(cv::Mat(3, 3, CV_64F, matrix.data()).clone(), cv::Mat(1, 5, CV_64F, coefficients.data()).clone());
    return lens;
}

} // namespace

bool BenchStart::writeCalibrations(int cameraCount, QString* error)
{
    CornerLists corners;
    GridCounts counts;
    std::array<LensModel, 4> lenses;
    int width = 0;
    int height = 0;
    for (int dev = 0; dev < cameraCount; ++dev) {
        if (CameraInit(dev) != KORVID2_OK || CameraGetImageSize(dev, &width, &height) != KORVID2_OK) {
            *error = QString("camera %1 cannot be opened").arg(dev);
            return false;
        }
        const korvid2test::CalibrationRegion region = korvid2test::calibrationRegion(dev);
        for (int k = 0; k < 4; ++k)
            corners[dev].append(CornerRecord{QPointF(region.x[k], region.y[k]), noCorner});
        counts.x[dev] = region.xCount;
        counts.y[dev] = region.yCount;
        lenses[dev] = simulatedLens(dev);
    }
    const CalibrationOutcome outcome = CalibrationRun::compute(
        corners, counts, cameraCount, CameraCells(rowLayout, width, height), {}, false, lenses);
    if (!outcome.accepted()) {
        *error = outcome.refusal;
        return false;
    }
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (!CalibrationFile::write(CalibrationFile::fileName(slot), outcome.cameras[slot], error))
            return false;
    }
    return true;
}

void BenchStart::writeSettings(int cameraCount, QSize frame, bool calibrated, bool colour)
{
    QSettings store("setting.ini", QSettings::IniFormat);
    store.setValue("File/Lang", 1);
    store.setValue("File/Trans", calibrated ? 1 : 0);
    store.setValue("File/Color", colour ? 1 : 0);
    store.setValue("Camera/Mode", rowLayout);
    for (int slot = 0; slot < cameraCount; ++slot) {
        store.setValue(QString("Pos/X%1").arg(slot), slot * frame.width());
        store.setValue(QString("Pos/Y%1").arg(slot), 0);
    }
    store.sync();
}

int BenchStart::runModesPinned(const QString& self, const QStringList& modes, const QStringList& arguments,
                               const QProcessEnvironment& environment)
{
    int failures = 0;
    for (const QString& mode : modes) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start("taskset", QStringList{"-c", "0,1", self, "--mode", mode} + arguments);
        if (!child.waitForStarted() || !child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0) {
            std::fprintf(stderr, "%s: the run failed\n", qPrintable(mode));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
