// The simulated cameras' identity, resolutions, parameters, stored parameter
// sets, automatic exposure and gain, and the errors of unopened or unknown devices.
#include "SimFrame.h"
#include "korvid2.h"
#include "korvid2/Backend.h"
#include "korvid2_test.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

// Every parameter of the library, read and written as a double so that one
// table can hold them all.
struct Accessor
{
    std::function<int(int, double)> set;
    std::function<int(int, double&)> get;
};

template <typename T>
Accessor intAccessor(int (*set)(int, T), int (*get)(int, T*))
{
    return {[set](int dev, double v) { return set(dev, T(v)); },
            [get](int dev, double& v) {
                T read{};
                const int status = get(dev, &read);
                v = double(read);
                return status;
            }};
}

const std::map<QString, Accessor>& accessors()
{
    static const std::map<QString, Accessor> table = {
        {"gain", intAccessor(CameraSetGain, CameraGetGain)},
        {"advanced gain", intAccessor(CameraSetAdvancedGain, CameraGetAdvancedGain)},
        {"exposure", intAccessor(CameraSetExposure, CameraGetExposure)},
        {"black level", intAccessor(CameraSetBlackLevel, CameraGetBlackLevel)},
        {"AE target", intAccessor(CameraSetAETarget, CameraGetAETarget)},
        {"delay", intAccessor(CameraSetDelay, CameraGetDelay)},
        {"timeout", intAccessor(CameraSetTimeout, CameraGetTimeout)},
        {"anti-flicker", intAccessor(CameraSetAntiFlicker, CameraGetAntiFlicker)},
        {"snap mode", intAccessor(CameraSetSnapMode, CameraGetSnapMode)},
        {"gamma", intAccessor(CameraSetGamma, CameraGetGamma)},
        {"contrast", intAccessor(CameraSetContrast, CameraGetContrast)},
        {"saturation", intAccessor(CameraSetSaturation, CameraGetSaturation)},
        {"AEC", intAccessor(CameraSetAEC, CameraGetAEC)},
        {"AGC", intAccessor(CameraSetAGC, CameraGetAGC)},
        {"mirror X", intAccessor(CameraSetMirrorX, CameraGetMirrorX)},
        {"mirror Y", intAccessor(CameraSetMirrorY, CameraGetMirrorY)},
        {"high speed", intAccessor(CameraSetHighspeed, CameraGetHighspeed)},
    };
    return table;
}

double read(const QString& name, int dev = 0)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    accessors().at(name).get(dev, value);
    return value;
}

int readInt(int (*get)(int, int*), int dev = 0)
{
    int value = -12345;
    get(dev, &value);
    return value;
}

double frameMean(int dev)
{
    const SimFrame frame = SimFrame::grab(dev);
    double sum = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            sum += frame.at(x, y);
    return frame.valid() ? sum / (double(frame.width) * frame.height) : -1;
}

// Reads `get` until two readings 150 ms apart agree.
int settledValue(int (*get)(int, int*))
{
    int previous = readInt(get);
    for (int i = 0; i < 40; ++i) {
        QTest::qWait(150);
        const int now = readInt(get);
        if (now == previous)
            return now;
        previous = now;
    }
    return -1;
}

} // namespace

class Korvid2ParametersTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void cameraCountIsLimited_data();
    void cameraCountIsLimited();
    void serialNumbersAreFixedAndDistinct();
    void resolutionList();
    void setResolution_data();
    void setResolution();

    void defaults_data();
    void defaults();
    void roundTrip_data();
    void roundTrip();
    void parametersArePerCamera();

    void loadBeforeAnySaveRestoresDefaults();
    void loadRestoresSavedValues();
    void parameterSetsAreSeparate();
    void reopenedCameraStartsFromStoredSet();
    void unknownParameterSetIsRejected_data();
    void unknownParameterSetIsRejected();

    void autoExposureBringsPictureToTarget();
    void autoGainSettlesAndKeepsExposure();

    void callsNeedAnOpenCamera_data();
    void callsNeedAnOpenCamera();
    void unknownDeviceIsRejected_data();
    void unknownDeviceIsRejected();
    void layoutFromEnvironment_data();
    void layoutFromEnvironment();
};

