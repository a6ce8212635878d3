#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "CalibrationDesk.h"
#include "CameraMessageFilter.h"
#include "CameraPicture.h"
#include "CameraRoster.h"
#include "CameraTrigger.h"
#include "CaptureThread.h"
#include "FrameRate.h"
#include "GlobalHotkey.h"
#include "ImagePos.h"
#include "InteractiveScene.h"
#include "LivePictures.h"
#include "Mark.h"
#include "MeasuringDesk.h"
#include "Prompt.h"
#include "SerialRemote.h"
#include "SettingDialog.h"
#include "SettingKeys.h"
#include "SlotAssignment.h"
#include "SnapshotDesk.h"
#include "StatusIndicators.h"
#include "ViewDesk.h"
#include "korvid2.h"
#include "korvid2_about.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSerialPort>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

const char* const settingsFile = "setting.ini";
constexpr int maxSlots = 4;
constexpr quint64 maxFrameAgeMs = 300;

quint64 nowMs() { return quint64(QDateTime::currentMSecsSinceEpoch()); }

} // namespace

MainWindow::MainWindow(QWidget* parent, std::optional<Language> startLanguage, bool demoImages)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , translation(QDir::currentPath())
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/icon/app"));

    settings = new QSettings(settingsFile, QSettings::IniFormat, this);
    settings->setIniCodec("UTF-8");
    // Before any text is made, the boxes of the start-up among them.
    language = startLanguage ? *startLanguage : languageOfCode(readSetting(*settings, Keys::language));
    translation.use(language);
    registerHotkey();

    aboutDialog = new AboutDialog(this);
    scene = new InteractiveScene(this, InteractiveScene::DeleteKey::RemovesSelected);
    livePictures = new LivePictures(*scene, *ui->gvMain, stitching, this);
    WindowHost::Window& lent = *this;
    host = std::make_unique<WindowHost>(lent, station, *settings, *scene);

    int attached = 0;
    CameraGetCount(&attached);
    station.demoCount = demoImages ? maxSlots : std::clamp(readSetting(*settings, Keys::demoCount), 0, maxSlots);
    station.cameraCount = SlotAssignment::slotCount(attached, readSetting(*settings, Keys::cameraLimit),
                                                    station.demoCount, SlotAssignment::configuredSerials(*settings));
    qDebug() << "Device count:" << station.cameraCount;

    station.layoutMode = readSetting(*settings, Keys::layoutMode);
    assignSlots(readSetting(*settings, Keys::timeoutMs), std::min(attached, station.cameraCount));
    readFrameSize();

    ui->gvMain->setScene(scene);
    logRates = FrameRate::logRequested();
    fpsTimer = new QTimer(this);
    connect(fpsTimer, &QTimer::timeout, this, &MainWindow::updateFps);
    fpsTimer->start(1000);
    createStatusLabels();
    countCameraMessages();
    createDesks();
    connectActions();
    statusLabel->setText(station.usbMemoryNote(readSetting(*settings, Keys::colour) != 0));
    openSerialPort();

    settingDialog = new SettingDialog(this, host.get());
    host->setDialog(*settingDialog);
    settingDialog->offerWindowActions(*ui->action_Save, *ui->actionCamera_Features);

    loadCalibrations();
    aboutDialog->showCameras(QString::fromStdString(korvid2about::backendName()), station.cameraCount,
                             station.demo());

    if (language == Language::Chinese)
        retranslateForms();
    setWindowTitle(readSetting(*settings, Keys::windowTitle));
    const bool frozen = readSetting(*settings, Keys::freezeImage);
    livePictures->setFrozen(frozen);
    ui->actionFreeze->setChecked(frozen);
    viewDesk->restoreGeometry();
    QTimer::singleShot(100, this, &MainWindow::sizeWindow);
}

MainWindow::~MainWindow()
{
    if (hotkey)
        hotkey->unregisterHotkey();
    stopCaptureThreads();
    for (CameraSlot& slot : cameras)
        delete slot.thread;
    // The threads used its displays; the plans being built finish first.
    livePictures->stop();
    delete ui;
}

// ---- start-up -------------------------------------------------------------

