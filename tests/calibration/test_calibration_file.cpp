#include "AddressSpaceLimit.h"
#include "CalibrationFile.h"
#include "CalibrationLoader.h"
#include "RemapTables.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>
#include <functional>
#include <random>
#include <limits>

namespace {

SlotCalibration sampleCalibration()
{
    SlotCalibration c;
    const std::array<cv::Point2f, 4> from{{{100, 50}, {600, 60}, {90, 400}, {610, 410}}};
    const std::array<cv::Point2f, 4> to{{{100, 50}, {600, 50}, {100, 410}, {600, 410}}};
    c.matrix = cv::getPerspectiveTransform(from.data(), to.data(), cv::DECOMP_LU);
    for (const cv::Point2f& p : from)
        c.sourceCorners.append(QPointF(p.x, p.y));
    for (const cv::Point2f& p : to)
        c.destinationCorners.append(QPointF(p.x, p.y));
    return c;
}

void writeText(const QString& name, const QByteArray& text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A storage text written by OpenCV itself.
QByteArray storageText(const std::function<void(cv::FileStorage&)>& fill)
{
    cv::FileStorage storage(".xml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
    fill(storage);
    return QByteArray::fromStdString(storage.releaseAndGetString());
}

// The given nodes; an empty matrix leaves its node out.
QByteArray fileWith(const cv::Mat& calibrate, const cv::Mat& source, const cv::Mat& destination)
{
    return storageText([&](cv::FileStorage& storage) {
        if (!calibrate.empty())
            storage << "calibrate" << calibrate;
        if (!source.empty())
            storage << "corner_src" << source;
        if (!destination.empty())
            storage << "corner_dst" << destination;
    });
}

// A short lens's model, as the estimate stores it.
LensModel sampleLens()
{
    return LensModel::radial({639.5, 359.5}, 734.4, -0.061, 0.0087);
}

// The sample with the lens nodes given; empty ones are left out.
QByteArray fileWithLens(const cv::Mat& cameraMatrix, const cv::Mat& distortion)
{
    const SlotCalibration c = sampleCalibration();
    return storageText([&](cv::FileStorage& storage) {
        storage << "calibrate" << c.matrix;
        storage << "corner_src" << (cv::Mat_<float>(4, 2) << 100, 50, 600, 60, 90, 400, 610, 410);
        storage << "corner_dst" << (cv::Mat_<float>(4, 2) << 100, 50, 600, 50, 100, 410, 600, 410);
        if (!cameraMatrix.empty())
            storage << "camera_matrix" << cameraMatrix;
        if (!distortion.empty())
            storage << "distortion" << distortion;
    });
}

} // namespace

class TestCalibrationFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesTheSlotsFile();
    void writesThreeNodesOfTheRightTypes();
    void readsBackWhatWasWritten();
    void readsWhatOpenCvReads();
    void passesOverNodesOfOtherPrograms();
    void keepsTheLensBesideTheOtherNodes();
    void loadsTablesThroughTheLens();
    void rejectsUnusableFiles_data();
    void rejectsUnusableFiles();
    void reportsAFailedWriteAndKeepsTheOldFile();
    void survivesDamagedFiles();

    void loadsEverySlotInUse();
    void treatsMissingAndCorruptFilesAsMissing();
    void unsupportedFrameSizeTurnsCalibrationOff_data();
    void unsupportedFrameSizeTurnsCalibrationOff();
    void buildsNoTablesForASlotOfAnotherSize();
    void tablesBeyondTheMemoryTurnCalibrationOff();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestCalibrationFile::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestCalibrationFile::cleanup()
{
    QDir::setCurrent(QDir::tempPath());
    dir.reset();
}

void TestCalibrationFile::namesTheSlotsFile()
{
    QCOMPARE(CalibrationFile::fileName(0), QString("Cal0.xml"));
    QCOMPARE(CalibrationFile::fileName(3), QString("Cal3.xml"));
}

void TestCalibrationFile::writesThreeNodesOfTheRightTypes()
{
    QString error;
    QVERIFY(CalibrationFile::write("Cal1.xml", sampleCalibration(), &error));
    QVERIFY(error.isEmpty());

    QFile raw("Cal1.xml");
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    QVERIFY(text.startsWith("<?xml"));
    const int calibrate = text.indexOf("<calibrate ");
    const int source = text.indexOf("<corner_src ");
    const int destination = text.indexOf("<corner_dst ");
    QVERIFY(calibrate >= 0 && calibrate < source && source < destination);

    cv::FileStorage storage("Cal1.xml", cv::FileStorage::READ);
    QVERIFY(storage.isOpened());
    cv::Mat m, s, d;
    storage["calibrate"] >> m;
    storage["corner_src"] >> s;
    storage["corner_dst"] >> d;
    QCOMPARE(m.type(), CV_64FC1);
    QCOMPARE(m.size(), cv::Size(3, 3));
    QCOMPARE(s.type(), CV_32FC1);
    QCOMPARE(s.size(), cv::Size(2, 4));
    QCOMPARE(d.type(), CV_32FC1);
    QCOMPARE(d.size(), cv::Size(2, 4));
    QCOMPARE(s.at<float>(1, 0), 600.0f);
    QCOMPARE(s.at<float>(1, 1), 60.0f);
    QCOMPARE(d.at<float>(3, 0), 600.0f);
    QCOMPARE(d.at<float>(3, 1), 410.0f);
    QCOMPARE(cv::norm(m, sampleCalibration().matrix, cv::NORM_INF), 0.0);
}

void TestCalibrationFile::readsBackWhatWasWritten()
{
    const SlotCalibration written = sampleCalibration();
    QVERIFY(CalibrationFile::write("Cal2.xml", written, nullptr));

    QString error;
    const std::optional<SlotCalibration> read = CalibrationFile::read("Cal2.xml", &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->matrix.type(), CV_64FC1);
    QCOMPARE(cv::norm(read->matrix, written.matrix, cv::NORM_INF), 0.0);
    QCOMPARE(read->sourceCorners, written.sourceCorners);
    QCOMPARE(read->destinationCorners, written.destinationCorners);
    QVERIFY(read->map1.empty());
}

// The files are read without OpenCV; every value OpenCV writes must come
// back exactly as OpenCV itself reads it.
void TestCalibrationFile::readsWhatOpenCvReads()
{
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int round = 0; round < 50; ++round) {
        cv::Mat matrix(3, 3, CV_64FC1);
        for (int k = 0; k < 9; ++k)
            matrix.at<double>(k / 3, k % 3) = mantissa(random) * std::pow(10.0, exponent(random));
        matrix.at<double>(0, 0) = round == 0 ? -0.0 : std::numeric_limits<double>::denorm_min() * round;
        matrix.at<double>(2, 2) = round == 1 ? std::numeric_limits<double>::max() : 1.0;
        cv::Mat source(4, 2, CV_32FC1);
        for (int k = 0; k < 8; ++k)
            source.at<float>(k / 2, k % 2) = float(mantissa(random) * std::pow(10.0, exponent(random) % 38));
        source.at<float>(3, 1) = round == 2 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::min();
        const cv::Mat destination = (cv::Mat_<float>(4, 2) << 0.1f, 0.2f, 640.3f, 0.2f, 0.1f, 480.7f, 640.3f, 480.7f);
        writeText("Cal0.xml", fileWith(matrix, source, destination));

        cv::FileStorage storage("Cal0.xml", cv::FileStorage::READ);
        cv::Mat m, s, d;
        storage["calibrate"] >> m;
        storage["corner_src"] >> s;
        storage["corner_dst"] >> d;
        QString error;
        const std::optional<SlotCalibration> read = CalibrationFile::read("Cal0.xml", &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read->matrix.data), 72),
                 QByteArray(reinterpret_cast<const char*>(m.data), 72));
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(read->sourceCorners[k], QPointF(s.at<float>(k, 0), s.at<float>(k, 1)));
            QCOMPARE(read->destinationCorners[k], QPointF(d.at<float>(k, 0), d.at<float>(k, 1)));
        }
    }
}