void Korvid2ParametersTest::init()
{
    // The plain chessboard's grey levels are what the exposure figures below were measured on.
    korvid2test::useSimulatedCameras(2, korvid2test::SimulatedLayout::Row, korvid2test::SimulatedBoard::Plain);
    korvid2test::setSimulatedFrameRate(1000);
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(CameraInit(1), int(KORVID2_OK));
}

void Korvid2ParametersTest::cleanupTestCase() { korvid2::installBackend(nullptr); }

void Korvid2ParametersTest::cameraCountIsLimited_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("four") << 4 << 4;
    QTest::newRow("more than four") << 7 << 4;
    QTest::newRow("negative") << -2 << 0;
}

void Korvid2ParametersTest::cameraCountIsLimited()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    korvid2test::useSimulatedCameras(requested);
    int count = -1;
    QCOMPARE(CameraGetCount(&count), int(KORVID2_OK));
    QCOMPARE(count, expected);
}

void Korvid2ParametersTest::serialNumbersAreFixedAndDistinct()
{
    korvid2test::useSimulatedCameras(4);
    std::set<std::string> seen;
    for (int dev = 0; dev < 4; ++dev) {
        QCOMPARE(CameraInit(dev), int(KORVID2_OK));
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        QCOMPARE(CameraReadSerialNumber(dev, buffer, 12), int(KORVID2_OK));
        buffer[12] = '\0';
        const std::string serial(buffer);
        QVERIFY2(!serial.empty() && serial.size() < 12, serial.c_str());
        seen.insert(serial);
    }
    QCOMPARE(int(seen.size()), 4);

    // A fresh set of cameras has the same serials: the program matches slots by them.
    korvid2test::useSimulatedCameras(4);
    CameraInit(2);
    char again[16] = {};
    CameraReadSerialNumber(2, again, 12);
    QVERIFY(seen.count(again) == 1);
}

void Korvid2ParametersTest::resolutionList()
{
    int count = 0;
    QCOMPARE(CameraGetResolutionCount(0, &count), int(KORVID2_OK));
    QCOMPARE(count, 3);
    const int expected[3][2] = {{2560, 1440}, {1920, 1080}, {1280, 720}};
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0;
        QCOMPARE(CameraGetResolution(0, i, &w, &h), int(KORVID2_OK));
        QCOMPARE(w, expected[i][0]);
        QCOMPARE(h, expected[i][1]);
    }
    int w = 0, h = 0;
    QCOMPARE(CameraGetResolution(0, 3, &w, &h), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraGetResolution(0, -1, &w, &h), int(KORVID2_ERR_ARGUMENT));
    CameraGetImageSize(0, &w, &h);
    QCOMPARE(QSize(w, h), QSize(2560, 1440));
}

void Korvid2ParametersTest::setResolution_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("size");
    QTest::newRow("second") << 1 << int(KORVID2_OK) << QSize(1920, 1080);
    QTest::newRow("third") << 2 << int(KORVID2_OK) << QSize(1280, 720);
    QTest::newRow("past the list") << 3 << int(KORVID2_ERR_ARGUMENT) << QSize(2560, 1440);
    QTest::newRow("negative") << -1 << int(KORVID2_ERR_ARGUMENT) << QSize(2560, 1440);
}

void Korvid2ParametersTest::setResolution()
{
    QFETCH(int, index);
    QFETCH(int, status);
    QFETCH(QSize, size);
    int w = 0, h = 0;
    CameraGetResolution(0, std::max(0, std::min(index, 2)), &w, &h);
    QCOMPARE(CameraSetResolution(0, index, &w, &h), status);
    CameraGetImageSize(0, &w, &h);
    QCOMPARE(QSize(w, h), size);
    int bytes = 0;
    CameraGetImageBufferSize(0, &bytes, KORVID2_FORMAT_RGB24);
    QCOMPARE(bytes, size.width() * 3 * size.height());
    CameraGetImageSize(1, &w, &h);
    QCOMPARE(QSize(w, h), QSize(2560, 1440));
}

