#include "Prompt.h"
#include "SettingDialog.h"
#include "SettingHost.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

int callCount() { return static_cast<int>(korvid2test::callLog().size()); }

// Stands in for the main window: a settings file of the test's own, a slot
// table in which slot 0 is served by device 1, and the calls it receives.
class FakeHost : public SettingHost
{
public:
    explicit FakeHost(const QString& iniFile)
        : store(iniFile, QSettings::IniFormat)
    {
        store.setIniCodec("UTF-8");
    }

    int cameraCount() const override { return cameras; }
    int demoCount() const override { return demo; }
    int slotDevice(int slot) const override { return devices.value(slot, -1); }
    QString cameraSerial(int slot) const override { return serials.value(slot); }
    SettingAccess settings() override { return SettingAccess(store); }
    void pauseVideo() override { pausedAt << callCount(); }
    void streamVideo() override { streamedAt << callCount(); }
    void setSceneDateTimeFormat(const QString& format) override { sceneFormats << format; }
    void applySerialPort() override { portsApplied << store.value("File/Port").toString(); }
    void applyMeasureUnits() override { ++unitsApplied; }

    int cameras = 2;
    int demo = 0;
    QVector<int> devices{1, 0};
    QStringList serials{"KS2560A0002", "KS2560A0001"};
    QSettings store;
    QVector<int> pausedAt;
    QVector<int> streamedAt;
    QStringList sceneFormats;
    QStringList portsApplied; // the stored port each time the window was told to apply it
    int unitsApplied = 0;
};

struct CameraState
{
    double gamma;
    double contrast;
    double saturation;
    int blackLevel;
    int advancedGain;
    bool autoGain;
    int gain;
    bool autoExposure;
    int exposure;
    int timeout;
    int aeTarget;
    int antiFlicker;
    bool mirrorX;
    bool mirrorY;
    bool highspeed;
    int frameDelay;
    int snapMode;
};

void putIntoCamera(int dev, const CameraState& state)
{
    CameraSetGamma(dev, state.gamma);
    CameraSetContrast(dev, state.contrast);
    CameraSetSaturation(dev, state.saturation);
    CameraSetBlackLevel(dev, state.blackLevel);
    CameraSetAdvancedGain(dev, state.advancedGain);
    CameraSetAGC(dev, state.autoGain);
    CameraSetGain(dev, state.gain);
    CameraSetAEC(dev, state.autoExposure);
    CameraSetExposure(dev, state.exposure);
    CameraSetTimeout(dev, state.timeout);
    CameraSetAETarget(dev, state.aeTarget);
    CameraSetAntiFlicker(dev, state.antiFlicker);
    CameraSetMirrorX(dev, state.mirrorX);
    CameraSetMirrorY(dev, state.mirrorY);
    CameraSetHighspeed(dev, state.highspeed);
    CameraSetDelay(dev, state.frameDelay);
    CameraSetSnapMode(dev, state.snapMode);
}

const CameraState firstState{1.2, 0.9, 1.1, 5, 1, false, 20, false, 100, 1500, 60, 1, false, false, false, 100, 1};
const CameraState secondState{2.5, 1.5, 0.4, 40, 3, false, 99, false, 900, 3000, 120, 0, true, true, true, 700, 2};

} // namespace

class TestSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectingTheSecondCamera_data();
    void selectingTheSecondCamera();
    void resolutionChoiceIsSent();
    void controlsSendTheirValue_data();
    void controlsSendTheirValue();
    void gammaSliderAndRefresh_data();
    void gammaSliderAndRefresh();
    void exposureFollowsTheScale();
    void spinBoxSendsAsItsSliderDoes_data();
    void spinBoxSendsAsItsSliderDoes();
    void spinBoxShowsItsSliderInUnits();
    void enterInAFieldPressesNoButton_data();
    void enterInAFieldPressesNoButton();
    void storedExposureScaleLoads_data();
    void storedExposureScaleLoads();
    void loadedScaleStaysUntilTheSliderMoves_data();
    void loadedScaleStaysUntilTheSliderMoves();
    void scaleLoadsAfterTheRefresh_data();
    void scaleLoadsAfterTheRefresh();
    void autoGainOffShowsTheReachedGain();
    void autoExposureOffShowsTheReachedExposure();
    void antiFlickerWithMainsFrequency();
    void frameDelayInHundreds();
    void triggerModeOnAndOff();
    void triggerSourceAndActivationReachTheCamera();
    void parameterButtonsPauseCapture_data();
    void parameterButtonsPauseCapture();
    void noCameraMeansNoLibraryCall_data();
    void noCameraMeansNoLibraryCall();

    void optionsLoadWithoutWriting();
    void storedOptionsAreShown();
    void delayField_data();
    void delayField();
    void setSaveDelay();
    void fileTypeClick_data();
    void fileTypeClick();
    void storedFileTypeSelects_data();
    void storedFileTypeSelects();
    void qualityDragWritesEveryStep();
    void qualityTypedInTheSpinBox();
    void storedQualityBeyondRangeIsClamped();
    void storedPortMissingFromTheList();
    void choosingAPortStoresIt();
    void typedPortPathIsStored();
    void storedLinkSharesAppliedAtStart_data();
    void storedLinkSharesAppliedAtStart();
    void linkShareOfTheSelectedCamera();
    void linkSharedEvenly_data();
    void linkSharedEvenly();
    void storedSerialLineShown_data();
    void storedSerialLineShown();
    void choosingSerialFramingStoresIt_data();
    void choosingSerialFramingStoresIt();
    void dateTimeFormatReachesTheScene();
    void measureUnitsReachTheLabels();
    void folderChooser_data();
    void folderChooser();
    void typedFolderIsStored_data();
    void typedFolderIsStored();
    void saveCapturedCheckBox();
    void storedColourChoiceIsShown_data();
    void storedColourChoiceIsShown();
    void colourChoiceIsStoredForTheNextStart();
    void retranslateReloadsOptions();

private:
    SettingDialog& openDialog();
    template <typename T>
    T* widget(const char* name);
    QStringList log() const;
    QStringList setCalls() const;
    QVariant onDisk(const QString& key) const;

    std::unique_ptr<QTemporaryDir> dir;
    QString previousDir;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<SettingDialog> dialog;
};

void TestSettingDialog::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    previousDir = QDir::currentPath();
    QDir::setCurrent(dir->path());
    korvid2test::useSimulatedCameras(2);
    CameraInit(0);
    CameraInit(1);
    putIntoCamera(0, firstState);
    putIntoCamera(1, firstState);
    korvid2test::setCallLogging(true);
    korvid2test::clearCallLog();
    host = std::make_unique<FakeHost>(dir->filePath("setting.ini"));
}

void TestSettingDialog::cleanup()
{
    dialog.reset();
    host.reset();
    Prompt::clearAnswerer();
    korvid2test::setCallLogging(false);
    korvid2test::clearCallLog();
    QDir::setCurrent(previousDir);
    dir.reset();
}

SettingDialog& TestSettingDialog::openDialog()
{
    dialog = std::make_unique<SettingDialog>(nullptr, host.get());
    return *dialog;
}