void TestCalibrationFile::passesOverNodesOfOtherPrograms()
{
    QVERIFY(CalibrationFile::write("Cal0.xml", sampleCalibration(), nullptr));
    QFile file("Cal0.xml");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("<corner_src", "<!-- a note -->\n<notes>" + QByteArray("<a>").repeated(30000)
                                    + QByteArray("</a>").repeated(30000) + "</notes>\n<corner_src");
    writeText("Cal0.xml", text);
    QString error;
    const std::optional<SlotCalibration> read = CalibrationFile::read("Cal0.xml", &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->destinationCorners, sampleCalibration().destinationCorners);
}

// An ideal lens writes exactly the three nodes of old; a bending one adds
// two that OpenCV's own reader (any older program) passes over.
void TestCalibrationFile::keepsTheLensBesideTheOtherNodes()
{
    QVERIFY(CalibrationFile::write("Cal0.xml", sampleCalibration(), nullptr));
    QFile plain("Cal0.xml");
    QVERIFY(plain.open(QIODevice::ReadOnly));
    const QByteArray ideal = plain.readAll();
    QVERIFY(!ideal.contains("camera_matrix") && !ideal.contains("distortion"));
    const std::optional<SlotCalibration> old = CalibrationFile::read("Cal0.xml", nullptr);
    QVERIFY(old && old->lens.isIdeal());

    SlotCalibration bent = sampleCalibration();
    bent.lens = sampleLens();
    QVERIFY(CalibrationFile::write("Cal1.xml", bent, nullptr));
    QString error;
    const std::optional<SlotCalibration> read = CalibrationFile::read("Cal1.xml", &error);
    QVERIFY2(read, qPrintable(error));
    QVERIFY(!read->lens.isIdeal());
    QCOMPARE(cv::norm(read->lens.cameraMatrix(), bent.lens.cameraMatrix(), cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(read->lens.distortion(), bent.lens.distortion(), cv::NORM_INF), 0.0);
    QCOMPARE(read->sourceCorners, bent.sourceCorners);

    QFile withLens("Cal1.xml");
    QVERIFY(withLens.open(QIODevice::ReadOnly));
    const QByteArray text = withLens.readAll();
    QVERIFY(text.startsWith(ideal.left(ideal.indexOf("</opencv_storage>"))));
    cv::FileStorage storage("Cal1.xml", cv::FileStorage::READ);
    cv::Mat m, k, d;
    storage["calibrate"] >> m;
    storage["camera_matrix"] >> k;
    storage["distortion"] >> d;
    QCOMPARE(cv::norm(m, bent.matrix, cv::NORM_INF), 0.0);
    QCOMPARE(k.type(), CV_64FC1);
    QCOMPARE(k.size(), cv::Size(3, 3));
    QCOMPARE(d.type(), CV_64FC1);
    QCOMPARE(d.size(), cv::Size(5, 1));
}

void TestCalibrationFile::loadsTablesThroughTheLens()
{
    SlotCalibration bent = sampleCalibration();
    bent.lens = sampleLens();
    QVERIFY(CalibrationFile::write(CalibrationFile::fileName(0), bent, nullptr));
    const LoadedCalibrations loaded = CalibrationLoader::load(1, cv::Size(1280, 720));
    QVERIFY2(loaded.complete, qPrintable(loaded.errors.join(' ')));
    cv::Mat expected1, expected2;
    QVERIFY(buildMaps(bent.matrix, cv::Size(1280, 720), expected1, expected2, bent.lens));
    QCOMPARE(cv::norm(loaded.cameras[0].map1, expected1, cv::NORM_INF), 0.0);
    cv::Mat straight1, straight2;
    QVERIFY(buildMaps(bent.matrix, cv::Size(1280, 720), straight1, straight2));
    QVERIFY(cv::norm(loaded.cameras[0].map1, straight1, cv::NORM_INF) > 10);
}

void TestCalibrationFile::rejectsUnusableFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");

    const cv::Mat matrix = sampleCalibration().matrix;
    const cv::Mat corners = (cv::Mat_<float>(4, 2) << 100, 50, 600, 60, 90, 400, 610, 410);
    const QByteArray valid = fileWith(matrix, corners, corners);

    QTest::newRow("empty file") << QByteArray() << "empty";
    QTest::newRow("not XML") << QByteArray("this is not a calibration\n\x01\x02") << "";
    QTest::newRow("cut off") << valid.left(valid.size() / 2) << "";
    QTest::newRow("unclosed tag") << QByteArray("<?xml version=\"1.0\"?>\n<opencv_storage>\n<calibrate") << "";
    QTest::newRow("no calibrate") << fileWith(cv::Mat(), corners, corners) << "(calibrate) is missing";
    QTest::newRow("no corner_src") << fileWith(matrix, cv::Mat(), corners) << "(corner_src) is missing";
    QTest::newRow("no corner_dst") << fileWith(matrix, corners, cv::Mat()) << "(corner_dst) is missing";
    cv::Mat singleMatrix;
    matrix.convertTo(singleMatrix, CV_32F);
    QTest::newRow("matrix in single precision") << fileWith(singleMatrix, corners, corners) << "(calibrate) is not a table";
    QTest::newRow("matrix 2x3") << fileWith(matrix.rowRange(0, 2), corners, corners) << "(calibrate) is not a table";
    cv::Mat doubleCorners;
    corners.convertTo(doubleCorners, CV_64F);
    QTest::newRow("corners in double precision") << fileWith(matrix, doubleCorners, corners) << "(corner_src) is not a table";
    QTest::newRow("three corners") << fileWith(matrix, corners, corners.rowRange(0, 3)) << "(corner_dst) is not a table";
    QTest::newRow("two-channel corners") << fileWith(matrix, corners, corners.reshape(2)) << "(corner_dst) is not a table";
    QTest::newRow("text instead of matrix") << storageText([&](cv::FileStorage& fs) {
        fs << "calibrate" << matrix << "corner_src" << "oops" << "corner_dst" << corners;
    }) << "(corner_src) is not a table";
    QTest::newRow("list instead of matrix") << storageText([&](cv::FileStorage& fs) {
        fs << "calibrate" << "[" << 1 << 2 << 3 << "]" << "corner_src" << corners << "corner_dst" << corners;
    }) << "(calibrate) is not a table";
    QByteArray wrongCount = valid;
    wrongCount.replace("<rows>3</rows>", "<rows>30</rows>");
    QTest::newRow("rows disagree with data") << wrongCount << "(calibrate) is not a table";
    QByteArray huge = valid;
    huge.replace("<rows>3</rows>\n  <cols>3</cols>", "<rows>300000</rows>\n  <cols>300000</cols>");
    QVERIFY(huge != valid);
    QTest::newRow("header asking for gigabytes") << huge << "(calibrate) is not a table";
    cv::Mat notFinite = matrix.clone();
    notFinite.at<double>(0, 2) = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("NaN in the matrix") << fileWith(notFinite, corners, corners) << "not finite";
    cv::Mat infiniteCorner = corners.clone();
    infiniteCorner.at<float>(2, 1) = std::numeric_limits<float>::infinity();
    QTest::newRow("infinite corner") << fileWith(matrix, corners, infiniteCorner) << "not finite";
    QTest::newRow("huge file") << QByteArray(2 << 20, ' ') << "far larger";
    QByteArray word = valid;
    word.replace(word.indexOf("600."), 4, "six");
    QTest::newRow("a word among the numbers") << word << "not a number";
    QByteArray twice = valid;
    twice.replace("</opencv_storage>", valid.mid(valid.indexOf("<corner_dst"),
                                                 valid.indexOf("</corner_dst>") + 13 - valid.indexOf("<corner_dst"))
                                           + "\n</opencv_storage>");
    QTest::newRow("a node twice") << twice << "(corner_dst) is there twice";
    // OpenCV's own parser recurses once per level and runs out of stack on this.
    QByteArray deep = valid;
    deep.replace("<rows>3</rows>", QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000) + "<rows>3</rows>");
    QTest::newRow("elements nested 30000 deep") << deep << "(calibrate) is not a table";

    auto withDestination = [&](std::initializer_list<float> values) {
        return fileWith(matrix, corners, cv::Mat_<float>(4, 2, std::vector<float>(values).data()).clone());
    };
    QTest::newRow("destination on one point") << withDestination({50, 50, 50, 50, 50, 50, 50, 50}) << "do not span";
    QTest::newRow("destination on a line") << withDestination({0, 0, 100, 0, 200, 0, 300, 0}) << "do not span";
    QTest::newRow("destination crossed") << withDestination({0, 0, 100, 0, 100, 80, 0, 80}) << "do not span";
    QTest::newRow("destination mirrored") << withDestination({100, 0, 0, 0, 100, 80, 0, 80}) << "do not span";
    const cv::Mat lensMatrix = sampleLens().cameraMatrix(), lensCoefficients = sampleLens().distortion();
    QTest::newRow("camera matrix without distortion") << fileWithLens(lensMatrix, cv::Mat()) << "(distortion) is missing";
    QTest::newRow("distortion without camera matrix")
        << fileWithLens(cv::Mat(), lensCoefficients) << "(camera_matrix) is missing";
    QTest::newRow("four coefficients") << fileWithLens(lensMatrix, lensCoefficients.colRange(0, 4))
                                       << "(distortion) is not a table";
    QTest::newRow("coefficients as a column") << fileWithLens(lensMatrix, lensCoefficients.t())
                                              << "(distortion) is not a table";
    cv::Mat singleLens;
    lensMatrix.convertTo(singleLens, CV_32F);
    QTest::newRow("camera matrix in single precision") << fileWithLens(singleLens, lensCoefficients)
                                                       << "(camera_matrix) is not a table";
    cv::Mat nanCoefficient = lensCoefficients.clone();
    nanCoefficient.at<double>(1) = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("NaN coefficient") << fileWithLens(lensMatrix, nanCoefficient) << "not finite";
    cv::Mat noFocal = lensMatrix.clone();
    noFocal.at<double>(0, 0) = 0;
    QTest::newRow("no focal length") << fileWithLens(noFocal, lensCoefficients) << "describes no lens";
    cv::Mat projective = lensMatrix.clone();
    projective.at<double>(2, 0) = 0.01;
    QTest::newRow("camera matrix not affine") << fileWithLens(projective, lensCoefficients) << "describes no lens";
    QTest::newRow("destination under a pixel") << withDestination({0, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0.5f}) << "do not span";
}

