#pragma once

#include "CameraSlot.h"

#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QStringList>

#include <array>

class AboutDialog;
class QLabel;
class QSettings;
class QTimer;

namespace Ui {
class MainWindow;
}

// The hub: owns the settings store, the cameras' capture threads, the scene,
// the dialogs and the status bar, and starts the work of every subsystem.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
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

    void process(int id, QImage img, unsigned char* buffer, quint64 timestamp);
    void updateFps();

    void zoomIn();
    void zoomOut();
    void resetView();
    void on_actionZoom_Fit_triggered();

    void switchlanguage();
    void aboutMe();
    void exitFullscreen();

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

private:
    void openCameras(int timeoutMs, const QStringList& configured);
    bool assignSlots(int timeoutMs);
    int deviceForSlot(int slot, const QStringList& configured) const;
    void createCaptureThread(int slot, int device);
    void createStatusLabels();
    void connectActions();
    void stopCaptureThreads();
    void releaseQueuedFrames();
    void setBarsVisible(bool visible);
    void applyStartLanguage();
    void retranslateForms();

    Ui::MainWindow* ui = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* fpsLabel = nullptr;
    char serials[4][16] = {};
    QTimer* fpsTimer = nullptr;
    AboutDialog* aboutDialog = nullptr;
    std::array<CameraSlot, 4> cameras{};
    int language = 2;
    int layoutMode = 1;
    QSettings* settings = nullptr;
    int fpsTicks = 0;
    bool calibrationEnabled = false;
    int frameWidth = 2560;
    int frameHeight = 1440;
    bool startupSucceeded = true;
    bool threadsStopped = false;
};