template <typename T>
T* TestSettingDialog::widget(const char* name)
{
    T* found = dialog->findChild<T*>(name);
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

QStringList TestSettingDialog::log() const
{
    QStringList lines;
    for (const std::string& line : korvid2test::callLog())
        lines << QString::fromStdString(line);
    return lines;
}

QStringList TestSettingDialog::setCalls() const { return log().filter(QRegularExpression("^CameraSet")); }

// The file's text itself: stores in one process share unflushed changes,
// so only the text shows what a restart would find.
QVariant TestSettingDialog::onDisk(const QString& key) const
{
    QFile file(dir->filePath("setting.ini"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QVariant();
    const QString group = key.section('/', 0, 0);
    const QString name = key.section('/', 1);
    QString currentGroup;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.startsWith('[')) {
            currentGroup = line.mid(1, line.indexOf(']') - 1);
        } else if (currentGroup == group && line.section('=', 0, 0) == name) {
            return line.section('=', 1);
        }
    }
    return QVariant();
}

void TestSettingDialog::selectingTheSecondCamera_data()
{
    QTest::addColumn<bool>("differs");
    QTest::addColumn<QStringList>("writtenBack");

    QTest::newRow("same values: nothing written") << false << QStringList();
    QTest::newRow("other values: each written back as read")
        << true
        << QStringList{"CameraSetGamma 0 2.5",      "CameraSetContrast 0 1.5",  "CameraSetSaturation 0 0.4",
                       "CameraSetBlackLevel 0 40",  "CameraSetAdvancedGain 0 3", "CameraSetGain 0 99",
                       "CameraSetExposure 0 900",   "CameraSetTimeout 0 3000",  "CameraSetAETarget 0 120",
                       "CameraSetAntiFlicker 0 0",  "CameraSetMirrorX 0 1",     "CameraSetMirrorY 0 1",
                       "CameraSetHighspeed 0 1",    "CameraSetDelay 0 700"};
}

// A control that moves on the way writes its value back at once, right after
// its read; values that the controls hold exactly reach the camera unchanged.
void TestSettingDialog::selectingTheSecondCamera()
{
    QFETCH(bool, differs);
    QFETCH(QStringList, writtenBack);

    const CameraState& state = differs ? secondState : firstState;
    putIntoCamera(0, state);
    openDialog();
    QCOMPARE(dialog->currentDevice(), 1);
    korvid2test::clearCallLog();

    widget<QComboBox>("cbCamera")->setCurrentIndex(1);

    QCOMPARE(dialog->currentDevice(), 0);
    const QStringList calls = log();
    for (const QString& line : calls)
        QVERIFY2(line.endsWith(" 0") || line.contains(" 0 "), qPrintable(line));
    const QStringList reads{"CameraGetGamma 0",      "CameraGetContrast 0",     "CameraGetSaturation 0",
                            "CameraGetBlackLevel 0", "CameraGetAdvancedGain 0", "CameraGetAGC 0",
                            "CameraGetGain 0",       "CameraGetAEC 0",          "CameraGetExposure 0",
                            "CameraGetTimeout 0",    "CameraGetAETarget 0",     "CameraGetAntiFlicker 0",
                            "CameraGetMirrorX 0",    "CameraGetMirrorY 0",      "CameraGetHighspeed 0",
                            "CameraGetDelay 0",      "CameraGetSnapMode 0"};
    QStringList expected;
    for (const QString& read : reads) {
        expected << read;
        const QString parameter = read.section(' ', 0, 0).mid(int(strlen("CameraGet")));
        expected << writtenBack.filter(QRegularExpression("^CameraSet" + parameter + " "));
    }
    // Then the link: a simulated camera's has no bandwidth control to read.
    expected << "CameraGetLinkType 0";
    // Resolutions and the trigger fill lists of their own, tested apart.
    QCOMPARE(calls.filter(QRegularExpression("^Camera(Get|Set)(?!Resolution|Trigger)")), expected);

    int count = 0;
    CameraGetResolutionCount(0, &count);
    QVERIFY(count > 0);
    auto* resolutions = widget<QComboBox>("cbResolution");
    QCOMPARE(resolutions->count(), count);
    QCOMPARE(resolutions->currentIndex(), 0);
    int width = 0;
    int height = 0;
    CameraGetResolution(0, count - 1, &width, &height);
    QCOMPARE(resolutions->itemText(count - 1), QString("%1*%2").arg(width).arg(height));

    QCOMPARE(widget<QSlider>("hsGamma")->value(), int(std::lround(state.gamma * 100)));
    QCOMPARE(widget<QSlider>("hsContrast")->value(), int(std::lround(state.contrast * 100)));
    QCOMPARE(widget<QSlider>("hsSaturation")->value(), int(std::lround(state.saturation * 100)));
    QCOMPARE(widget<QSlider>("hsBlackLevel")->value(), state.blackLevel);
    QCOMPARE(widget<QSlider>("hsAdvancedGain")->value(), state.advancedGain);
    QVERIFY(!widget<QCheckBox>("chkAutoGain")->isChecked());
    QVERIFY(widget<QSlider>("hsGain")->isEnabled());
    QCOMPARE(widget<QSlider>("hsGain")->value(), state.gain);
    QVERIFY(!widget<QCheckBox>("chkAutoExposure")->isChecked());
    QVERIFY(widget<QSlider>("hsExposure")->isEnabled());
    QCOMPARE(widget<QSlider>("hsExposure")->value(), state.exposure);
    QCOMPARE(widget<QLabel>("lblExposure")->text(), QString::number(state.exposure));
    QCOMPARE(widget<QSlider>("hsTimeOut")->value(), state.timeout);
    QCOMPARE(widget<QLabel>("lblTimeOut")->text(), QString::number(state.timeout));
    QCOMPARE(widget<QSlider>("hsAETarget")->value(), state.aeTarget);
    QCOMPARE(widget<QCheckBox>("chkAntiFlicker")->isChecked(), state.antiFlicker != 0);
    QCOMPARE(widget<QCheckBox>("cbMirrorX")->isChecked(), state.mirrorX);
    QCOMPARE(widget<QCheckBox>("cbMirrorY")->isChecked(), state.mirrorY);
    QCOMPARE(widget<QCheckBox>("cbHighspeed")->isChecked(), state.highspeed);
    QCOMPARE(widget<QSlider>("hsFrameSpeed")->value(), state.frameDelay / 100);
    QCOMPARE(widget<QCheckBox>("cbSnapMode")->isChecked(), state.snapMode == 2);

    double gamma = 0;
    CameraGetGamma(0, &gamma);
    QCOMPARE(gamma, state.gamma);
    double saturation = 0;
    CameraGetSaturation(0, &saturation);
    QCOMPARE(saturation, state.saturation);
    int delay = 0;
    CameraGetDelay(0, &delay);
    QCOMPARE(delay, state.frameDelay);
}

void TestSettingDialog::resolutionChoiceIsSent()
{
    openDialog();
    auto* resolutions = widget<QComboBox>("cbResolution");
    QVERIFY(resolutions->count() >= 2);
    int width = 0;
    int height = 0;
    CameraGetResolution(1, 1, &width, &height);
    korvid2test::clearCallLog();

    resolutions->setCurrentIndex(1);

    QCOMPARE(log(), QStringList({"CameraGetResolution 1 1", QString("CameraSetResolution 1 1 %1 %2").arg(width).arg(height)}));
}

void TestSettingDialog::controlsSendTheirValue_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("labelText");

    QTest::newRow("gamma") << "hsGamma" << 155 << "CameraSetGamma 1 1.55" << "lblGamm" << "1.55";
    QTest::newRow("contrast") << "hsContrast" << 150 << "CameraSetContrast 1 1.5" << "lblContrast" << "1.5";
    QTest::newRow("saturation") << "hsSaturation" << 55 << "CameraSetSaturation 1 0.55" << "lblSaturation" << "0.55";
    QTest::newRow("black level") << "hsBlackLevel" << 12 << "CameraSetBlackLevel 1 12" << "lblBlack" << "12";
    QTest::newRow("advanced gain") << "hsAdvancedGain" << 2 << "CameraSetAdvancedGain 1 2" << "lblAdvancedGain" << "2";
    QTest::newRow("gain") << "hsGain" << 30 << "CameraSetGain 1 30" << "lblGain" << "30";
    QTest::newRow("AE target") << "hsAETarget" << 100 << "CameraSetAETarget 1 100" << "lblTarget" << "100";
    QTest::newRow("timeout") << "hsTimeOut" << 2000 << "CameraSetTimeout 1 2000" << "lblTimeOut" << "2000";
    QTest::newRow("mirror x") << "cbMirrorX" << 1 << "CameraSetMirrorX 1 1" << "" << "";
    QTest::newRow("mirror y") << "cbMirrorY" << 1 << "CameraSetMirrorY 1 1" << "" << "";
    QTest::newRow("high speed") << "cbHighspeed" << 1 << "CameraSetHighspeed 1 1" << "" << "";
}

