#pragma once

#include "CameraCells.h"
#include "CameraSlot.h"
#include "CapturedFrame.h"
#include "CornerFinder.h"
#include "CornerRecord.h"
#include "Language.h"
#include "MarkingLayout.h"
#include "Stitching.h"
#include "SnapshotTarget.h"

#include <QGraphicsItem>
#include <QMainWindow>
#include <QStringList>

#include <opencv2/core.hpp>

#include <array>
#include <memory>
#include <optional>

class AboutDialog;
class BoardDialog;
class CalibrateDialog;
struct CalibrationOutcome;
class CameraMessageFilter;
class GlobalHotkey;
class InteractiveScene;
class Magnifier;
class Mark;
class CameraPicture;
class LivePictures;
class QLabel;
class QMouseEvent;
class QSerialPort;
class QSettings;
class QTimer;
class QTranslator;
class SerialRemote;
class SettingDialog;
class SnapshotWriter;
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
    bool isCalibrationEnabled() const { return calibrationEnabled; }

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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    void on_actionSave_Single_triggered();
    void on_actionTrigger_triggered();

private:
    void registerHotkey();
    void countCameraMessages();
    bool assignSlots(int timeoutMs);
    void createCaptureThread(int slot, int device);
    void showSignalLost(int slot);
    void showSignalRestored(int slot);
    QRectF slotPictureRect(int slot) const;
    void createStatusLabels();
    void connectActions();
    void openSerialPort();
    void loadCalibrations();
    void stopCaptureThreads();
    void releaseCameras();

    void showFrame(int id, const CapturedFrame& frame);
    QList<QPointF> picturePositions() const;
    bool allPicturesShown() const;

    void setPictureFlags(QGraphicsItem::GraphicsItemFlags flags);
    void forgetCornerMark(Mark* mark);
    CameraCells cornerCells() const;
    CameraPicture* pictureAt(const QPointF& scenePoint) const;
    QPointF pointerInScene() const;
    void beginMarking();
    void cancelMarking();
    void finishMarking();
    void followPointer(const QMouseEvent& event);
    // The board's inner corners as stored; when none are, asked if `ask`.
    std::optional<QSize> boardCorners(bool ask);
    std::array<QImage, 4> currentFrames() const;
    void placeFoundCorners(const FoundCorners& proposal);
    QString measureSeams(const CalibrationOutcome& outcome);
    // Where the settings put a snapshot named `name`; none, after telling
    // the operator, when the folder setting names no folder.
    std::optional<SnapshotTarget> snapshotTarget(const QString& name);
    void refreshFrozenFrames();
    void writeSnapshot(const QString& name);
    void showSnapshotResult(const QString& path, bool ok, const QString& error);
    void showSnapshotDropped(const QString& path, int pending);
    CameraPicture* pictureForSaveSingle() const;

    void setBarsVisible(bool visible);
    void applyStartLanguage(std::optional<Language> startLanguage);
    void useLanguage();
    void retranslateForms();

    Ui::MainWindow* ui = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* fpsLabel = nullptr;
    char serials[4][16] = {};
    QTimer* fpsTimer = nullptr;
    SettingDialog* settingDialog = nullptr;
    AboutDialog* aboutDialog = nullptr;
    CalibrateDialog* calibrateDialog = nullptr;
    BoardDialog* boardDialog = nullptr;
    Magnifier* magnifier = nullptr;
    QTranslator* translator = nullptr;
    InteractiveScene* scene = nullptr;
    std::array<CameraSlot, 4> cameras{};
    int language = 2;
    int layoutMode = 1;
    QSettings* settings = nullptr;
    QSerialPort* serialPort = nullptr;
    CornerLists cornerSrc;
    MarkingLayout marking;
    // The last Find Corners, for the counts it offers the grid-count dialog.
    std::optional<FoundCorners> found;
    Stitching stitching;
    bool calibrationEnabled = false;
    int frameWidth = 2560;
    int frameHeight = 1440;
    std::unique_ptr<WindowHost> host;
    SerialRemote* serialRemote = nullptr;
    GlobalHotkey* hotkey = nullptr;
    CameraMessageFilter* cameraMessages = nullptr;
    SnapshotWriter* snapshotWriter = nullptr;
    CameraPicture* contextPicture = nullptr;
    LivePictures* livePictures = nullptr;
    int userMessageCount = 0;
    int fpsTicks = 0;
    bool logRates = false;
    bool startupSucceeded = true;
    bool threadsStopped = false;
};