void TestCalibrationFile::rejectsUnusableFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);

    writeText("Cal0.xml", text);
    QString error;
    QVERIFY(!CalibrationFile::read("Cal0.xml", &error));
    QVERIFY2(error.contains("Cal0.xml"), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestCalibrationFile::reportsAFailedWriteAndKeepsTheOldFile()
{
    // A folder where the file should be cannot be replaced by a file.
    QVERIFY(QDir().mkdir("Cal0.xml"));
    QString error;
    QVERIFY(!CalibrationFile::write("Cal0.xml", sampleCalibration(), &error));
    QVERIFY2(error.contains("Cal0.xml"), qPrintable(error));

    // A failed write into a missing folder leaves nothing half-written behind.
    QVERIFY(!CalibrationFile::write("missing/Cal1.xml", sampleCalibration(), &error));
    QVERIFY(error.contains("missing/Cal1.xml"));

    writeText("Cal2.xml", "old");
    QVERIFY(CalibrationFile::write("Cal2.xml", sampleCalibration(), &error));
    QVERIFY(CalibrationFile::read("Cal2.xml", &error));
    QCOMPARE(QDir().entryList(QStringList("Cal2.xml*"), QDir::Files).size(), 1);
}

void TestCalibrationFile::survivesDamagedFiles()
{
    QVERIFY(CalibrationFile::write("Cal0.xml", sampleCalibration(), nullptr));
    QFile original("Cal0.xml");
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray valid = original.readAll();
    original.close();

    // Cut off anywhere: never a crash, and never a calibration from half a file.
    const int closing = valid.lastIndexOf("</opencv_storage>");
    for (int length = 0; length < valid.size(); ++length) {
        writeText("Cal0.xml", valid.left(length));
        QString error;
        const bool read = bool(CalibrationFile::read("Cal0.xml", &error));
        QVERIFY2(read == (length > closing + 16), qPrintable(QString::number(length)));
        QVERIFY(read || error.contains("Cal0.xml"));
    }

    // Bytes overwritten at random: read or refused, but the program goes on.
    std::mt19937 random(20261218);
    const QByteArray garbage("<>/\"= \n\0a1.-e9[]{}%:&;");
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = valid;
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes; ++c)
            damaged[int(random() % damaged.size())] = garbage[int(random() % garbage.size())];
        writeText("Cal0.xml", damaged);
        QString error;
        const std::optional<SlotCalibration> read = CalibrationFile::read("Cal0.xml", &error);
        QVERIFY(read || !error.isEmpty());
    }
}

