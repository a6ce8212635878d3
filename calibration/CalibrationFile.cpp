#include "CalibrationFile.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <exception>
#include <string>

namespace {

constexpr char matrixNode[] = "calibrate";
constexpr char sourceNode[] = "corner_src";
constexpr char destinationNode[] = "corner_dst";

// A genuine file is about a kilobyte; anything far larger is not one of ours
// and is not worth reading into memory.
constexpr qint64 largestPlausibleFile = 1 << 20;

cv::Mat cornerMatrix(const QList<QPointF>& corners)
{
    cv::Mat rows(corners.size(), 2, CV_32FC1);
    for (int k = 0; k < corners.size(); ++k) {
        rows.at<float>(k, 0) = float(corners[k].x());
        rows.at<float>(k, 1) = float(corners[k].y());
    }
    return rows;
}

QList<QPointF> cornerList(const cv::Mat& rows)
{
    QList<QPointF> corners;
    for (int k = 0; k < rows.rows; ++k)
        corners.append(QPointF(rows.at<float>(k, 0), rows.at<float>(k, 1)));
    return corners;
}

// OpenCV's storage parser reads past the end of some malformed texts (a
// file cut off inside a tag brings the program down), so only a well-formed
// XML document with the storage's root element is handed to it.
bool isWellFormedStorage(const QByteArray& content, QString& problem)
{
    QXmlStreamReader xml(content);
    bool rootSeen = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && !rootSeen) {
            rootSeen = true;
            if (xml.name() != QLatin1String("opencv_storage")) {
                problem = QStringLiteral("not a calibration file");
                return false;
            }
        } else if (xml.isDTD() || xml.isEntityReference()) {
            problem = QStringLiteral("not a calibration file");
            return false;
        }
    }
    if (xml.hasError() || !rootSeen) {
        problem = QStringLiteral("not well-formed XML: %1").arg(xml.hasError() ? xml.errorString() : "no content");
        return false;
    }
    return true;
}

// The element code OpenCV writes into a matrix node's "dt" field.
std::string elementCode(int type)
{
    return type == CV_64FC1 ? "d" : "f";
}

QString typeName(int type)
{
    return QString::fromStdString(cv::typeToString(type));
}

// The matrix stored under `name`, if it has the expected shape and type and
// only finite values; otherwise an empty matrix and the reason in `problem`.
cv::Mat readMatrix(const cv::FileStorage& storage, const char* name, int rows, int cols, int type,
                   QString& problem)
{
    const cv::FileNode node = storage[name];
    if (node.empty() || node.isNone()) {
        problem = QStringLiteral("node \"%1\" missing").arg(QLatin1String(name));
        return cv::Mat();
    }
    // The header is checked before OpenCV reads the node: a damaged header
    // could otherwise make it allocate gigabytes or leak what it allocated.
    const bool expectedHeader = node.isMap() && node["rows"].isInt() && int(node["rows"]) == rows && node["cols"].isInt() && int(node["cols"]) == cols
                                && node["dt"].isString() && node["dt"].string() == elementCode(type)
                                && node["data"].isSeq() && node["data"].size() == std::size_t(rows) * cols;
    cv::Mat value;
    if (expectedHeader)
        node >> value;
    if (value.rows != rows || value.cols != cols || value.type() != type) {
        problem = QStringLiteral("node \"%1\" is not a %2 x %3 %4 matrix")
                      .arg(QLatin1String(name))
                      .arg(rows)
                      .arg(cols)
                      .arg(typeName(type));
        return cv::Mat();
    }
    if (!cv::checkRange(value)) {
        problem = QStringLiteral("node \"%1\" holds values that are not finite").arg(QLatin1String(name));
        return cv::Mat();
    }
    return value;
}

} // namespace

QString CalibrationFile::fileName(int slot)
{
    return QStringLiteral("Cal%1.xml").arg(slot);
}

bool CalibrationFile::write(const QString& fileName, const SlotCalibration& calibration, QString* error)
{
    std::string text;
    try {
        cv::FileStorage storage(".xml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
        storage << matrixNode << calibration.matrix;
        storage << sourceNode << cornerMatrix(calibration.sourceCorners);
        storage << destinationNode << cornerMatrix(calibration.destinationCorners);
        text = storage.releaseAndGetString();
    } catch (const cv::Exception& e) {
        if (error)
            *error = tr("Cannot write calibration file %1: %2").arg(fileName, QString::fromStdString(e.msg));
        return false;
    }

    QSaveFile file(fileName);
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(text.data(), qint64(text.size())) == qint64(text.size())
                         && file.commit();
    if (!written && error)
        *error = tr("Cannot write calibration file %1: %2").arg(fileName, file.errorString());
    return written;
}

std::optional<SlotCalibration> CalibrationFile::read(const QString& fileName, QString* error)
{
    auto fail = [&](const QString& problem) -> std::optional<SlotCalibration> {
        if (error)
            *error = tr("Calibration file %1 is not usable (%2); calibration is off.").arg(fileName, problem);
        return std::nullopt;
    };

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > largestPlausibleFile)
        return fail(QStringLiteral("too large"));
    const QByteArray content = file.readAll();
    if (content.trimmed().isEmpty())
        return fail(QStringLiteral("empty"));

    QString problem;
    if (!isWellFormedStorage(content, problem))
        return fail(problem);

    try {
        cv::FileStorage storage(content.toStdString(), cv::FileStorage::READ | cv::FileStorage::MEMORY);
        if (!storage.isOpened())
            return fail(QStringLiteral("not a calibration file"));
        SlotCalibration calibration;
        calibration.matrix = readMatrix(storage, matrixNode, 3, 3, CV_64FC1, problem);
        if (calibration.matrix.empty())
            return fail(problem);
        const cv::Mat destination = readMatrix(storage, destinationNode, 4, 2, CV_32FC1, problem);
        if (destination.empty())
            return fail(problem);
        const cv::Mat source = readMatrix(storage, sourceNode, 4, 2, CV_32FC1, problem);
        if (source.empty())
            return fail(problem);
        calibration.sourceCorners = cornerList(source);
        calibration.destinationCorners = cornerList(destination);
        return calibration;
    } catch (const cv::Exception& e) {
        return fail(QString::fromStdString(e.msg));
    } catch (const std::exception& e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
}

QStringList CalibrationFile::writeAll(const std::array<SlotCalibration, 4>& calibrations, int cameraCount)
{
    QStringList failures;
    for (int slot = 0; slot < cameraCount && slot < int(calibrations.size()); ++slot) {
        QString error;
        if (!write(fileName(slot), calibrations[slot], &error))
            failures << error;
    }
    return failures;
}
