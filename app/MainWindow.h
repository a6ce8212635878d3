#pragma once

#include "CameraSlot.h"
#include "CapturedFrame.h"
#include "Language.h"
#include "Station.h"
#include "Stitching.h"
#include "Translation.h"
#include "WindowHost.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class AboutDialog;
class CalibrationDesk;
class CameraMessageFilter;
class CameraRoster;
class CaptureThread;
class GlobalHotkey;
class InteractiveScene;
class LivePictures;
class Mark;
class MeasuringDesk;
class QLabel;
class QSerialPort;
class QSettings;
class QTimer;
class SerialRemote;
class SettingDialog;
class SnapshotDesk;
class StatusIndicators;
class ViewDesk;
struct ImagePos;

namespace Ui {
class MainWindow;
}

// The hub: owns the settings store, the cameras' capture threads, the scene,
// the dialogs and the status bar, and hands each workflow to its desk.
class MainWindow : public QMainWindow, private WindowHost::Window
{
    Q_OBJECT

public:
    // `startLanguage` replaces the stored language for this start only.
    // `demoImages` replaces the stored demo count by all four demo images, for this start only.
    explicit MainWindow(QWidget* parent = nullptr, std::optional<Language> startLanguage = std::nullopt,
                        bool demoImages = false);
    ~MainWindow() override;

    QSize frameSize() const { return station.frame; }
    bool isCalibrationEnabled() const;
    int cameraCount() const { return station.cameraCount; }
    // The camera library's device serving a slot; -1 for a slot not in use.
    int slotDevice(int slot) const { return station.assignment.device(slot); }

public slots:
    void sizeWindow();
    void streamVideo() override;
    void pauseVideo() override;
    void openSetting();

    void process(const CapturedFrame& frame);
    void updateFps();

    void savePos(const QList<ImagePos>& lst);
    void zoomIn();
    void zoomOut();
    void resetView();
    void on_actionZoom_Fit_triggered();
    void on_actionRearrange_triggered();

    void setMark(double x, double y, int item_type, Mark* mark);

    void saveImage(SnapshotTrigger trigger = SnapshotTrigger::Toolbar) override;
    void saveScanned(const QString& barcode);
    void saveImageByName(const QString& name);

    void CheckCom();

    void switchlanguage();
    void aboutMe();
    void exitFullscreen();

    // The labels follow the stored scale and choice of units.
    void applyMeasureUnits() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_action_Play_triggered();
    void on_action_Stop_triggered();
    void on_actionFreeze_triggered(bool checked);
    void on_gvMain_customContextMenuRequested(const QPoint& pos);
    void on_actionFull_screen_triggered();
    void on_actionExit_full_screen_triggered();
    void on_LOGO_triggered();

    void on_actionTilt_triggered();
    void on_actionFind_Corners_triggered();
    void on_actionClear_triggered();
    void on_actionSave_Corner_triggered();
    void on_actionLoad_Corner_triggered();
    void on_actionExecute_triggered();
    void on_actionEnable_triggered(bool checked);

    void on_actionBarcode_triggered();
    void on_actionDate_Time_triggered();

    void on_actionUndo_triggered();
    void on_actionRedo_triggered();

    void on_actionSave_Single_triggered();
    void on_actionTrigger_triggered();

private:
    void applySerialPort() override;
    void showStatus(const QString& text) override;
    void keepStatusShown() override;

    void registerHotkey();
    void countCameraMessages();
    // A camera that is not there starts lost and joins its slot when it turns up.
    void assignSlots(int timeoutMs, int deviceCount);
    void readFrameSize();
    CaptureThread* createCaptureThread(int slot);
    void createDesks();
    void showSignal(int slot, bool lost);
    void showDemoImageUnreadable(int slot, const QString& path, bool exists);
    void readTriggerModes();
    void refreshBadges();
    void createStatusLabels();
    void connectActions();
    void openSerialPort();
    void closeSerialPort();
    void showSerialPort();
    void loadCalibrations();
    void stopCaptureThreads();
    void releaseCameras();
    void showFrame(int id, const CapturedFrame& frame);
    void retranslateForms();

    Ui::MainWindow* ui = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* fpsLabel = nullptr;
    StatusIndicators* indicators = nullptr;
    QTimer* fpsTimer = nullptr;
    SettingDialog* settingDialog = nullptr;
    AboutDialog* aboutDialog = nullptr;
    CalibrationDesk* calibrationDesk = nullptr;
    MeasuringDesk* measuringDesk = nullptr;
    SnapshotDesk* snapshotDesk = nullptr;
    ViewDesk* viewDesk = nullptr;
    InteractiveScene* scene = nullptr;
    std::array<CameraSlot, 4> cameras{};
    Language language = Language::Chinese;
    Translation translation;
    Station station;
    QSettings* settings = nullptr;
    QSerialPort* serialPort = nullptr;
    Stitching stitching;
    std::unique_ptr<WindowHost> host;
    SerialRemote* serialRemote = nullptr;
    CameraRoster* roster = nullptr;
    GlobalHotkey* hotkey = nullptr;
    CameraMessageFilter* cameraMessages = nullptr;
    LivePictures* livePictures = nullptr;
    int userMessageCount = 0;
    int fpsTicks = 0;
    bool logRates = false;
    bool threadsStopped = false;
};