void TestCalibrationFile::loadsEverySlotInUse()
{
    for (int slot = 0; slot < 4; ++slot)
        QVERIFY(CalibrationFile::write(CalibrationFile::fileName(slot), sampleCalibration(), nullptr));

    const LoadedCalibrations loaded = CalibrationLoader::load(3, cv::Size(640, 360));
    QVERIFY(loaded.complete);
    QVERIFY(loaded.errors.isEmpty());
    for (int slot = 0; slot < 3; ++slot) {
        QVERIFY(loaded.loaded[slot]);
        const SlotCalibration& s = loaded.cameras[slot];
        QCOMPARE(s.sourceCorners, sampleCalibration().sourceCorners);
        QCOMPARE(s.destinationCorners, sampleCalibration().destinationCorners);
        QCOMPARE(s.map1.size(), cv::Size(640, 360));
        cv::Mat expected1, expected2;
        QVERIFY(buildMapsReference(s.matrix, cv::Size(640, 360), expected1, expected2));
        QVERIFY(cv::norm(s.map1, expected1, cv::NORM_INF) <= 1e-3);
        QVERIFY(cv::norm(s.map2, expected2, cv::NORM_INF) <= 1e-3);
    }
    // A slot not in use is not read even though its file is there.
    QVERIFY(!loaded.loaded[3]);
    QVERIFY(loaded.cameras[3].matrix.empty());
}