void MainWindow::registerHotkey()
{
    hotkey = new GlobalHotkey(this);
    connect(hotkey, &GlobalHotkey::activated, this, [this] { saveImage(SnapshotTrigger::Hotkey); });
    if (hotkey->registerHotkey() == GlobalHotkey::Registration::Failed)
        Prompt::information(this, tr("Error"), tr("Register hotkey save img failed"));
}

void MainWindow::countCameraMessages()
{
    cameraMessages = new CameraMessageFilter(this, this);
    connect(cameraMessages, &CameraMessageFilter::received, this, [this] {
        statusLabel->setText(tr("%1 WM_USERDEFMSG received.").arg(userMessageCount++));
    });
}

void MainWindow::assignSlots(int timeoutMs, int deviceCount)
{
    QStringList deviceSerials;
    if (!station.demo())
        deviceSerials = SlotAssignment::openDevices(deviceCount, timeoutMs);
    station.assignment = SlotAssignment::assign(*settings, deviceSerials, station.cameraCount, station.demo());
    QVector<CaptureThread*> threads;
    for (int slot = 0; slot < station.cameraCount; ++slot)
        threads << createCaptureThread(slot);
    roster = new CameraRoster(*settings, station.assignment, this, this);
    if (!station.demo())
        roster->start(threads, deviceCount, timeoutMs);
}

// The stored size, or the first camera's own.
void MainWindow::readFrameSize()
{
    int width = readSetting(*settings, Keys::frameWidth);
    int height = readSetting(*settings, Keys::frameHeight);
    if (station.cameraCount > 0 && !station.demo())
        CameraGetImageSize(0, &width, &height);
    station.frame = QSize(width, height);
}

CaptureThread* MainWindow::createCaptureThread(int slot)
{
    cameras[slot] = CameraSlot{};
    auto* thread = new CaptureThread(this);
    thread->setSlotIndex(slot);
    thread->setDeviceIndex(station.assignment.device(slot));
    thread->setDemoMode(station.demo());
    thread->setSettingsFile(settings->fileName());
    thread->setFrameProcessor(&livePictures->display(slot));
    if (!station.demo())
        thread->setSerialNumber(station.assignment.serial(slot));
    connect(thread, &CaptureThread::captured, this, &MainWindow::process);
    connect(thread, &CaptureThread::signalLost, this, [this](int lost) { showSignal(lost, true); });
    connect(thread, &CaptureThread::signalRestored, this, [this](int back) { showSignal(back, false); });
    connect(thread, &CaptureThread::demoImageUnreadable, this, &MainWindow::showDemoImageUnreadable);
    connect(thread, &CaptureThread::frameRefused, this, [this](int, const QString& reason) {
        if (statusLabel)
            statusLabel->setText(reason);
    });
    cameras[slot].thread = thread;
    return thread;
}

void MainWindow::createDesks()
{
    viewDesk = new ViewDesk(*this, *ui, *settings, *scene, *livePictures, station, this);
    measuringDesk = new MeasuringDesk(*ui, *this, *settings, *scene, this);
    snapshotDesk = new SnapshotDesk({*this, *settings, *scene, *livePictures, [this] { return settingDialog->saveCaptured(); },
                                     [this] { return calibrationDesk->seams(); }}, station, this);
    calibrationDesk = new CalibrationDesk(
        {*this, *settings, *scene, *livePictures, *ui->gvMain, stitching, *ui->actionEnable}, station, this);
    connect(measuringDesk, &MeasuringDesk::status, statusLabel, &QLabel::setText);
    connect(snapshotDesk, &SnapshotDesk::status, statusLabel, &QLabel::setText);
    connect(calibrationDesk, &CalibrationDesk::status, statusLabel, &QLabel::setText);
    connect(indicators, &StatusIndicators::snapshotFolderRequested, snapshotDesk, &SnapshotDesk::openSnapshotFolder);
    connect(viewDesk, &ViewDesk::status, statusLabel, &QLabel::setText);
    connect(viewDesk, &ViewDesk::scaleChanged, measuringDesk, &MeasuringDesk::followViewZoom);
    connect(viewDesk, &ViewDesk::scaleChanged, indicators, &StatusIndicators::showZoom);
    connect(calibrationDesk, &CalibrationDesk::seamsMeasured, indicators, &StatusIndicators::showSeams);
    connect(calibrationDesk, &CalibrationDesk::fitRequested, viewDesk, &ViewDesk::fit);
    connect(calibrationDesk, &CalibrationDesk::rearrangeRequested, viewDesk, &ViewDesk::rearrange);
    connect(scene, &InteractiveScene::finished, this, &MainWindow::setMark);
    connect(scene, &InteractiveScene::scanned, this, &MainWindow::saveScanned);
}

