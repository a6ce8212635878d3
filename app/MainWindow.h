#pragma once

#include "CameraSlot.h"
#include "CapturedFrame.h"
#include "Language.h"
#include "Stitching.h"
#include "SnapshotTarget.h"
#include "Translation.h"

#include <QGraphicsItem>
#include <QMainWindow>
#include <QStringList>

#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <optional>

class AboutDialog;
class CalibrationDesk;
class QAction;
class QActionGroup;
class ScaleDialog;
class CameraMessageFilter;
class GlobalHotkey;
class InteractiveScene;
class Mark;
class CameraPicture;
class LivePictures;
class QLabel;
class QSerialPort;
class QSettings;
class QTimer;
class SerialRemote;
class SettingDialog;
class SnapshotWriter;
class StatusIndicators;
class WindowHost;
struct ImagePos;

namespace Ui {
class MainWindow;
}

// The hub: owns the settings store, the cameras' capture threads, the scene,
// the dialogs and the status bar, and starts the work of every subsystem.
class MainWindow : public QMainWindow
{
    Q_OBJECT

    friend class WindowHost;

public:
    // `startLanguage` replaces the stored language for this start only.
    explicit MainWindow(QWidget* parent = nullptr, std::optional<Language> startLanguage = std::nullopt);
    ~MainWindow() override;

    // False when start-up was refused (a configured camera is missing); the
    // window must then not be shown and the program ends with a failure code.
    bool startedUp() const { return startupSucceeded; }
    QSize frameSize() const { return QSize(frameWidth, frameHeight); }
    bool isCalibrationEnabled() const;

    int cameraCount = 0;
    int demoCount = 0;
    std::array<int, 4> slotDevice{};

public slots:
    void sizeWindow();
    void streamVideo();
    void pauseVideo();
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

    void saveImage();
    void saveScanned(const QString& barcode);
    void saveImageByName(const QString& name);

    void CheckCom();

    void switchlanguage();
    void aboutMe();
    void exitFullscreen();

    // The labels follow the stored scale and choice of units.
    void applyMeasureUnits();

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
    void chooseMeasureTool(QAction* action);
    void showMeasureTool(int kind);
    void setScaleFromLine(double pixels);
    void followViewZoom();

    void on_actionSave_Single_triggered();
    void on_actionTrigger_triggered();

private:
    void registerHotkey();
    void countCameraMessages();
    bool assignSlots(int timeoutMs);
    void createCaptureThread(int slot, int device);
    void showSignalLost(int slot);
    void showSignalRestored(int slot);
    void showDemoImageUnreadable(int slot, const QString& path, bool exists);
    void readTriggerModes();
    void refreshBadges();
    QRectF slotPictureRect(int slot) const;
    QPointF firstPosition(int slot, QSizeF pictureSize) const;
    void createStatusLabels();
    void viewTransformChanged();
    void zoomedByOperator();
    void connectActions();
    void openSerialPort();
    void closeSerialPort();
    void showSerialPort();
    void openSnapshotFolder();
    void loadCalibrations();
    void stopCaptureThreads();
    void restoreWindowGeometry();
    void storeWindowGeometry();
    void releaseCameras();

    void showFrame(int id, const CapturedFrame& frame);
    QList<QPointF> picturePositions() const;
    bool allPicturesShown() const;

    void setUpMeasuring();
    // Where the settings put a snapshot named `name`; none, after telling
    // the operator, when the folder setting names no folder.
    std::optional<SnapshotTarget> snapshotTarget(const QString& name);
    void refreshFrozenFrames();
    void writeSnapshot(const QString& name);
    void showSnapshotResult(const QString& path, bool ok, const QString& error);
    void showSnapshotDropped(const QString& path, int pending);
    CameraPicture* pictureForSaveSingle() const;

    void setBarsVisible(bool visible);
    void retranslateForms();

    Ui::MainWindow* ui = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* fpsLabel = nullptr;
    StatusIndicators* indicators = nullptr;
    char serials[4][16] = {};
    QTimer* fpsTimer = nullptr;
    SettingDialog* settingDialog = nullptr;
    AboutDialog* aboutDialog = nullptr;
    CalibrationDesk* calibrationDesk = nullptr;
    ScaleDialog* scaleDialog = nullptr;
    QActionGroup* measureTools = nullptr;
    InteractiveScene* scene = nullptr;
    std::array<CameraSlot, 4> cameras{};
    int language = 2;
    Translation translation;
    int layoutMode = 1;
    QSettings* settings = nullptr;
    QSerialPort* serialPort = nullptr;
    Stitching stitching;
    int frameWidth = 2560;
    int frameHeight = 1440;
    std::unique_ptr<WindowHost> host;
    SerialRemote* serialRemote = nullptr;
    GlobalHotkey* hotkey = nullptr;
    CameraMessageFilter* cameraMessages = nullptr;
    SnapshotWriter* snapshotWriter = nullptr;
    CameraPicture* contextPicture = nullptr;
    LivePictures* livePictures = nullptr;
    // A fitted view fits again once its size has changed (full screen,
    // maximising), until the operator zooms otherwise.
    bool keepFitted = false;
    QTimer* refitTimer = nullptr;
    Qt::WindowStates stateBeforeFullScreen = Qt::WindowNoState;
    QByteArray geometryBeforeFullScreen;
    int userMessageCount = 0;
    int fpsTicks = 0;
    bool logRates = false;
    bool startupSucceeded = true;
    bool threadsStopped = false;
};