void Korvid2ParametersTest::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("expected");
    QTest::newRow("gain") << "gain" << 16.0;
    QTest::newRow("advanced gain") << "advanced gain" << 0.0;
    QTest::newRow("exposure") << "exposure" << 1000.0;
    QTest::newRow("black level") << "black level" << 0.0;
    QTest::newRow("AE target") << "AE target" << 120.0;
    QTest::newRow("delay") << "delay" << 0.0;
    QTest::newRow("timeout") << "timeout" << 1500.0;
    QTest::newRow("anti-flicker") << "anti-flicker" << 0.0;
    QTest::newRow("snap mode") << "snap mode" << 1.0;
    QTest::newRow("gamma") << "gamma" << 1.0;
    QTest::newRow("contrast") << "contrast" << 1.0;
    QTest::newRow("saturation") << "saturation" << 1.0;
    QTest::newRow("AEC") << "AEC" << 0.0;
    QTest::newRow("AGC") << "AGC" << 0.0;
    QTest::newRow("mirror X") << "mirror X" << 0.0;
    QTest::newRow("mirror Y") << "mirror Y" << 0.0;
    QTest::newRow("high speed") << "high speed" << 0.0;
}

void Korvid2ParametersTest::defaults()
{
    QFETCH(QString, name);
    QFETCH(double, expected);
    double value = -1;
    QCOMPARE(accessors().at(name).get(0, value), int(KORVID2_OK));
    QCOMPARE(value, expected);
}

void Korvid2ParametersTest::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("accepted");
    const struct
    {
        const char* name;
        double low, high;
    } ranges[] = {
        {"gain", 0, 255}, {"advanced gain", 0, 3}, {"exposure", 1, 80000}, {"black level", 0, 255},
        {"AE target", 0, 255}, {"delay", 0, 10000}, {"timeout", 0, 600000}, {"anti-flicker", 0, 2},
        {"snap mode", 1, 2}, {"gamma", 0.3, 3}, {"contrast", 0, 2}, {"saturation", 0, 2},
    };
    for (const auto& r : ranges) {
        const bool real = QString(r.name) == "gamma" || QString(r.name) == "contrast" || QString(r.name) == "saturation";
        const double step = real ? 0.01 : 1;
        QTest::addRow("%s lowest", r.name) << r.name << r.low << true;
        QTest::addRow("%s highest", r.name) << r.name << r.high << true;
        QTest::addRow("%s below", r.name) << r.name << r.low - step << false;
        QTest::addRow("%s above", r.name) << r.name << r.high + step << false;
    }
    QTest::newRow("gamma from a slider") << "gamma" << 155 / 100.0 << true;
    QTest::newRow("gamma lowest slider step") << "gamma" << 30 / 100.0 << true;
    QTest::newRow("gamma not a number") << "gamma" << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("contrast infinite") << "contrast" << std::numeric_limits<double>::infinity() << false;
    for (const char* flag : {"AEC", "AGC", "mirror X", "mirror Y", "high speed"})
        QTest::addRow("%s on", flag) << flag << 1.0 << true;
}

void Korvid2ParametersTest::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(bool, accepted);
    const Accessor& accessor = accessors().at(name);
    const double before = read(name);
    QCOMPARE(accessor.set(0, value), accepted ? int(KORVID2_OK) : int(KORVID2_ERR_ARGUMENT));
    double after = -1;
    QCOMPARE(accessor.get(0, after), int(KORVID2_OK));
    if (accepted)
        QCOMPARE(after, value);
    else
        QCOMPARE(after, before);
}

void Korvid2ParametersTest::parametersArePerCamera()
{
    CameraSetGain(0, 99);
    CameraSetGamma(0, 2.5);
    CameraSetTimeout(0, 700);
    QCOMPARE(read("gain", 1), 16.0);
    QCOMPARE(read("gamma", 1), 1.0);
    QCOMPARE(read("timeout", 1), 1500.0);
}

void Korvid2ParametersTest::loadBeforeAnySaveRestoresDefaults()
{
    CameraSetGain(0, 200);
    CameraSetContrast(0, 0.5);
    CameraSetMirrorY(0, true);
    QCOMPARE(CameraLoadParameter(0, 0), int(KORVID2_OK));
    QCOMPARE(read("gain"), 16.0);
    QCOMPARE(read("contrast"), 1.0);
    QCOMPARE(read("mirror Y"), 0.0);
}