void MainWindow::showSignal(int slot, bool lost)
{
    if (slot < 0 || slot >= station.cameraCount)
        return;
    qDebug() << "camera" << slot << (lost ? "lost" : "back");
    cameras[slot].signalLost = lost;
    livePictures->setLive(slot, !lost);
    refreshBadges();
}

void MainWindow::showDemoImageUnreadable(int slot, const QString& path, bool exists)
{
    if (slot < 0 || slot >= station.cameraCount)
        return;
    const QString file = QDir::toNativeSeparators(path);
    statusLabel->setText(exists ? tr("The demo image %1 cannot be read.").arg(file)
                                : tr("The demo image %1 is missing.").arg(file));
    cameras[slot].signalLost = true;
    refreshBadges();
}

void MainWindow::readTriggerModes()
{
    if (station.demo())
        return;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        int mode = 0;
        cameras[slot].waitingForTrigger =
            !cameras[slot].signalLost
            && CameraGetSnapMode(station.assignment.device(slot), &mode) == KORVID2_OK && mode == 2;
    }
}

void MainWindow::refreshBadges()
{
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        const CameraSlot& record = cameras[slot];
        SlotBadge::Facts facts;
        facts.slot = slot;
        if (!station.demo())
            facts.serial = station.assignment.serial(slot);
        facts.rate = record.fps;
        facts.lost = record.signalLost;
        facts.paused = !record.thread->isCapturing();
        facts.frozen = livePictures->isFrozen();
        facts.waitingForTrigger = record.waitingForTrigger;
        facts.demo = station.demo();
        ui->gvMain->setBadge(slot, SlotBadge::of(facts));
    }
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
    indicators = new StatusIndicators(*ui->statusBar, this);
}

void MainWindow::connectActions()
{
    connect(ui->action_Save, &QAction::triggered, this, [this] { saveImage(SnapshotTrigger::Toolbar); });
    connect(ui->action_Setting, &QAction::triggered, this, &MainWindow::openSetting);
    connect(ui->actionZoom_In, &QAction::triggered, this, &MainWindow::zoomIn);
    connect(ui->actionZoom_Out, &QAction::triggered, this, &MainWindow::zoomOut);
    connect(ui->actionReset, &QAction::triggered, this, &MainWindow::resetView);
    connect(ui->actionEnglish_Chinese, &QAction::triggered, this, &MainWindow::switchlanguage);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::close);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::aboutMe);
}

// ---- the host's side and the serial port ---------------------------------

void MainWindow::applySerialPort() { openSerialPort(); }

void MainWindow::showStatus(const QString& text) { statusLabel->setText(text); }

void MainWindow::keepStatusShown() { fpsTicks = 0; }

// Also when the settings name another port: the one before is closed first.
void MainWindow::openSerialPort()
{
    closeSerialPort();
    const QString portName = readSetting(*settings, Keys::serialPort).trimmed();
    if (!portName.isEmpty()) {
        if (!serialRemote)
            serialRemote = new SerialRemote(*host, this);
        serialPort = SerialRemote::openPort(portName, SerialLineSettings::read(SettingAccess(*settings)), this);
        connect(serialPort, &QSerialPort::readyRead, this, &MainWindow::CheckCom);
        connect(serialPort, &QSerialPort::errorOccurred, this, &MainWindow::showSerialPort);
        if (!serialPort->isOpen())
            statusLabel->setText(tr("Serial port %1 open failed.").arg(portName));
    }
    showSerialPort();
}

void MainWindow::closeSerialPort()
{
    delete serialPort;
    serialPort = nullptr;
}

void MainWindow::showSerialPort()
{
    const QString portName = serialPort ? readSetting(*settings, Keys::serialPort).trimmed() : QString();
    indicators->showSerialPort(portName, serialPort && serialPort->isOpen());
}

void MainWindow::CheckCom()
{
    if (serialRemote && serialPort)
        serialRemote->receive(serialPort->readAll());
}

void MainWindow::on_actionTrigger_triggered() { CameraTrigger::fireAll(*host); }

bool MainWindow::isCalibrationEnabled() const { return livePictures->isCalibrated(); }