void TestSettingDialog::controlsSendTheirValue()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, call);
    QFETCH(QString, label);
    QFETCH(QString, labelText);

    openDialog();
    korvid2test::clearCallLog();
    QObject* target = dialog->findChild<QObject*>(control);
    QVERIFY(target);
    if (auto* slider = qobject_cast<QSlider*>(target)) {
        QVERIFY(slider->value() != value);
        slider->setValue(value);
    } else {
        auto* box = qobject_cast<QCheckBox*>(target);
        QVERIFY(box && box->isChecked() != bool(value));
        box->setChecked(value);
    }

    QCOMPARE(log(), QStringList{call});
    if (!label.isEmpty())
        QCOMPARE(widget<QLabel>(qPrintable(label))->text(), labelText);
}

void TestSettingDialog::gammaSliderAndRefresh_data()
{
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<double>("cameraGamma");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QStringList>("writtenBack");
    QTest::addColumn<double>("cameraAfter");

    QTest::newRow("1.557 moves the slider") << 120 << 1.557 << 155 << "1.557" << QStringList{"CameraSetGamma 1 1.55"} << 1.55;
    QTest::newRow("1.557 with the slider at 155") << 155 << 1.557 << 155 << "1.557" << QStringList() << 1.557;
    QTest::newRow("1.15 stays at 115") << 120 << 1.15 << 115 << "1.15" << QStringList{"CameraSetGamma 1 1.15"} << 1.15;
    QTest::newRow("0.57 stays at 57") << 120 << 0.57 << 57 << "0.57" << QStringList{"CameraSetGamma 1 0.57"} << 0.57;
    QTest::newRow("2.999") << 120 << 2.999 << 299 << "2.999" << QStringList{"CameraSetGamma 1 2.99"} << 2.99;
}

void TestSettingDialog::gammaSliderAndRefresh()
{
    QFETCH(int, shownBefore);
    QFETCH(double, cameraGamma);
    QFETCH(int, position);
    QFETCH(QString, labelText);
    QFETCH(QStringList, writtenBack);
    QFETCH(double, cameraAfter);

    openDialog();
    auto* gamma = widget<QSlider>("hsGamma");
    gamma->setValue(shownBefore);
    CameraSetGamma(1, cameraGamma);
    korvid2test::clearCallLog();

    dialog->refreshCameraControls();

    QCOMPARE(gamma->value(), position);
    QCOMPARE(widget<QLabel>("lblGamm")->text(), labelText);
    QCOMPARE(setCalls(), writtenBack);
    double kept = 0;
    CameraGetGamma(1, &kept);
    QCOMPARE(kept, cameraAfter);
}

void TestSettingDialog::exposureFollowsTheScale()
{
    host->store.setValue("Control/ExposureScale", 3);
    openDialog();
    auto* exposure = widget<QSlider>("hsExposure");
    korvid2test::clearCallLog();

    exposure->setValue(100);
    QCOMPARE(setCalls(), QStringList{"CameraSetExposure 1 300"});
    QCOMPARE(widget<QLabel>("lblExposure")->text(), QString("300"));

    CameraSetExposure(1, 1000);
    korvid2test::clearCallLog();
    dialog->refreshCameraControls();
    QCOMPARE(exposure->value(), 333);
    QCOMPARE(widget<QLabel>("lblExposure")->text(), QString("1000"));
    QCOMPARE(setCalls(), QStringList{"CameraSetExposure 1 999"});
    int inCamera = 0;
    CameraGetExposure(1, &inCamera);
    QCOMPARE(inCamera, 999);

    CameraSetExposure(1, 1001);
    korvid2test::clearCallLog();
    dialog->refreshCameraControls();
    QCOMPARE(exposure->value(), 333);
    QCOMPARE(widget<QLabel>("lblExposure")->text(), QString("1001"));
    QVERIFY2(setCalls().isEmpty(), qPrintable(setCalls().join('\n')));

    widget<QSlider>("hsExposureScale")->setValue(5);
    QCOMPARE(host->store.value("Control/ExposureScale").toInt(), 5);
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), QString("5"));
    QCOMPARE(exposure->value(), 333);
    QVERIFY(setCalls().isEmpty());

    exposure->setValue(334);
    QCOMPARE(setCalls(), QStringList{"CameraSetExposure 1 1670"});
}

void TestSettingDialog::spinBoxSendsAsItsSliderDoes_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const char* spin, double value, const char* slider, int position,
                        QStringList calls, const char* shown) {
        QTest::newRow(name) << spin << value << slider << position << calls << QString::fromUtf8(shown);
    };
    row("gamma", "sbGamma", 1.55, "hsGamma", 155, {"CameraSetGamma 1 1.55"}, "1.55");
    row("black level", "sbBlackLevel", 12, "hsBlackLevel", 12, {"CameraSetBlackLevel 1 12"}, "12 / 255");
    row("gain", "sbGain", 30, "hsGain", 30, {"CameraSetGain 1 30"}, "30 / 255");
    // Three microseconds a step: the nearest step is sent and shown.
    row("exposure between steps", "sbExposure", 1000, "hsExposure", 333, {"CameraSetExposure 1 999"}, "999 µs");
    row("timeout", "sbTimeOut", 2345, "hsTimeOut", 2345, {"CameraSetTimeout 1 2345"}, "2345 ms");
    row("timeout beyond the range", "sbTimeOut", 9000, "hsTimeOut", 5000, {"CameraSetTimeout 1 5000"}, "5000 ms");
    row("frame delay", "sbFrameSpeed", 300, "hsFrameSpeed", 3, {"CameraSetDelay 1 300"}, "300");
    row("the value it shows already", "sbAETarget", 60, "hsAETarget", 60, {}, "60 / 255");
}

void TestSettingDialog::spinBoxSendsAsItsSliderDoes()
{
    QFETCH(QString, spin);
    QFETCH(double, value);
    QFETCH(QString, slider);
    QFETCH(int, position);
    QFETCH(QStringList, calls);
    QFETCH(QString, shown);
    host->store.setValue("Control/ExposureScale", 3);
    openDialog();
    auto* box = widget<QDoubleSpinBox>(qPrintable(spin));
    QVERIFY(box->isEnabled());
    QVERIFY(!box->keyboardTracking()); // typing sends only the finished value
    korvid2test::clearCallLog();
    box->setValue(value);
    QCOMPARE(widget<QSlider>(qPrintable(slider))->value(), position);
    QCOMPARE(setCalls(), calls);
    QCOMPARE(box->text(), shown);
}

void TestSettingDialog::spinBoxShowsItsSliderInUnits()
{
    openDialog();
    auto* exposure = widget<QDoubleSpinBox>("sbExposure");
    widget<QSlider>("hsExposureScale")->setValue(4);
    QCOMPARE(widget<QDoubleSpinBox>("sbExposureScale")->value(), 4.0);
    widget<QSlider>("hsExposure")->setValue(250);
    QCOMPARE(exposure->value(), 1000.0);
    QCOMPARE(exposure->singleStep(), 4.0);
    QCOMPARE(exposure->maximum(), 16000.0);
    widget<QSlider>("hsGamma")->setValue(80);
    QCOMPARE(widget<QDoubleSpinBox>("sbGamma")->value(), 0.8);

    // A refresh shows what the camera's value puts the slider at.
    CameraSetGamma(1, 2.347);
    dialog->refreshCameraControls();
    QCOMPARE(widget<QDoubleSpinBox>("sbGamma")->value(), 2.34);

    // Greyed with its slider while automatic gain is at work.
    widget<QCheckBox>("chkAutoGain")->setChecked(true);
    QVERIFY(!widget<QDoubleSpinBox>("sbGain")->isEnabled());
    widget<QCheckBox>("chkAutoGain")->setChecked(false);
    QVERIFY(widget<QDoubleSpinBox>("sbGain")->isEnabled());
}

