#include "CalibrationFile.h"

#include "FileWriting.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

constexpr char matrixNode[] = "calibrate";
constexpr char sourceNode[] = "corner_src";
constexpr char destinationNode[] = "corner_dst";
// Only for a lens that bends; a file without them is read as an ideal lens.
constexpr char cameraMatrixNode[] = "camera_matrix";
constexpr char distortionNode[] = "distortion";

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

// The nodes a file holds, and how a refusal names them.
struct MatrixNode
{
    const char* name;
    int rows;
    int cols;
    int type;
};

const MatrixNode matrixLayout{matrixNode, 3, 3, CV_64FC1};
const MatrixNode sourceLayout{sourceNode, 4, 2, CV_32FC1};
const MatrixNode destinationLayout{destinationNode, 4, 2, CV_32FC1};
const MatrixNode cameraMatrixLayout{cameraMatrixNode, 3, 3, CV_64FC1};
const MatrixNode distortionLayout{distortionNode, 1, 5, CV_64FC1};

QString describe(const MatrixNode& node)
{
    if (&node == &matrixLayout)
        return CalibrationFile::tr("the perspective matrix (%1)").arg(QLatin1String(node.name));
    if (&node == &sourceLayout)
        return CalibrationFile::tr("the marked corners (%1)").arg(QLatin1String(node.name));
    if (&node == &cameraMatrixLayout)
        return CalibrationFile::tr("the lens's camera matrix (%1)").arg(QLatin1String(node.name));
    if (&node == &distortionLayout)
        return CalibrationFile::tr("the lens's distortion (%1)").arg(QLatin1String(node.name));
    return CalibrationFile::tr("the destination corners (%1)").arg(QLatin1String(node.name));
}

QString shapeProblem(const MatrixNode& node)
{
    return node.type == CV_64FC1
               ? CalibrationFile::tr("%1 is not a table of %2 x %3 double-precision numbers")
                     .arg(describe(node))
                     .arg(node.rows)
                     .arg(node.cols)
               : CalibrationFile::tr("%1 is not a table of %2 x %3 single-precision numbers")
                     .arg(describe(node))
                     .arg(node.rows)
                     .arg(node.cols);
}

// OpenCV's names for values that are not finite.
bool namesNonFinite(const QStringRef& token)
{
    const QString word = token.toString().toLower();
    return word == QLatin1String(".nan") || word == QLatin1String(".inf") || word == QLatin1String("-.inf")
           || word == QLatin1String("+.inf");
}