void MainWindow::loadCalibrations()
{
    std::array<cv::Size, maxSlots> delivered;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        const QSize size = cameras[slot].thread->frameSize();
        delivered[slot] = cv::Size(size.width(), size.height());
    }
    calibrationDesk->loadStored(delivered);
}

void MainWindow::sizeWindow()
{
    streamVideo();
    scene->restoreBarcodeMark(readSetting(*settings, Keys::barcodeMark));
    const QString dateTimeLine = readSetting(*settings, Keys::dateTimeMark);
    scene->setDateTimeFormat(readSetting(*settings, Keys::dateTimeFormat));
    scene->restoreDateTimeMark(dateTimeLine);
}

// ---- life cycle -----------------------------------------------------------

void MainWindow::streamVideo()
{
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        CameraSlot& record = cameras[slot];
        record.frameCount = 0;
        record.fps = 0;
        if (!record.thread->isRunning())
            record.thread->start(QThread::TimeCriticalPriority);
        record.thread->startCapture();
    }
    refreshBadges();
}

void MainWindow::pauseVideo()
{
    for (int slot = 0; slot < station.cameraCount; ++slot)
        cameras[slot].thread->pauseCapture();
    refreshBadges();
}

void MainWindow::on_action_Play_triggered() { streamVideo(); }

void MainWindow::on_action_Stop_triggered() { pauseVideo(); }

void MainWindow::openSetting()
{
    settingDialog->refreshCameraControls();
    settingDialog->show();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    qDebug() << "Close event";
    if (viewDesk)
        viewDesk->storeGeometry();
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
    roster->stop();
    bool anyRunning = false;
    for (CameraSlot& slot : cameras) {
        if (slot.thread) {
            slot.thread->stopCapture();
            anyRunning = anyRunning || slot.thread->isRunning();
        }
    }
    if (anyRunning)
        QThread::msleep(600);
    // Released before the join: a query or a reopening still waiting on a
    // camera that does not answer ends at once instead of at its time-out.
    releaseCameras();
    for (CameraSlot& slot : cameras) {
        if (slot.thread)
            slot.thread->wait();
    }
}

void MainWindow::releaseCameras()
{
    if (station.demo())
        return;
    for (int device = 0; device < station.cameraCount; ++device)
        CameraFree(device);
}

// ---- frames ---------------------------------------------------------------

// Frames arrive here through the event queue, prepared on their capture
// thread: `frame.shown` is what the view paints, made with the slot's
// display plan. Both images are shared with the capture side's pools; a
// frame kept (the picture's source, the newest while frozen) keeps its
// memory out of the pool until it is replaced.
void MainWindow::process(const CapturedFrame& frame)
{
    const int id = frame.slot;
    if (id < 0 || id >= station.cameraCount)
        return;
    if (nowMs() - frame.timestamp > maxFrameAgeMs) {
        qDebug() << "drop";
        cameras[id].thread->health().frameTooOld();
        return;
    }
    ++cameras[id].frameCount;
    if (!frame.raw.isNull())
        showFrame(id, frame);
}

void MainWindow::showFrame(int id, const CapturedFrame& frame)
{
    CameraPicture* picture = livePictures->picture(id);
    if (picture) {
        livePictures->present(*picture, frame);
        return;
    }
    picture = livePictures->create(frame, QPointF());
    picture->setPos(viewDesk->firstPosition(id, picture->pictureSize(), true));
    picture->setFlags(QGraphicsItem::ItemIsMovable);
    viewDesk->fit();
    livePictures->show(*picture, frame);
}

void MainWindow::updateFps()
{
    QVector<float> rates;
    QStringList notes;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        CameraSlot& record = cameras[slot];
        const bool delivering = record.thread->isCapturing() && !record.signalLost;
        record.fps = FrameRate::smoothed(record.fps, record.frameCount, delivering);
        record.frameCount = 0;
        rates << record.fps;
        notes << (record.signalLost ? SlotBadge::stateText(SlotBadge::State::NoSignal) : QString());
    }
    fpsLabel->setText(FrameRate::text(rates, notes));
    readTriggerModes();
    refreshBadges();
    if (logRates)
        qInfo().noquote() << FrameRate::logLine(rates);
    if (++fpsTicks % 60 == 0)
        statusLabel->clear();
}