void Korvid2ParametersTest::loadRestoresSavedValues()
{
    CameraSetGain(0, 40);
    CameraSetExposure(0, 2500);
    CameraSetGamma(0, 1.5);
    CameraSetMirrorX(0, true);
    CameraSetAntiFlicker(0, 2);
    QCOMPARE(CameraSaveParameter(0, 0), int(KORVID2_OK));
    CameraSetGain(0, 80);
    CameraSetExposure(0, 100);
    CameraSetGamma(0, 2.0);
    CameraSetMirrorX(0, false);
    CameraSetAntiFlicker(0, 0);
    CameraSetTimeout(0, 900);
    QCOMPARE(CameraLoadParameter(0, 0), int(KORVID2_OK));
    QCOMPARE(read("gain"), 40.0);
    QCOMPARE(read("exposure"), 2500.0);
    QCOMPARE(read("gamma"), 1.5);
    QCOMPARE(read("mirror X"), 1.0);
    QCOMPARE(read("anti-flicker"), 2.0);
    // The time-out belongs to the connection, not to the sensor's parameters.
    QCOMPARE(read("timeout"), 900.0);
}

void Korvid2ParametersTest::parameterSetsAreSeparate()
{
    CameraSetGain(0, 50);
    QCOMPARE(CameraSaveParameter(0, 1), int(KORVID2_OK));
    CameraSetGain(1, 70);
    CameraSaveParameter(1, 0);
    CameraLoadParameter(0, 0);
    QCOMPARE(read("gain"), 16.0);
    CameraLoadParameter(0, 1);
    QCOMPARE(read("gain"), 50.0);
}

void Korvid2ParametersTest::reopenedCameraStartsFromStoredSet()
{
    CameraSetBlackLevel(0, 33);
    CameraSaveParameter(0, 0);
    CameraSetBlackLevel(0, 90);
    int w = 0, h = 0;
    CameraSetResolution(0, 2, &w, &h);
    QCOMPARE(CameraFree(0), int(KORVID2_OK));
    QCOMPARE(CameraInit(0), int(KORVID2_OK));
    QCOMPARE(read("black level"), 33.0);
    CameraGetImageSize(0, &w, &h);
    QCOMPARE(QSize(w, h), QSize(2560, 1440));
}

void Korvid2ParametersTest::unknownParameterSetIsRejected_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("negative") << -1;
    QTest::newRow("past the last") << 4;
}

void Korvid2ParametersTest::unknownParameterSetIsRejected()
{
    QFETCH(int, set);
    QCOMPARE(CameraSaveParameter(0, set), int(KORVID2_ERR_ARGUMENT));
    QCOMPARE(CameraLoadParameter(0, set), int(KORVID2_ERR_ARGUMENT));
}

void Korvid2ParametersTest::autoExposureBringsPictureToTarget()
{
    // A dim target, so that no part of the picture clips and its mean is the target.
    CameraSetAETarget(0, 60);
    CameraSetAEC(0, true);
    const int reached = settledValue(CameraGetExposure);
    QVERIFY2(reached > 300 && reached < 700, QByteArray::number(reached));
    QVERIFY(std::abs(frameMean(0) - 60) < 6);
    QCOMPARE(read("gain"), 16.0);

    // Switched off, the camera keeps the value it reached.
    CameraSetAEC(0, false);
    QCOMPARE(readInt(CameraGetExposure), reached);
    CameraSetAETarget(0, 200);
    QTest::qWait(300);
    QCOMPARE(readInt(CameraGetExposure), reached);
}

void Korvid2ParametersTest::autoGainSettlesAndKeepsExposure()
{
    CameraSetAETarget(0, 200);
    CameraSetAGC(0, true);
    const int reached = settledValue(CameraGetGain);
    QVERIFY2(reached > 30 && reached < 60, QByteArray::number(reached));
    QCOMPARE(read("exposure"), 1000.0);
}

void Korvid2ParametersTest::callsNeedAnOpenCamera_data()
{
    QTest::addColumn<QString>("call");
    for (const char* call : {"free", "serial", "image size", "buffer size", "query", "trigger", "resolution count",
                             "resolution", "set resolution", "load", "save"})
        QTest::newRow(call) << call;
    for (const auto& entry : accessors()) {
        QTest::addRow("set %s", qPrintable(entry.first)) << "set " + entry.first;
        QTest::addRow("get %s", qPrintable(entry.first)) << "get " + entry.first;
    }
}