// The numbers of a matrix node's "data" text, into a matrix of the node's
// shape and type; an empty matrix and the reason otherwise.
cv::Mat matrixFromText(const MatrixNode& node, const QString& text, QString& problem)
{
    const QVector<QStringRef> tokens = text.splitRef(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (tokens.size() != node.rows * node.cols) {
        problem = shapeProblem(node);
        return cv::Mat();
    }
    cv::Mat value(node.rows, node.cols, node.type);
    for (int i = 0; i < tokens.size(); ++i) {
        bool number = false;
        const double v = tokens[i].toDouble(&number);
        if (!number && !namesNonFinite(tokens[i])) {
            problem = CalibrationFile::tr("%1 holds something that is not a number").arg(describe(node));
            return cv::Mat();
        }
        const bool finite = number && (node.type == CV_64FC1 ? std::isfinite(v) : std::isfinite(float(v)));
        if (!finite) {
            problem = CalibrationFile::tr("%1 holds a value that is not finite (NaN or infinity)").arg(describe(node));
            return cv::Mat();
        }
        if (node.type == CV_64FC1)
            value.at<double>(i / node.cols, i % node.cols) = v;
        else
            value.at<float>(i / node.cols, i % node.cols) = float(v);
    }
    return value;
}

// One matrix node, with the reader on its start element. The node must hold
// the header OpenCV writes ("rows", "cols", "dt") and "data", nothing else.
cv::Mat readMatrixNode(QXmlStreamReader& xml, const MatrixNode& node, QString& problem)
{
    int rows = -1;
    int cols = -1;
    QString elementCode;
    QString data;
    bool dataSeen = false;
    while (xml.readNextStartElement()) {
        const QStringRef field = xml.name();
        const bool known = field == QLatin1String("rows") || field == QLatin1String("cols")
                           || field == QLatin1String("dt") || field == QLatin1String("data");
        if (!known) {
            problem = shapeProblem(node);
            return cv::Mat();
        }
        const QString fieldName = field.toString();
        const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            return cv::Mat();
        if (fieldName == QLatin1String("rows"))
            rows = text.trimmed().toInt();
        else if (fieldName == QLatin1String("cols"))
            cols = text.trimmed().toInt();
        else if (fieldName == QLatin1String("dt"))
            elementCode = text.trimmed();
        else {
            data = text;
            dataSeen = true;
        }
    }
    if (xml.hasError())
        return cv::Mat();
    const QLatin1String expectedCode(node.type == CV_64FC1 ? "d" : "f");
    if (rows != node.rows || cols != node.cols || elementCode != expectedCode || !dataSeen) {
        problem = shapeProblem(node);
        return cv::Mat();
    }
    return matrixFromText(node, data, problem);
}

// A picture of no area, or one turned inside out, shows nothing of its camera.
bool spansAnArea(const QList<QPointF>& corners)
{
    // Around the outline: top-left, top-right, bottom-right, bottom-left.
    const QPointF outline[4] = {corners[0], corners[1], corners[3], corners[2]};
    double area = 0;
    for (int k = 0; k < 4; ++k) {
        const QPointF a = outline[k];
        const QPointF b = outline[(k + 1) % 4];
        const QPointF c = outline[(k + 2) % 4];
        const double turn = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        if (!(turn > 0))
            return false;
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area / 2 >= 1;
}

// Reads the storage XML that OpenCV writes for the nodes, without
// OpenCV: its parser recurses as deep as the elements nest, so a small file
// could exhaust the stack. QXmlStreamReader does not recurse.
std::optional<SlotCalibration> parseStorage(const QByteArray& content, QString& problem)
{
    struct NodeRead
    {
        const MatrixNode& layout;
        bool optional = false;
        bool seen = false;
        cv::Mat value;
    };
    std::array<NodeRead, 5> nodes{{{matrixLayout, false, false, {}},
                                   {sourceLayout, false, false, {}},
                                   {destinationLayout, false, false, {}},
                                   {cameraMatrixLayout, true, false, {}},
                                   {distortionLayout, true, false, {}}}};
    QXmlStreamReader xml(content);
    bool rootSeen = false;
    while (!xml.atEnd() && problem.isEmpty()) {
        xml.readNext();
        if (xml.isDTD() || xml.isEntityReference()) {
            problem = CalibrationFile::tr("it is not a calibration file");
        } else if (xml.isStartElement() && !rootSeen) {
            rootSeen = true;
            if (xml.name() != QLatin1String("opencv_storage"))
                problem = CalibrationFile::tr("it is not a calibration file");
        } else if (xml.isStartElement()) {
            const QStringRef name = xml.name();
            const auto node = std::find_if(nodes.begin(), nodes.end(),
                                           [&name](const NodeRead& n) { return name == QLatin1String(n.layout.name); });
            if (node == nodes.end())
                xml.skipCurrentElement(); // another program's node
            else if (node->seen)
                problem = CalibrationFile::tr("%1 is there twice").arg(describe(node->layout));
            else {
                node->seen = true;
                node->value = readMatrixNode(xml, node->layout, problem);
            }
        }
    }
    if (problem.isEmpty() && (xml.hasError() || !rootSeen))
        problem = CalibrationFile::tr("it is damaged or cut off (line %1)").arg(xml.lineNumber());
    if (!problem.isEmpty())
        return std::nullopt;
    for (const NodeRead& node : nodes) {
        if (!node.seen && !node.optional) {
            problem = CalibrationFile::tr("%1 is missing").arg(describe(node.layout));
            return std::nullopt;
        }
    }
    SlotCalibration calibration;
    calibration.matrix = nodes[0].value;
    calibration.sourceCorners = cornerList(nodes[1].value);
    calibration.destinationCorners = cornerList(nodes[2].value);
    const NodeRead& lensMatrix = nodes[3];
    const NodeRead& lensDistortion = nodes[4];
    if (lensMatrix.seen != lensDistortion.seen) {
        problem = CalibrationFile::tr("%1 is missing").arg(describe(lensMatrix.seen ? distortionLayout : cameraMatrixLayout));
        return std::nullopt;
    }
    if (lensMatrix.seen && !calibration.lens.set(lensMatrix.value, lensDistortion.value)) {
        problem = CalibrationFile::tr("%1 describes no lens: its focal lengths must be positive and its last row 0 0 1")
                      .arg(describe(cameraMatrixLayout));
        return std::nullopt;
    }
    if (!spansAnArea(calibration.destinationCorners)) {
        problem = CalibrationFile::tr("%1 do not span a picture: they lie on one point or line, or cross")
                      .arg(describe(destinationLayout));
        return std::nullopt;
    }
    return calibration;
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
        if (!calibration.lens.isIdeal()) {
            storage << cameraMatrixNode << calibration.lens.cameraMatrix();
            storage << distortionNode << calibration.lens.distortion();
        }
        text = storage.releaseAndGetString();
    } catch (const cv::Exception& e) {
        if (error)
            *error = tr("Cannot write calibration file %1: %2").arg(fileName, QString::fromStdString(e.msg));
        return false;
    }

    const QString failed = FileWriting::save(fileName, QByteArray::fromStdString(text));
    if (failed.isEmpty())
        return true;
    FileWriting::logFailure(QStringLiteral("calibration file"), fileName, failed);
    if (error)
        *error = tr("Cannot write calibration file %1: %2").arg(fileName, failed);
    return false;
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
        return fail(tr("it is far larger than a calibration file"));
    const QByteArray content = file.readAll();
    if (content.trimmed().isEmpty())
        return fail(tr("it is empty"));
    QString problem;
    std::optional<SlotCalibration> calibration = parseStorage(content, problem);
    if (!calibration)
        return fail(problem);
    return calibration;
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