void TestSettingDialog::enterInAFieldPressesNoButton_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::newRow("exposure") << "sbExposure" << "2500";
    QTest::newRow("gamma") << "sbGamma" << "1.5";
    QTest::newRow("save delay") << "leDelaySave" << "800";
    QTest::newRow("save path") << "leSavePath" << "/srv/typed";
    QTest::newRow("date-time format") << "leDTFormat" << "HH:mm";
}

// The dialog has no button that Enter stands for: it ends the typing, and
// neither reloads the camera's parameters nor opens the folder chooser.
void TestSettingDialog::enterInAFieldPressesNoButton()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QStringList asked;
    Prompt::Answerer answerer;
    answerer.chosenDirectory = [&asked](const Prompt::Request& request) {
        asked << request.title;
        return QString();
    };
    Prompt::setAnswerer(answerer);
    openDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* target = dialog->findChild<QWidget*>(field);
    QVERIFY(target);
    widget<QTabWidget>("tabWidget")->setCurrentWidget(field.startsWith("sb") ? widget<QWidget>("tabSensor")
                                                                              : widget<QWidget>("tabCapture"));
    target->setFocus();
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(target))
        spin->selectAll();
    else
        qobject_cast<QLineEdit*>(target)->selectAll();
    korvid2test::clearCallLog();
    QTest::keyClicks(target, typed);
    QTest::keyClick(target, Qt::Key_Return);

    QVERIFY2(!log().contains("CameraLoadParameter 1 0"), qPrintable(log().join('\n')));
    QVERIFY(host->pausedAt.isEmpty());
    QVERIFY(asked.isEmpty());
    if (field == "sbExposure")
        QVERIFY(setCalls().contains("CameraSetExposure 1 2500"));
}

void TestSettingDialog::storedExposureScaleLoads_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<int>("exposurePosition");
    QTest::addColumn<QVariant>("storedAfter");

    QTest::newRow("missing on selection") << QVariant() << 1 << "1" << 1000 << QVariant();
    QTest::newRow("zero") << QVariant(0) << 1 << "1" << 1000 << QVariant(0);
    QTest::newRow("negative") << QVariant(-4) << 1 << "1" << 1000 << QVariant(-4);
    QTest::newRow("not a number") << QVariant("many") << 1 << "1" << 1000 << QVariant("many");
    QTest::newRow("nan") << QVariant("nan") << 1 << "1" << 1000 << QVariant("nan");
    QTest::newRow("integer") << QVariant(4) << 4 << "4" << 250 << QVariant(4);
    QTest::newRow("fraction, slider already there") << QVariant(1.5) << 1 << "1.5" << 666 << QVariant(1.5);
    QTest::newRow("fraction, slider moved") << QVariant(2.5) << 2 << "2" << 500 << QVariant(2);
    QTest::newRow("beyond the slider") << QVariant(50) << 20 << "20" << 50 << QVariant(20);
    QTest::newRow("absurdly large") << QVariant(1e12) << 20 << "20" << 50 << QVariant(20);
    QTest::newRow("infinite") << QVariant("inf") << 20 << "20" << 50 << QVariant(20);
}

// The form's scale slider starts at 1: a stored scale whose integer part is
// elsewhere moves it, and the slider then makes that integer the scale.
void TestSettingDialog::storedExposureScaleLoads()
{
    QFETCH(QVariant, stored);
    QFETCH(int, position);
    QFETCH(QString, labelText);
    QFETCH(int, exposurePosition);
    QFETCH(QVariant, storedAfter);

    CameraSetExposure(1, 1000);
    if (stored.isValid())
        host->store.setValue("Control/ExposureScale", stored);
    openDialog();

    QCOMPARE(widget<QSlider>("hsExposureScale")->value(), position);
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), labelText);
    QCOMPARE(widget<QSlider>("hsExposure")->value(), exposurePosition);
    QCOMPARE(host->store.value("Control/ExposureScale"), storedAfter);
}

void TestSettingDialog::loadedScaleStaysUntilTheSliderMoves_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QString>("exposureSent");

    QTest::newRow("fraction") << 2 << 2.5 << "2.5" << "CameraSetExposure 1 25";
    QTest::newRow("beyond the slider") << 20 << 50.0 << "50" << "CameraSetExposure 1 500";
}

void TestSettingDialog::loadedScaleStaysUntilTheSliderMoves()
{
    QFETCH(int, first);
    QFETCH(double, second);
    QFETCH(QString, labelText);
    QFETCH(QString, exposureSent);

    host->store.setValue("Control/ExposureScale", first);
    openDialog();
    auto* scale = widget<QSlider>("hsExposureScale");
    QCOMPARE(scale->value(), first);
    host->store.setValue("Control/ExposureScale", second);

    dialog->refreshCameraControlsAndScale();

    QCOMPARE(scale->value(), first);
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), labelText);
    QCOMPARE(host->store.value("Control/ExposureScale").toDouble(), second);
    korvid2test::clearCallLog();
    widget<QSlider>("hsExposure")->setValue(10);
    QCOMPARE(setCalls(), QStringList{exposureSent});

    scale->setValue(3);
    QCOMPARE(host->store.value("Control/ExposureScale"), QVariant(3));
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), QString("3"));
    korvid2test::clearCallLog();
    widget<QSlider>("hsExposure")->setValue(11);
    QCOMPARE(setCalls(), QStringList{"CameraSetExposure 1 33"});
}

void TestSettingDialog::scaleLoadsAfterTheRefresh_data()
{
    QTest::addColumn<bool>("selectSecond");
    QTest::addColumn<int>("dev");

    QTest::newRow("refresh and scale") << false << 1;
    QTest::newRow("camera selection") << true << 0;
}

// The refresh reads the exposure with the scale in effect before the
// stored one is loaded.
void TestSettingDialog::scaleLoadsAfterTheRefresh()
{
    QFETCH(bool, selectSecond);
    QFETCH(int, dev);

    host->store.setValue("Control/ExposureScale", 2);
    openDialog();
    host->store.setValue("Control/ExposureScale", 4);
    CameraSetExposure(dev, 1200);
    korvid2test::clearCallLog();

    if (selectSecond)
        widget<QComboBox>("cbCamera")->setCurrentIndex(1);
    else
        dialog->refreshCameraControlsAndScale();

    QCOMPARE(widget<QSlider>("hsExposure")->value(), 600);
    QCOMPARE(widget<QLabel>("lblExposure")->text(), QString("1200"));
    QCOMPARE(setCalls(), QStringList{QString("CameraSetExposure %1 1200").arg(dev)});
    QCOMPARE(widget<QSlider>("hsExposureScale")->value(), 4);
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), QString("4"));
    korvid2test::clearCallLog();
    widget<QSlider>("hsExposure")->setValue(100);
    QCOMPARE(setCalls(), QStringList{QString("CameraSetExposure %1 400").arg(dev)});
}

// The simulated automatic modes keep moving the value until they are
// switched off, so the shown value is compared with the one that stayed.
void TestSettingDialog::autoGainOffShowsTheReachedGain()
{
    CameraSetAGC(1, true);
    CameraSetGain(1, 200);
    openDialog();
    auto* autoGain = widget<QCheckBox>("chkAutoGain");
    auto* gain = widget<QSlider>("hsGain");
    QVERIFY(autoGain->isChecked());
    QVERIFY(!gain->isEnabled());
    QTest::qWait(100);
    const int shownBefore = gain->value();
    korvid2test::clearCallLog();

    autoGain->setChecked(false);

    // The slider shows the gain read, and sends it back when that moved it.
    QStringList expected{"CameraGetGain 1"};
    if (gain->value() != shownBefore)
        expected << QString("CameraSetGain 1 %1").arg(gain->value());
    expected << "CameraSetAGC 1 0";
    QCOMPARE(log(), expected);
    int reached = 0;
    CameraGetGain(1, &reached);
    QVERIFY2(qAbs(gain->value() - reached) <= 1, qPrintable(QString("%1 %2").arg(gain->value()).arg(reached)));
    QCOMPARE(widget<QLabel>("lblGain")->text(), QString::number(gain->value()));
    QVERIFY(gain->isEnabled());

    korvid2test::clearCallLog();
    autoGain->setChecked(true);
    QCOMPARE(log(), QStringList{"CameraSetAGC 1 1"});
    QVERIFY(!gain->isEnabled());
}

