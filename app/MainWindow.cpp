#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "CaptureThread.h"
#include "Prompt.h"
#include "korvid2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QTranslator>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

const char* const settingsFile = "setting.ini";
const char* const translationFile = "lang/orvalo_zh_CN";
constexpr int maxSlots = 4;

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/icon/app"));

    settings = new QSettings(settingsFile, QSettings::IniFormat, this);
    settings->setIniCodec("UTF-8");
    aboutDialog = new AboutDialog(this);

    int attached = 0;
    CameraGetCount(&attached);
    const int camNum = settings->value("Camera/CamNum", 4).toInt();
    int count = std::min(std::min(attached, maxSlots), camNum);
    demoCount = std::clamp(settings->value("Camera/Demo", 0).toInt(), 0, maxSlots);
    if (demoCount >= 1 && count <= 0)
        count = demoCount;
    cameraCount = std::max(count, 0);
    qDebug() << "Device count:" << cameraCount;

    const int timeoutMs = settings->value("Control/Timeout", 1500).toInt();
    layoutMode = settings->value("Camera/Mode", 1).toInt();
    if (!assignSlots(timeoutMs)) {
        startupSucceeded = false;
        return;
    }

    fpsTimer = new QTimer(this);
    connect(fpsTimer, &QTimer::timeout, this, &MainWindow::updateFps);
    fpsTimer->start(1000);
    createStatusLabels();
    connectActions();

    calibrationEnabled = settings->value("File/Trans", false).toBool();
    frameWidth = settings->value("File/Width", 2560).toInt();
    frameHeight = settings->value("File/Height", 1440).toInt();
    if (cameraCount > 0 && demoCount == 0)
        CameraGetImageSize(0, &frameWidth, &frameHeight);

    applyStartLanguage();
    setWindowTitle(settings->value("File/Title", "Vistrel").toString());
    QTimer::singleShot(100, this, &MainWindow::sizeWindow);
}

MainWindow::~MainWindow()
{
    stopCaptureThreads();
    releaseQueuedFrames();
    for (CameraSlot& slot : cameras)
        delete slot.thread;
    if (demoCount == 0) {
        for (int device = 0; device < cameraCount; ++device)
            CameraFree(device);
    }
    delete ui;
}

bool MainWindow::assignSlots(int timeoutMs)
{
    QStringList configured;
    bool allEmpty = true;
    for (int slot = 0; slot < maxSlots; ++slot) {
        configured << settings->value(QString("Camera/Cam%1").arg(slot), QString()).toString();
        allEmpty = allEmpty && configured.last().isEmpty();
    }
    if (demoCount == 0)
        openCameras(timeoutMs, configured);

    const bool firstRun = allEmpty && demoCount == 0;
    if (firstRun && cameraCount > 0) {
        for (int device = 0; device < cameraCount; ++device)
            settings->setValue(QString("Camera/Cam%1").arg(device), QString::fromLatin1(serials[device]));
        settings->sync();
    }
    for (int slot = 0; slot < cameraCount; ++slot) {
        const int device = demoCount != 0 || firstRun ? slot : deviceForSlot(slot, configured);
        if (device < 0) {
            qDebug() << configured.value(slot);
            Prompt::warning(this, "Error", "Set sn correctly first. Camera/Cam<i>");
            return false;
        }
        createCaptureThread(slot, device);
    }
    return true;
}

void MainWindow::openCameras(int timeoutMs, const QStringList& configured)
{
    for (int device = 0; device < cameraCount; ++device) {
        CameraInit(device);
        CameraSetTimeout(device, timeoutMs);
        CameraReadSerialNumber(device, serials[device], 12);
        serials[device][12] = '\0';
        qDebug() << serials[device] << configured.value(device);
    }
    for (int device = cameraCount; device < maxSlots; ++device)
        serials[device][0] = '\0';
}

int MainWindow::deviceForSlot(int slot, const QStringList& configured) const
{
    for (int device = 0; device < cameraCount; ++device) {
        if (QString::fromLatin1(serials[device]) == configured.value(slot))
            return device;
    }
    return -1;
}

void MainWindow::createCaptureThread(int slot, int device)
{
    slotDevice[slot] = device;
    cameras[slot] = CameraSlot{};
    cameras[slot].deviceIndex = device;
    auto* thread = new CaptureThread(this);
    thread->setSlotIndex(slot);
    thread->setDeviceIndex(device);
    thread->setDemoMode(demoCount != 0);
    thread->setSettingsFile(settings->fileName());
    connect(thread, &CaptureThread::captured, this, &MainWindow::process);
    cameras[slot].thread = thread;
}

void MainWindow::createStatusLabels()
{
    statusLabel = new QLabel(QString(36, ' '), this);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLabel->setMinimumSize(statusLabel->sizeHint());
    ui->statusBar->addWidget(statusLabel, 0);
    fpsLabel = new QLabel(this);
    fpsLabel->setIndent(3);
    fpsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fpsLabel->setMinimumSize(fpsLabel->sizeHint());
    ui->statusBar->addWidget(fpsLabel, 1);
}

