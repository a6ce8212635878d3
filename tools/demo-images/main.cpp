// vistrel-demo-images: writes the demo images 0.jpg, 1.jpg, ... into a
// folder, one picture from each simulated camera, so that a working folder
// has something to show in demo mode.

#include "ImageConversion.h"
#include "korvid2.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTextStream>

#include <vector>

namespace {

constexpr int defaultCount = 4;
constexpr int queryTimeoutMs = 2000;
constexpr int jpegQuality = 90;

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// One colour frame of camera `device`, in memory of its own; null when it gives none.
QImage frameOf(int device)
{
    int width = 0;
    int height = 0;
    int size = 0;
    if (CameraInit(device) != KORVID2_OK || CameraSetTimeout(device, queryTimeoutMs) != KORVID2_OK
        || CameraGetImageSize(device, &width, &height) != KORVID2_OK
        || CameraGetImageBufferSize(device, &size, KORVID2_FORMAT_RGB24) != KORVID2_OK || height <= 0)
        return QImage();
    std::vector<uchar> buffer(static_cast<std::size_t>(size));
    int filled = size;
    const int status = CameraQueryImage(device, buffer.data(), &filled, KORVID2_FORMAT_RGB24);
    CameraFree(device);
    if (status != KORVID2_OK)
        return QImage();
    const QImage wrapped(buffer.data(), width, height, size / height, QImage::Format_RGB888);
    return ImageConversion::converted(wrapped, QImage::Format_RGB32);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool countOk = true;
    const int count = arguments.size() > 2 ? arguments[2].toInt(&countOk) : defaultCount;
    if (arguments.size() < 2 || arguments.size() > 3 || !countOk || count < 1 || count > 4) {
        err() << "usage: vistrel-demo-images FOLDER [COUNT 1 to 4]\n";
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!QDir().mkpath(folder.path())) {
        err() << "vistrel-demo-images: cannot make " << folder.path() << "\n";
        return 1;
    }
    // The simulated cameras alone, all of them plugged in.
    qputenv("KORVID2_SIMULATED", QByteArray::number(count));
    qunsetenv("KORVID2_SIMULATED_UNPLUGGED");
    for (int device = 0; device < count; ++device) {
        const QString path = folder.filePath(QString::number(device) + ".jpg");
        const QImage frame = frameOf(device);
        if (frame.isNull() || !frame.save(path, "JPG", jpegQuality)) {
            err() << "vistrel-demo-images: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