void Korvid2ParametersTest::callsNeedAnOpenCamera()
{
    QFETCH(QString, call);
    const auto status = [&](int dev) {
        int a = 0, b = 0;
        double value = 0;
        char text[16];
        unsigned char pixels[16];
        int size = sizeof pixels;
        if (call == "free") return CameraFree(dev);
        if (call == "serial") return CameraReadSerialNumber(dev, text, 12);
        if (call == "image size") return CameraGetImageSize(dev, &a, &b);
        if (call == "buffer size") return CameraGetImageBufferSize(dev, &a, KORVID2_FORMAT_GREY8);
        if (call == "query") return CameraQueryImage(dev, pixels, &size, KORVID2_FORMAT_GREY8);
        if (call == "trigger") return CameraTriggerShot(dev);
        if (call == "resolution count") return CameraGetResolutionCount(dev, &a);
        if (call == "resolution") return CameraGetResolution(dev, 0, &a, &b);
        if (call == "set resolution") return CameraSetResolution(dev, 0, &a, &b);
        if (call == "load") return CameraLoadParameter(dev, 0);
        if (call == "save") return CameraSaveParameter(dev, 0);
        const Accessor& accessor = accessors().at(call.mid(4));
        // 1 is a valid value of every parameter.
        return call.startsWith("set ") ? accessor.set(dev, 1) : accessor.get(dev, value);
    };

    korvid2test::useSimulatedCameras(2);
    QCOMPARE(status(0), int(KORVID2_ERR_NOT_OPEN));
    CameraInit(0);
    CameraInit(1);
    CameraFree(0);
    QCOMPARE(status(0), int(KORVID2_ERR_NOT_OPEN));
    // Closing one camera leaves the other at work.
    QVERIFY(status(1) != KORVID2_ERR_NOT_OPEN);
}

void Korvid2ParametersTest::unknownDeviceIsRejected_data()
{
    QTest::addColumn<int>("dev");
    QTest::newRow("negative") << -1;
    QTest::newRow("one past the count") << 2;
    QTest::newRow("far past") << 1000;
}

void Korvid2ParametersTest::unknownDeviceIsRejected()
{
    QFETCH(int, dev);
    int value = 0;
    QCOMPARE(CameraInit(dev), int(KORVID2_ERR_INDEX));
    QCOMPARE(CameraGetGain(dev, &value), int(KORVID2_ERR_INDEX));
    QCOMPARE(CameraSetExposure(dev, 10), int(KORVID2_ERR_INDEX));
    korvid2test::failQueries(dev, 1);
    double x = 0, y = 0;
    QVERIFY(!korvid2test::gridPoint(dev, 0, 0, x, y));
    QCOMPARE(korvid2test::calibrationRegion(dev).xCount, 0);
}

void Korvid2ParametersTest::layoutFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("grid") << QByteArray("grid") << int(korvid2test::SimulatedLayout::Grid);
    QTest::newRow("grid in capitals") << QByteArray("GRID") << int(korvid2test::SimulatedLayout::Grid);
    QTest::newRow("row") << QByteArray("row") << int(korvid2test::SimulatedLayout::Row);
    QTest::newRow("unknown") << QByteArray("diagonal") << int(korvid2test::SimulatedLayout::Row);
    QTest::newRow("unset") << QByteArray() << int(korvid2test::SimulatedLayout::Row);
}

void Korvid2ParametersTest::layoutFromEnvironment()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    korvid2test::useSimulatedCameras(4, korvid2test::SimulatedLayout(expected));
    const korvid2test::CalibrationRegion wanted = korvid2test::calibrationRegion(1);

    if (value.isNull())
        qunsetenv("KORVID2_SIMULATED_LAYOUT");
    else
        qputenv("KORVID2_SIMULATED_LAYOUT", value);
    korvid2::installBackend(korvid2::makeSimulatedBackend(4));
    qunsetenv("KORVID2_SIMULATED_LAYOUT");
    const korvid2test::CalibrationRegion got = korvid2test::calibrationRegion(1);
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(got.x[k], wanted.x[k]);
        QCOMPARE(got.y[k], wanted.y[k]);
    }
}

QTEST_GUILESS_MAIN(Korvid2ParametersTest)
#include "test_korvid2_parameters.moc"