void TestCalibrationFile::treatsMissingAndCorruptFilesAsMissing()
{
    QVERIFY(CalibrationFile::write("Cal0.xml", sampleCalibration(), nullptr));
    writeText("Cal1.xml", "<?xml version=\"1.0\"?>\n<opencv_storage>\n<calibrate type_id=");
    // Cal2.xml missing.
    SlotCalibration singular = sampleCalibration();
    singular.matrix = cv::Mat::zeros(3, 3, CV_64F);
    QVERIFY(CalibrationFile::write("Cal3.xml", singular, nullptr));

    const LoadedCalibrations loaded = CalibrationLoader::load(4, cv::Size(320, 200));
    QVERIFY(!loaded.complete);
    QCOMPARE(loaded.loaded, (std::array<bool, 4>{true, false, false, false}));
    QCOMPARE(loaded.errors.size(), 2);
    QVERIFY(loaded.errors[0].contains("Cal1.xml"));
    QVERIFY(loaded.errors[1].contains("Cal3.xml"));
    QVERIFY(loaded.cameras[1].sourceCorners.isEmpty());
    QVERIFY(loaded.cameras[3].map1.empty());
    QVERIFY(!loaded.cameras[0].map1.empty());

    // Only a missing file: calibration incomplete, and nothing to report.
    QVERIFY(QFile::remove("Cal1.xml"));
    QVERIFY(QFile::remove("Cal3.xml"));
    const LoadedCalibrations partly = CalibrationLoader::load(2, cv::Size(320, 200));
    QVERIFY(!partly.complete);
    QVERIFY(partly.errors.isEmpty());
}