void TestSettingDialog::autoExposureOffShowsTheReachedExposure()
{
    CameraSetAEC(1, true);
    CameraSetExposure(1, 40000);
    openDialog();
    auto* exposure = widget<QSlider>("hsExposure");
    QVERIFY(!exposure->isEnabled());
    const int position = exposure->value();
    QTest::qWait(100);
    korvid2test::clearCallLog();

    widget<QCheckBox>("chkAutoExposure")->setChecked(false);

    QCOMPARE(log(), QStringList({"CameraGetExposure 1", "CameraSetAEC 1 0"}));
    int reached = 0;
    CameraGetExposure(1, &reached);
    const int shown = widget<QLabel>("lblExposure")->text().toInt();
    QVERIFY2(qAbs(shown - reached) <= reached / 100 + 1, qPrintable(QString("%1 %2").arg(shown).arg(reached)));
    QCOMPARE(exposure->value(), position);
    QVERIFY(exposure->isEnabled());
}

void TestSettingDialog::antiFlickerWithMainsFrequency()
{
    CameraSetAntiFlicker(1, 0);
    openDialog();
    auto* antiFlicker = widget<QCheckBox>("chkAntiFlicker");
    auto* frequency = widget<QComboBox>("cbPowerFreq");
    QCOMPARE(frequency->count(), 2);
    CameraSetAntiFlicker(1, 2);
    korvid2test::clearCallLog();

    dialog->refreshCameraControls();
    QCOMPARE(frequency->currentIndex(), 1);
    QVERIFY(antiFlicker->isChecked());
    QCOMPARE(setCalls(), QStringList{"CameraSetAntiFlicker 1 2"});
    QCOMPARE(log().indexOf("CameraSetAntiFlicker 1 2"), log().indexOf("CameraGetAntiFlicker 1") + 1);
    korvid2test::clearCallLog();

    frequency->setCurrentIndex(0);
    QVERIFY(log().isEmpty());
    antiFlicker->setChecked(false);
    antiFlicker->setChecked(true);
    QCOMPARE(log(), QStringList({"CameraSetAntiFlicker 1 0", "CameraSetAntiFlicker 1 1"}));

    CameraSetAntiFlicker(1, 7);
    korvid2test::clearCallLog();
    dialog->refreshCameraControls();
    QVERIFY(antiFlicker->isChecked());
    QCOMPARE(frequency->currentIndex(), 0);
    QVERIFY(setCalls().isEmpty());
}

void TestSettingDialog::frameDelayInHundreds()
{
    CameraSetDelay(1, 250);
    openDialog();
    auto* frameSpeed = widget<QSlider>("hsFrameSpeed");
    QCOMPARE(frameSpeed->value(), 2);
    QCOMPARE(widget<QLabel>("leFrameSpeed")->text(), QString("2"));
    // The slider moved on the way and wrote its own value back.
    int inCamera = 0;
    CameraGetDelay(1, &inCamera);
    QCOMPARE(inCamera, 200);
    korvid2test::clearCallLog();

    frameSpeed->setValue(3);

    QCOMPARE(log(), QStringList{"CameraSetDelay 1 300"});
    QCOMPARE(widget<QLabel>("leFrameSpeed")->text(), QString("3"));
}

void TestSettingDialog::triggerModeOnAndOff()
{
    openDialog();
    auto* snapMode = widget<QCheckBox>("cbSnapMode");
    QVERIFY(!snapMode->isChecked());
    korvid2test::clearCallLog();

    QElapsedTimer settle;
    settle.start();
    snapMode->click();
    QVERIFY(settle.elapsed() >= 200);
    QCOMPARE(log(), QStringList{"CameraSetSnapMode 1 2"});

    snapMode->click();
    QCOMPARE(log(), QStringList({"CameraSetSnapMode 1 2", "CameraSetSnapMode 1 1"}));

    CameraSetSnapMode(1, 2);
    korvid2test::clearCallLog();
    dialog->refreshCameraControls();
    QVERIFY(snapMode->isChecked());
    QVERIFY(setCalls().isEmpty());
}

void TestSettingDialog::triggerSourceAndActivationReachTheCamera()
{
    openDialog();
    auto* source = widget<QComboBox>("cbTriggerSource");
    auto* activation = widget<QComboBox>("cbTriggerActivation");
    // What the camera lists is offered, and a camera fresh from its defaults triggers by software.
    QStringList offered;
    for (int i = 0; i < source->count(); ++i)
        offered << source->itemText(i);
    QCOMPARE(offered, QStringList({"Software", "Line0"}));
    QCOMPARE(source->currentText(), QString("Software"));
    QCOMPARE(activation->currentIndex(), 0);
    QVERIFY(source->isEnabled());

    korvid2test::clearCallLog();
    source->setCurrentText("Line0");
    activation->setCurrentIndex(1);
    QCOMPARE(setCalls(), QStringList({"CameraSetTriggerSource 1 Line0", "CameraSetTriggerActivation 1 1"}));

    korvid2test::clearCallLog();
    dialog->refreshCameraControls();
    QVERIFY(setCalls().isEmpty());
}

void TestSettingDialog::parameterButtonsPauseCapture_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("writtenBack");
    QTest::addColumn<double>("gammaAfter");
    QTest::addColumn<QString>("scaleText");

    QTest::newRow("Default") << "btnDefault" << "CameraLoadParameter 1 0" << QStringList{"CameraSetGamma 1 1.2"} << 1.2
                             << "4";
    QTest::newRow("Save") << "btnSaveParam" << "CameraSaveParameter 1 0" << QStringList() << 2.0 << "1";
}

// The camera holds the first state in its parameter memory and gamma 2.0
// live, as the dialog shows it; the stored exposure scale changes meanwhile.
void TestSettingDialog::parameterButtonsPauseCapture()
{
    QFETCH(QString, button);
    QFETCH(QString, call);
    QFETCH(QStringList, writtenBack);
    QFETCH(double, gammaAfter);
    QFETCH(QString, scaleText);

    CameraSaveParameter(1, 0);
    openDialog();
    CameraSetGamma(1, 2.0);
    dialog->refreshCameraControls();
    host->store.setValue("Control/ExposureScale", 4);
    korvid2test::clearCallLog();

    widget<QPushButton>(qPrintable(button))->click();

    QCOMPARE(host->pausedAt, QVector<int>{0});
    QCOMPARE(host->streamedAt.size(), 1);
    const QStringList calls = log();
    QCOMPARE(calls.value(0), call);
    QCOMPARE(host->streamedAt.first(), calls.size());
    QCOMPARE(setCalls(), writtenBack);
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), scaleText);
    QCOMPARE(widget<QSlider>("hsExposure")->value(), firstState.exposure);
    double gamma = 0;
    CameraGetGamma(1, &gamma);
    QCOMPARE(gamma, gammaAfter);
}

void TestSettingDialog::noCameraMeansNoLibraryCall_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("demo");

    QTest::newRow("none attached") << 0 << 0;
    QTest::newRow("demo mode") << 2 << 2;
}