void MainWindow::on_actionFreeze_triggered(bool checked)
{
    livePictures->setFrozen(checked);
    writeSetting(*settings, Keys::freezeImage, checked);
    settings->sync();
    refreshBadges();
}

// ---- the desks' actions ---------------------------------------------------

void MainWindow::on_actionRearrange_triggered() { viewDesk->rearrange(); }

void MainWindow::savePos(const QList<ImagePos>& lst) { viewDesk->savePositions(lst); }

void MainWindow::on_actionZoom_Fit_triggered() { viewDesk->fit(); }

void MainWindow::zoomIn() { viewDesk->zoomIn(); }

void MainWindow::zoomOut() { viewDesk->zoomOut(); }

void MainWindow::resetView() { viewDesk->resetView(); }

void MainWindow::on_actionFull_screen_triggered() { viewDesk->enterFullScreen(); }

void MainWindow::on_actionExit_full_screen_triggered() { viewDesk->exitFullScreen(); }

void MainWindow::exitFullscreen() { viewDesk->exitFullScreen(); }

void MainWindow::applyMeasureUnits() { measuringDesk->applyMeasureUnits(); }

void MainWindow::on_actionUndo_triggered() { measuringDesk->undo(); }

void MainWindow::on_actionRedo_triggered() { measuringDesk->redo(); }

void MainWindow::setMark(double x, double y, int item_type, Mark* mark)
{
    calibrationDesk->markPlaced(x, y, item_type, mark);
}

void MainWindow::on_actionTilt_triggered() { calibrationDesk->tilt(); }

void MainWindow::on_actionFind_Corners_triggered() { calibrationDesk->findCorners(); }

void MainWindow::on_actionClear_triggered() { calibrationDesk->clear(); }

void MainWindow::on_actionExecute_triggered() { calibrationDesk->execute(); }

void MainWindow::on_actionEnable_triggered(bool checked) { calibrationDesk->enable(checked); }

void MainWindow::on_actionSave_Corner_triggered() { calibrationDesk->saveCorners(); }

void MainWindow::on_actionLoad_Corner_triggered() { calibrationDesk->loadCorners(); }

void MainWindow::on_actionBarcode_triggered() { calibrationDesk->placeBarcode(); }

void MainWindow::on_actionDate_Time_triggered() { calibrationDesk->placeDateTime(); }

void MainWindow::saveImage(SnapshotTrigger trigger) { snapshotDesk->saveImage(trigger); }

void MainWindow::saveScanned(const QString& barcode) { snapshotDesk->saveScanned(barcode); }

void MainWindow::saveImageByName(const QString& name) { snapshotDesk->saveImageByName(name); }

void MainWindow::on_actionSave_Single_triggered() { snapshotDesk->saveSingle(); }

// ---- menus and language ---------------------------------------------------

void MainWindow::on_gvMain_customContextMenuRequested(const QPoint& pos)
{
    CameraPicture* under = livePictures->pictureAt(ui->gvMain->mapToScene(pos));
    QMenu menu(this);
    menu.addAction(ui->actionFull_screen);
    menu.addAction(ui->actionExit_full_screen);
    menu.addSeparator();
    menu.addAction(ui->actionSave_Single);
    menu.addAction(ui->actionTrigger);
    ui->actionSave_Single->setEnabled(under != nullptr);
    ui->actionTrigger->setEnabled(!station.demo() && station.cameraCount > 0);
    snapshotDesk->setContextPicture(under);
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen != ui->actionSave_Single)
        snapshotDesk->setContextPicture(nullptr);
    ui->actionSave_Single->setEnabled(true);
    ui->actionTrigger->setEnabled(true);
}

void MainWindow::switchlanguage()
{
    language = language == Language::English ? Language::Chinese : Language::English;
    translation.use(language);
    writeSetting(*settings, Keys::language, int(language));
    retranslateForms();
    setWindowTitle(readSetting(*settings, Keys::windowTitle));
}

void MainWindow::retranslateForms()
{
    ui->retranslateUi(this);
    refreshBadges();
    indicators->retranslate();
    settingDialog->retranslate();
    aboutDialog->retranslate();
    calibrationDesk->retranslate();
    measuringDesk->retranslate();
}

void MainWindow::aboutMe() { aboutDialog->show(); }

void MainWindow::on_LOGO_triggered() { aboutMe(); }