void TestCalibrationFile::unsupportedFrameSizeTurnsCalibrationOff_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::newRow("100000 square") << QSize(100000, 100000);
    QTest::newRow("wider than 65535") << QSize(65536, 480);
    QTest::newRow("more pixels than a frame may have") << QSize(40000, 40000);
    QTest::newRow("no height") << QSize(640, 0);
}

void TestCalibrationFile::unsupportedFrameSizeTurnsCalibrationOff()
{
    QFETCH(QSize, frame);
    for (int slot = 0; slot < 2; ++slot)
        QVERIFY(CalibrationFile::write(CalibrationFile::fileName(slot), sampleCalibration(), nullptr));

    const LoadedCalibrations loaded = CalibrationLoader::load(2, cv::Size(frame.width(), frame.height()));
    QVERIFY(!loaded.complete);
    QCOMPARE(loaded.loaded, (std::array<bool, 4>{}));
    // One message for the size, not one per file.
    QCOMPARE(loaded.errors.size(), 1);
    QVERIFY2(loaded.errors[0].contains(QString("%1 x %2").arg(frame.width()).arg(frame.height())),
             qPrintable(loaded.errors[0]));
    for (const SlotCalibration& slot : loaded.cameras)
        QVERIFY(slot.map1.empty() && slot.map2.empty());
}