void TestSettingDialog::noCameraMeansNoLibraryCall()
{
    QFETCH(int, cameras);
    QFETCH(int, demo);
    host->cameras = cameras;
    host->demo = demo;

    openDialog();
    QVERIFY(!widget<QWidget>("tabSensor")->isEnabled());
    dialog->refreshCameraControls();
    dialog->refreshCameraControlsAndScale();
    dialog->retranslate();
    // The disabled tab keeps the operator away; its handlers must too.
    widget<QWidget>("tabSensor")->setEnabled(true);
    widget<QPushButton>("btnDefault")->click();
    widget<QPushButton>("btnSaveParam")->click();
    widget<QSlider>("hsGamma")->setValue(200);

    QVERIFY2(log().isEmpty(), qPrintable(log().join('\n')));
    QCOMPARE(dialog->currentDevice(), -1);
    QCOMPARE(widget<QComboBox>("cbCamera")->count(), 0);
    QVERIFY(host->pausedAt.isEmpty());

    QVERIFY(widget<QWidget>("tabCapture")->isEnabled());
    dialog->setSaveDelay(40);
    QCOMPARE(onDisk("File/Delay").toInt(), 40);
}

void TestSettingDialog::optionsLoadWithoutWriting()
{
    openDialog();
    dialog->retranslate();

    QCOMPARE(widget<QTabWidget>("tabWidget")->currentIndex(), 1);
    QCOMPARE(widget<QLineEdit>("leSavePath")->text(), QString("."));
    QVERIFY(widget<QRadioButton>("rbJPG")->isChecked());
    QCOMPARE(widget<QSlider>("sdQuality")->value(), 75);
    QCOMPARE(widget<QLineEdit>("lbQuality")->text(), QString("75"));
    QCOMPARE(widget<QLineEdit>("leDelaySave")->text(), QString("0"));
    QCOMPARE(widget<QComboBox>("cbCom")->currentText(), QString());
    QCOMPARE(widget<QLineEdit>("leDTFormat")->text(), QString("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(widget<QCheckBox>("chkSave")->isChecked());
    QCOMPARE(dialog->saveDelay(), 0);
    QCOMPARE(dialog->dtFormat(), QString("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(dialog->saveCaptured());
    QVERIFY(host->sceneFormats.isEmpty());

    // Only the exposure scale is written: its slider moved to the default of 2.
    host->store.sync();
    QSettings written(dir->filePath("setting.ini"), QSettings::IniFormat);
    QCOMPARE(written.allKeys(), QStringList{"Control/ExposureScale"});
    QCOMPARE(written.value("Control/ExposureScale").toInt(), 2);
}

void TestSettingDialog::storedOptionsAreShown()
{
    host->store.setValue("File/Path", "/srv/snapshots");
    host->store.setValue("File/Delay", 1200);
    host->store.setValue("File/DTFormat", "hh:mm");
    host->store.setValue("File/SaveCaptured", false);
    openDialog();

    QCOMPARE(widget<QLineEdit>("leSavePath")->text(), QString("/srv/snapshots"));
    QCOMPARE(widget<QLineEdit>("leDelaySave")->text(), QString("1200"));
    QCOMPARE(dialog->saveDelay(), 1200);
    QCOMPARE(widget<QLineEdit>("leDTFormat")->text(), QString("hh:mm"));
    QCOMPARE(dialog->dtFormat(), QString("hh:mm"));
    QVERIFY(!widget<QCheckBox>("chkSave")->isChecked());
    QVERIFY(!dialog->saveCaptured());
    QVERIFY(host->sceneFormats.isEmpty());
}

void TestSettingDialog::delayField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("delay");

    QTest::newRow("1500") << "1500" << 1500;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("blanks around") << " 250 " << 250;
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("too large for an int") << "99999999999" << 0;
    QTest::newRow("the longest") << "60000" << 60000;
    QTest::newRow("longer than the longest") << "2147483647" << 60000;
    QTest::newRow("empty") << "" << 0;
}

void TestSettingDialog::delayField()
{
    QFETCH(QString, typed);
    QFETCH(int, delay);

    host->store.setValue("File/Delay", 700);
    openDialog();
    auto* field = widget<QLineEdit>("leDelaySave");
    field->setText(typed);
    QTest::keyClick(field, Qt::Key_Return);

    QCOMPARE(dialog->saveDelay(), delay);
    QCOMPARE(onDisk("File/Delay").toInt(), delay);
    QCOMPARE(field->text(), QString::number(delay));
}

void TestSettingDialog::setSaveDelay()
{
    openDialog();

    dialog->setSaveDelay(2000);
    QCOMPARE(widget<QLineEdit>("leDelaySave")->text(), QString("2000"));
    QCOMPARE(dialog->saveDelay(), 2000);
    QCOMPARE(onDisk("File/Delay").toInt(), 2000);
}

void TestSettingDialog::fileTypeClick_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("type");

    QTest::newRow("BMP") << "rbBMP" << 0;
    QTest::newRow("JPG") << "rbJPG" << 1;
    QTest::newRow("PNG") << "rbPNG" << 2;
}

void TestSettingDialog::fileTypeClick()
{
    QFETCH(QString, button);
    QFETCH(int, type);

    host->store.setValue("File/Type", 5);
    openDialog();
    widget<QRadioButton>(qPrintable(button))->click();

    QCOMPARE(onDisk("File/Type").toInt(), type);
    QVERIFY(widget<QRadioButton>(qPrintable(button))->isChecked());
}

void TestSettingDialog::storedFileTypeSelects_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("checked");

    QTest::newRow("missing") << QVariant() << "rbJPG";
    QTest::newRow("0") << QVariant(0) << "rbBMP";
    QTest::newRow("2") << QVariant(2) << "rbPNG";
    QTest::newRow("unknown keeps the form's") << QVariant(9) << "rbBMP";
}

void TestSettingDialog::storedFileTypeSelects()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, checked);

    if (stored.isValid())
        host->store.setValue("File/Type", stored);
    openDialog();

    QVERIFY(widget<QRadioButton>(qPrintable(checked))->isChecked());
    QCOMPARE(host->store.value("File/Type"), stored);
}

void TestSettingDialog::qualityDragWritesEveryStep()
{
    openDialog();
    auto* quality = widget<QSlider>("sdQuality");
    QStringList written;
    connect(quality, &QSlider::valueChanged, this, [&] { written << host->store.value("File/Quality").toString(); });

    for (int value = 76; value <= 90; ++value)
        quality->setValue(value);

    QCOMPARE(written.size(), 15);
    QCOMPARE(written.first(), QString("76"));
    QCOMPARE(onDisk("File/Quality").toInt(), 90);
    QCOMPARE(widget<QLineEdit>("lbQuality")->text(), QString("90"));
    QCOMPARE(widget<QSpinBox>("sbQuality")->value(), 90);
}

void TestSettingDialog::qualityTypedInTheSpinBox()
{
    openDialog();
    auto* spin = widget<QSpinBox>("sbQuality");
    QCOMPARE(spin->value(), 75);
    spin->setValue(42);
    QCOMPARE(widget<QSlider>("sdQuality")->value(), 42);
    QCOMPARE(onDisk("File/Quality").toInt(), 42);
    // The spin box's own bounds are the slider's.
    spin->setValue(0);
    QCOMPARE(widget<QSlider>("sdQuality")->value(), 1);
}

void TestSettingDialog::storedQualityBeyondRangeIsClamped()
{
    host->store.setValue("File/Quality", 150);
    openDialog();

    QCOMPARE(widget<QSlider>("sdQuality")->value(), 100);
    QCOMPARE(widget<QLineEdit>("lbQuality")->text(), QString("100"));
    QCOMPARE(onDisk("File/Quality").toInt(), 100);
}

void TestSettingDialog::storedPortMissingFromTheList()
{
    host->store.setValue("File/Port", "/tmp/vistrel-missing-port");
    host->store.sync();
    openDialog();
    dialog->retranslate();

    auto* ports = widget<QComboBox>("cbCom");
    QCOMPARE(ports->itemText(0), QString());
    QCOMPARE(ports->currentText(), QString("/tmp/vistrel-missing-port"));
    QCOMPARE(ports->findText("/tmp/vistrel-missing-port"), ports->count() - 1);
    QCOMPARE(onDisk("File/Port").toString(), QString("/tmp/vistrel-missing-port"));
}