void MainWindow::connectActions()
{
    connect(ui->action_Setting, &QAction::triggered, this, &MainWindow::openSetting);
    connect(ui->actionZoom_In, &QAction::triggered, this, &MainWindow::zoomIn);
    connect(ui->actionZoom_Out, &QAction::triggered, this, &MainWindow::zoomOut);
    connect(ui->actionReset, &QAction::triggered, this, &MainWindow::resetView);
    connect(ui->actionEnglish_Chinese, &QAction::triggered, this, &MainWindow::switchlanguage);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::close);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::aboutMe);
}

void MainWindow::sizeWindow()
{
    setWindowState(Qt::WindowMaximized);
    streamVideo();
}

void MainWindow::streamVideo()
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        CameraSlot& record = cameras[slot];
        record.frameCount = 0;
        record.fps = 0;
        if (!record.thread->isRunning())
            record.thread->start(QThread::TimeCriticalPriority);
        record.thread->startCapture();
    }
}

void MainWindow::pauseVideo()
{
    for (int slot = 0; slot < cameraCount; ++slot)
        cameras[slot].thread->pauseCapture();
}

void MainWindow::on_action_Play_triggered() { streamVideo(); }

void MainWindow::on_action_Stop_triggered() { pauseVideo(); }

void MainWindow::openSetting() {}

void MainWindow::process(int id, QImage img, unsigned char* buffer, quint64 timestamp)
{
    Q_UNUSED(img);
    Q_UNUSED(timestamp);
    if (id >= 0 && id < cameraCount)
        ++cameras[id].frameCount;
    delete[] buffer;
}

void MainWindow::updateFps() {}

void MainWindow::on_actionZoom_Fit_triggered() {}

void MainWindow::on_actionFreeze_triggered(bool checked)
{
    qDebug() << "MainWindow::on_actionFreeze_triggered" << checked;
}

void MainWindow::zoomIn() { ui->gvMain->scale(1.1, 1.1); }

void MainWindow::zoomOut() { ui->gvMain->scale(1 / 1.1, 1 / 1.1); }

void MainWindow::resetView()
{
    ui->gvMain->resetTransform();
    settings->setValue("File/Zoom", 1);
    settings->sync();
}

void MainWindow::on_gvMain_customContextMenuRequested(const QPoint& pos)
{
    Q_UNUSED(pos);
    QMenu menu(this);
    menu.addAction(ui->actionFull_screen);
    menu.addAction(ui->actionExit_full_screen);
    menu.exec(QCursor::pos());
}

void MainWindow::on_actionFull_screen_triggered()
{
    setBarsVisible(false);
    showFullScreen();
    ui->gvMain->showFullScreen();
    on_actionZoom_Fit_triggered();
}

void MainWindow::on_actionExit_full_screen_triggered()
{
    setBarsVisible(true);
    showNormal();
    ui->gvMain->showNormal();
    on_actionZoom_Fit_triggered();
}

void MainWindow::exitFullscreen() { on_actionExit_full_screen_triggered(); }

void MainWindow::setBarsVisible(bool visible)
{
    ui->toolBar->setVisible(visible);
    ui->menuBar->setVisible(visible);
    ui->statusBar->setVisible(visible);
}

void MainWindow::switchlanguage()
{
    QTranslator translator;
    if (language == 1) {
        translator.load(translationFile);
        language = 2;
    } else {
        language = 1;
    }
    settings->setValue("File/Lang", language);
    QCoreApplication::installTranslator(&translator);
    retranslateForms();
    setWindowTitle(settings->value("File/Title", "Vistrel").toString());
    QCoreApplication::removeTranslator(&translator);
}

void MainWindow::applyStartLanguage()
{
    language = settings->value("File/Lang", 2).toInt();
    if (language != 2)
        return;
    QTranslator translator;
    translator.load(translationFile);
    QCoreApplication::installTranslator(&translator);
    retranslateForms();
    QCoreApplication::removeTranslator(&translator);
}

void MainWindow::retranslateForms()
{
    ui->retranslateUi(this);
    aboutDialog->retranslate();
}

void MainWindow::aboutMe() { aboutDialog->show(); }

void MainWindow::on_LOGO_triggered() { aboutMe(); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    qDebug() << "Close event";
    if (fpsTimer)
        fpsTimer->stop();
    stopCaptureThreads();
    QMainWindow::closeEvent(event);
}

void MainWindow::stopCaptureThreads()
{
    if (threadsStopped)
        return;
    threadsStopped = true;
    bool anyRunning = false;
    for (CameraSlot& slot : cameras) {
        if (slot.thread) {
            slot.thread->stopCapture();
            anyRunning = anyRunning || slot.thread->isRunning();
        }
    }
    if (anyRunning)
        QThread::msleep(600);
    for (CameraSlot& slot : cameras) {
        if (slot.thread)
            slot.thread->wait();
    }
}

void MainWindow::releaseQueuedFrames()
{
    // Frames still queued for this window own their buffers; delivering them
    // now is the only way to free them before the window goes.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