// Tables only for the slots whose frames have the size they are built for;
// a slot whose size is not known yet gets them.
void TestCalibrationFile::buildsNoTablesForASlotOfAnotherSize()
{
    for (int slot = 0; slot < 3; ++slot)
        QVERIFY(CalibrationFile::write(CalibrationFile::fileName(slot), sampleCalibration(), nullptr));
    const cv::Size frame(640, 360);

    const LoadedCalibrations loaded =
        CalibrationLoader::load(3, frame, {frame, cv::Size(100000, 100000), cv::Size()});
    QVERIFY(loaded.complete);
    QVERIFY(loaded.errors.isEmpty());
    QCOMPARE(loaded.cameras[0].map1.size(), frame);
    QVERIFY(loaded.cameras[1].map1.empty() && loaded.cameras[1].map2.empty());
    QCOMPARE(loaded.cameras[1].destinationCorners, sampleCalibration().destinationCorners);
    QCOMPARE(loaded.cameras[2].map2.size(), frame);
}

void TestCalibrationFile::tablesBeyondTheMemoryTurnCalibrationOff()
{
    if (!AddressSpaceLimit::available())
        QSKIP("the sanitizers need the whole address space");
    QVERIFY(CalibrationFile::write("Cal0.xml", sampleCalibration(), nullptr));
    LoadedCalibrations loaded;
    {
        const AddressSpaceLimit limit(256 << 20);
        QVERIFY(limit.isActive());
        loaded = CalibrationLoader::load(1, cv::Size(65535, 4096));
    }
    QVERIFY(!loaded.complete);
    QVERIFY(!loaded.loaded[0]);
    QVERIFY(loaded.cameras[0].map1.empty());
    QCOMPARE(loaded.errors.size(), 1);
    QVERIFY2(loaded.errors[0].contains("memory") && loaded.errors[0].contains("Cal0.xml"),
             qPrintable(loaded.errors[0]));
}

QTEST_GUILESS_MAIN(TestCalibrationFile)
#include "test_calibration_file.moc"