void TestSettingDialog::choosingAPortStoresIt()
{
    host->store.setValue("File/Port", "/tmp/vistrel-missing-port");
    openDialog();
    auto* ports = widget<QComboBox>("cbCom");

    QVERIFY(host->portsApplied.isEmpty()); // loading the list applies nothing
    ports->setCurrentIndex(0);
    QCOMPARE(onDisk("File/Port").toString(), QString());

    ports->setCurrentIndex(ports->count() - 1);
    QCOMPARE(onDisk("File/Port").toString(), QString("/tmp/vistrel-missing-port"));
    // Stored before the window is told, so that it opens the port chosen.
    QCOMPARE(host->portsApplied, QStringList({QString(), "/tmp/vistrel-missing-port"}));
}

void TestSettingDialog::typedPortPathIsStored()
{
    openDialog();
    auto* ports = widget<QComboBox>("cbCom");
    QVERIFY(ports->isEditable());
    QLineEdit* typed = ports->lineEdit();
    typed->setText(" /dev/ttyUSB3 ");
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(onDisk("File/Port").toString(), QString("/dev/ttyUSB3"));
    QCOMPARE(host->portsApplied, QStringList{"/dev/ttyUSB3"});

    // Ending the edit again without a change opens nothing anew.
    emit typed->editingFinished();
    QCOMPARE(host->portsApplied, QStringList{"/dev/ttyUSB3"});
}

namespace {

int linkShareOf(int device)
{
    int share = -1;
    CameraGetLinkShare(device, &share);
    return share;
}

} // namespace

void TestSettingDialog::storedLinkSharesAppliedAtStart_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("applied");
    QTest::addColumn<QVector<int>>("shares"); // of devices 0 and 1

    // Slot 0 is served by device 1.
    QTest::newRow("no keys: the cameras keep theirs") << QVariantMap{} << QStringList{} << QVector<int>{0, 0};
    QTest::newRow("one slot") << QVariantMap{{"Camera/LinkShare0", 30}} << QStringList{"CameraSetLinkShare 1 30"}
                              << QVector<int>{0, 30};
    QTest::newRow("both, one lifted")
        << QVariantMap{{"Camera/LinkShare0", 0}, {"Camera/LinkShare1", 50}}
        << QStringList{"CameraSetLinkShare 1 0", "CameraSetLinkShare 0 50"} << QVector<int>{50, 0};
    QTest::newRow("hand-edited nonsense") << QVariantMap{{"Camera/LinkShare0", 250}, {"Camera/LinkShare1", "lots"}}
                                          << QStringList{"CameraSetLinkShare 0 0"} << QVector<int>{0, 0};
}

void TestSettingDialog::storedLinkSharesAppliedAtStart()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, applied);
    QFETCH(QVector<int>, shares);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        host->store.setValue(it.key(), it.value());
    openDialog();
    QCOMPARE(log().filter(QRegularExpression("^CameraSetLinkShare")), applied);
    QCOMPARE(linkShareOf(0), shares.at(0));
    QCOMPARE(linkShareOf(1), shares.at(1));
}

void TestSettingDialog::linkShareOfTheSelectedCamera()
{
    korvid2test::setSimulatedLinkType(1, KORVID2_LINK_USB3);
    QCOMPARE(CameraSetLinkShare(1, 20), KORVID2_OK);
    openDialog();
    auto* share = widget<QSpinBox>("sbLinkShare");
    // Slot 0, device 1: what the camera holds, read back.
    QVERIFY(share->isEnabled());
    QCOMPARE(share->value(), 20);
    QCOMPARE(widget<QLabel>("lbLinkShare")->text(), QString("USB3 Vision: device link throughput limit"));

    share->setValue(40);
    QCOMPARE(linkShareOf(1), 40);
    QCOMPARE(onDisk("Camera/LinkShare0").toInt(), 40);
    QVERIFY(!onDisk("Camera/LinkShare1").isValid());

    // Device 0 claims no link with bandwidth control.
    widget<QComboBox>("cbCamera")->setCurrentIndex(1);
    QVERIFY(!share->isEnabled());
    QVERIFY(!widget<QPushButton>("btnEvenShare")->isEnabled());
    QCOMPARE(widget<QLabel>("lbLinkShare")->text(), QString("This camera's link has no bandwidth control"));
}

void TestSettingDialog::linkSharedEvenly_data()
{
    QTest::addColumn<QVector<int>>("links"); // of devices 0 and 1
    QTest::addColumn<QVector<int>>("shares");
    QTest::addColumn<QVariantMap>("stored");

    const int usb3 = KORVID2_LINK_USB3;
    const int gige = KORVID2_LINK_GIGE;
    QTest::newRow("two USB3 cameras") << QVector<int>{usb3, usb3} << QVector<int>{50, 50}
                                      << QVariantMap{{"Camera/LinkShare0", 50}, {"Camera/LinkShare1", 50}};
    QTest::newRow("two GigE cameras") << QVector<int>{gige, gige} << QVector<int>{50, 50}
                                      << QVariantMap{{"Camera/LinkShare0", 50}, {"Camera/LinkShare1", 50}};
    // The selected camera (device 1) is alone on its kind of link.
    QTest::newRow("one of each") << QVector<int>{gige, usb3} << QVector<int>{25, 0}
                                 << QVariantMap{{"Camera/LinkShare0", 0}};
}

void TestSettingDialog::linkSharedEvenly()
{
    QFETCH(QVector<int>, links);
    QFETCH(QVector<int>, shares);
    QFETCH(QVariantMap, stored);
    for (int device = 0; device < 2; ++device) {
        korvid2test::setSimulatedLinkType(device, links.at(device));
        QCOMPARE(CameraSetLinkShare(device, 25), KORVID2_OK);
    }
    openDialog();
    widget<QPushButton>("btnEvenShare")->click();
    QCOMPARE(linkShareOf(0), shares.at(0));
    QCOMPARE(linkShareOf(1), shares.at(1));
    for (const QString& key : {QString("Camera/LinkShare0"), QString("Camera/LinkShare1")})
        QCOMPARE(onDisk(key), stored.value(key));
    QCOMPARE(widget<QSpinBox>("sbLinkShare")->value(), shares.at(1));
}

void TestSettingDialog::storedSerialLineShown_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("shown"); // baud rate, data bits, parity, stop bits
    QTest::addColumn<int>("rates");

    QTest::newRow("no keys") << QVariantMap{} << QStringList{"9600", "8", "None", "1"} << 8;
    QTest::newRow("7E2 at 115200")
        << QVariantMap{{"File/BaudRate", 115200}, {"File/DataBits", 7}, {"File/Parity", "even"}, {"File/StopBits", 2}}
        << QStringList{"115200", "7", "Even", "2"} << 8;
    QTest::newRow("a rate not in the list is kept") << QVariantMap{{"File/BaudRate", 250000}}
                                                    << QStringList{"250000", "8", "None", "1"} << 9;
    QTest::newRow("values the line cannot take")
        << QVariantMap{{"File/BaudRate", 0}, {"File/DataBits", 4}, {"File/Parity", "space"}, {"File/StopBits", 0}}
        << QStringList{"9600", "8", "None", "1"} << 8;
}

void TestSettingDialog::storedSerialLineShown()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, shown);
    QFETCH(int, rates);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        host->store.setValue(it.key(), it.value());
    host->store.sync();
    openDialog();
    dialog->retranslate();

    const QStringList names{"cbBaudRate", "cbDataBits", "cbParity", "cbStopBits"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(widget<QComboBox>(qPrintable(names.at(i)))->currentText(), shown.at(i));
    QCOMPARE(widget<QComboBox>("cbBaudRate")->count(), rates);
    // Showing stores and opens nothing.
    QVERIFY(host->portsApplied.isEmpty());
    QCOMPARE(onDisk("File/BaudRate"), stored.value("File/BaudRate"));
}

void TestSettingDialog::choosingSerialFramingStoresIt_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    QTest::newRow("baud rate") << "cbBaudRate" << "115200" << "File/BaudRate" << "115200";
    QTest::newRow("data bits") << "cbDataBits" << "7" << "File/DataBits" << "7";
    QTest::newRow("parity") << "cbParity" << "Odd" << "File/Parity" << "odd";
    QTest::newRow("stop bits") << "cbStopBits" << "2" << "File/StopBits" << "2";
}

