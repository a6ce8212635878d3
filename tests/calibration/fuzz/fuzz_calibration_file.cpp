// Feeds arbitrary bytes to the calibration reader as a slot's file. What it
// accepts must be a calibration the rest of the program can use: it is
// written back and read again unchanged, and start-up's path builds its
// tables for a small frame and rectifies a frame with them.
#include "CalibrationFile.h"
#include "CalibrationLoader.h"
#include "Stitching.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QSize frame(64, 48);

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "calibration fuzz: %s\n", what);
        std::abort();
    }
}

bool allFinite(const QList<QPointF>& points)
{
    for (const QPointF& p : points) {
        if (!qIsFinite(p.x()) || !qIsFinite(p.y()))
            return false;
    }
    return true;
}

void checkUsable(const SlotCalibration& calibration)
{
    check(calibration.matrix.rows == 3 && calibration.matrix.cols == 3 && calibration.matrix.type() == CV_64FC1,
          "the matrix is not 3 x 3 of doubles");
    check(cv::checkRange(calibration.matrix), "the matrix holds values that are not finite");
    check(calibration.sourceCorners.size() == 4 && calibration.destinationCorners.size() == 4,
          "not four corners of each kind");
    check(allFinite(calibration.sourceCorners) && allFinite(calibration.destinationCorners),
          "a corner is not finite");
}

void checkWrittenBackUnchanged(const SlotCalibration& calibration)
{
    QString error;
    check(CalibrationFile::write("Cal1.xml", calibration, &error), "an accepted calibration cannot be written");
    const std::optional<SlotCalibration> again = CalibrationFile::read("Cal1.xml", &error);
    check(again.has_value(), "what was written is not read back");
    check(cv::norm(again->matrix, calibration.matrix, cv::NORM_INF) == 0, "the matrix changed on the way back");
    check(again->sourceCorners == calibration.sourceCorners, "the source corners changed on the way back");
    check(again->destinationCorners == calibration.destinationCorners,
          "the destination corners changed on the way back");
}

void rectifyOneFrame(const SlotCalibration& slot)
{
    Stitching stitching;
    stitching.configure(1, 1, frame);
    stitching.setSlot(0, slot.map1, slot.map2, slot.destinationCorners);
    QImage grey(frame, QImage::Format_Grayscale8);
    grey.fill(77);
    if (!stitching.canRectify(0, frame))
        return;
    const QImage shown = stitching.fullPicture(0, grey);
    check(!shown.isNull(), "nothing to show");
    check(shown.width() <= frame.width() && shown.height() <= frame.height(), "the cut-out is larger than the frame");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader works on files of the working folder; one of its own, for the life of the process.
    static QTemporaryDir folder;
    check(folder.isValid() && QDir::setCurrent(folder.path()), "no working folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file("Cal0.xml");
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QString error;
    const std::optional<SlotCalibration> read = CalibrationFile::read("Cal0.xml", &error);
    if (!read) {
        check(error.contains("Cal0.xml"), "a refusal that does not name the file");
        return 0;
    }
    checkUsable(*read);
    checkWrittenBackUnchanged(*read);

    const LoadedCalibrations loaded = CalibrationLoader::load(1, cv::Size(frame.width(), frame.height()));
    check(loaded.loaded[0] || !loaded.errors.isEmpty(), "a slot left unloaded without a word");
    if (loaded.loaded[0]) {
        check(loaded.cameras[0].map1.rows == frame.height() && loaded.cameras[0].map1.cols == frame.width(),
              "tables of another size");
        rectifyOneFrame(loaded.cameras[0]);
    }
    return 0;
}