void TestSettingDialog::choosingSerialFramingStoresIt()
{
    QFETCH(QString, control);
    QFETCH(QString, choice);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    host->store.setValue("File/Port", "/dev/ttyS1");
    openDialog();

    auto* box = widget<QComboBox>(qPrintable(control));
    const int index = box->findText(choice);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCOMPARE(onDisk(key).toString(), stored);
    // The window opens the port anew, framed as now stored.
    QCOMPARE(host->portsApplied, QStringList{"/dev/ttyS1"});
    for (const QString& other : QStringList{"File/BaudRate", "File/DataBits", "File/Parity", "File/StopBits"}) {
        if (other != key)
            QVERIFY2(!onDisk(other).isValid(), qPrintable(other));
    }
}

void TestSettingDialog::dateTimeFormatReachesTheScene()
{
    openDialog();
    auto* format = widget<QLineEdit>("leDTFormat");
    format->setText("hh:mm");
    QTest::keyClick(format, Qt::Key_Return);

    QCOMPARE(host->sceneFormats, QStringList{"hh:mm"});
    QCOMPARE(dialog->dtFormat(), QString("hh:mm"));
    QCOMPARE(onDisk("File/DTFormat").toString(), QString("hh:mm"));
}

void TestSettingDialog::measureUnitsReachTheLabels()
{
    openDialog();
    auto* scale = widget<QDoubleSpinBox>("dsbPixelsPerMm");
    auto* units = widget<QComboBox>("cbLabelUnits");
    QCOMPARE(scale->value(), 0.0);
    QCOMPARE(scale->text(), QString("Not set"));
    QCOMPARE(units->currentIndex(), 2);

    scale->setFocus();
    scale->selectAll();
    QTest::keyClicks(scale, "25.5");
    QTest::keyClick(scale, Qt::Key_Return);
    QCOMPARE(onDisk("File/PixelsPerMM").toDouble(), 25.5);
    QCOMPARE(host->unitsApplied, 1);

    units->setCurrentIndex(1);
    emit units->activated(1);
    QCOMPARE(onDisk("File/LabelUnits").toInt(), 1);
    QCOMPARE(host->unitsApplied, 2);

    // A scale measured meanwhile shows when the dialog is opened again, and
    // stays as measured when the field is left unchanged.
    dialog->hide();
    host->store.setValue("File/PixelsPerMM", 23.4911376953125);
    dialog->show();
    QCOMPARE(scale->value(), 23.4911);
    scale->setFocus();
    QTest::keyClick(scale, Qt::Key_Return);
    QCOMPARE(host->store.value("File/PixelsPerMM").toDouble(), 23.4911376953125);
    QCOMPARE(host->unitsApplied, 2);
}

void TestSettingDialog::folderChooser_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");

    QTest::newRow("chosen") << "/srv/pictures" << "/srv/pictures";
    QTest::newRow("cancelled") << QString() << "/srv/old";
}

void TestSettingDialog::folderChooser()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);

    host->store.setValue("File/Path", "/srv/old");
    host->store.sync();
    openDialog();
    QVector<Prompt::Request> asked;
    Prompt::Answerer answerer;
    answerer.chosenDirectory = [&](const Prompt::Request& request) {
        asked << request;
        return answer;
    };
    Prompt::setAnswerer(answerer);

    widget<QPushButton>("btnSelectPath")->click();

    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().kind == Prompt::Kind::Directory);
    QCOMPARE(asked.first().parent, static_cast<QWidget*>(dialog.get()));
    QCOMPARE(asked.first().title, QString("Open Directory"));
    QCOMPARE(asked.first().text, QString("/srv/old"));
    QCOMPARE(widget<QLineEdit>("leSavePath")->text(), shown);
    QCOMPARE(onDisk("File/Path").toString(), shown);
}

void TestSettingDialog::typedFolderIsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a folder") << "/srv/typed" << "/srv/typed";
    QTest::newRow("blanks around it") << "  /srv/spaced  " << "/srv/spaced";
    QTest::newRow("relative") << "shots" << "shots";
    QTest::newRow("the same again") << "/srv/old" << "/srv/old";
}

void TestSettingDialog::typedFolderIsStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    host->store.setValue("File/Path", "/srv/old");
    host->store.sync();
    openDialog();
    auto* field = widget<QLineEdit>("leSavePath");
    field->clear();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(onDisk("File/Path").toString(), stored);
}

void TestSettingDialog::saveCapturedCheckBox()
{
    openDialog();
    auto* save = widget<QCheckBox>("chkSave");

    save->click();
    QVERIFY(!dialog->saveCaptured());
    QCOMPARE(onDisk("File/SaveCaptured").toBool(), false);

    save->click();
    QVERIFY(dialog->saveCaptured());
    QCOMPARE(onDisk("File/SaveCaptured").toBool(), true);
}

void TestSettingDialog::storedColourChoiceIsShown_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("grey") << QVariant(0) << false;
    QTest::newRow("colour") << QVariant(1) << true;
    QTest::newRow("any non-zero") << QVariant(4) << true;
    QTest::newRow("not a number") << QVariant("colour") << false;
}

void TestSettingDialog::storedColourChoiceIsShown()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, checked);
    if (stored.isValid())
        host->store.setValue("File/Color", stored);
    openDialog();
    QCOMPARE(widget<QCheckBox>("cbColour")->isChecked(), checked);
    QCOMPARE(host->store.value("File/Color"), stored);
}

// Capture threads take the choice when they start: the dialog only stores it,
// and the text on disk is what the next start reads.
void TestSettingDialog::colourChoiceIsStoredForTheNextStart()
{
    openDialog();
    auto* colour = widget<QCheckBox>("cbColour");
    korvid2test::clearCallLog();

    colour->click();
    QCOMPARE(onDisk("File/Color").toInt(), 1);
    colour->click();
    QCOMPARE(onDisk("File/Color").toInt(), 0);
    QVERIFY(setCalls().isEmpty());

    host->store.setValue("File/Color", 1);
    dialog->retranslate();
    QVERIFY(colour->isChecked());
}

void TestSettingDialog::retranslateReloadsOptions()
{
    openDialog();
    host->store.setValue("File/Delay", 900);
    host->store.setValue("File/DTFormat", "HH:mm");
    host->store.setValue("File/Path", "/srv/next");
    host->store.setValue("Control/ExposureScale", 3.7);
    CameraSetGamma(1, 1.8);
    CameraSetExposure(1, 1200);

    dialog->retranslate();

    // Read in whole steps of the stored scale, then the scale itself is loaded.
    QCOMPARE(widget<QSlider>("hsExposure")->value(), 400);
    QCOMPARE(widget<QLabel>("lblExposure")->text(), QString("1200"));
    QCOMPARE(widget<QSlider>("hsExposureScale")->value(), 3);
    QCOMPARE(widget<QLabel>("lblExposureScale")->text(), QString("3"));

    QCOMPARE(dialog->saveDelay(), 900);
    QCOMPARE(widget<QLineEdit>("leDelaySave")->text(), QString("900"));
    QCOMPARE(dialog->dtFormat(), QString("HH:mm"));
    QCOMPARE(widget<QLineEdit>("leSavePath")->text(), QString("/srv/next"));
    QCOMPARE(widget<QComboBox>("cbPowerFreq")->count(), 2);
    QCOMPARE(widget<QLabel>("lblGamm")->text(), QString("1.8"));
    // Each camera by its slot and its serial number.
    QCOMPARE(widget<QComboBox>("cbCamera")->itemText(0), QString("Cam0 KS2560A0002"));
    QCOMPARE(widget<QComboBox>("cbCamera")->itemText(1), QString("Cam1 KS2560A0001"));
}

QTEST_MAIN(TestSettingDialog)
#include "test_setting_dialog.moc"
