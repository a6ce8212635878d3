#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "CalibrationDesk.h"
#include "CameraPicture.h"
#include "CameraMessageFilter.h"
#include "CameraTrigger.h"
#include "CaptureThread.h"
#include "FrameRate.h"
#include "GlobalHotkey.h"
#include "ImagePos.h"
#include "InteractiveScene.h"
#include "ItemType.h"
#include "LivePictures.h"
#include "LiveView.h"
#include "Mark.h"
#include "MeasureKind.h"
#include "MeasureUnits.h"
#include "Prompt.h"
#include "Rearrangement.h"
#include "ScaleDialog.h"
#include "SerialRemote.h"
#include "SettingDialog.h"
#include "SettingKeys.h"
#include "SlotAssignment.h"
#include "SnapshotNames.h"
#include "SnapshotOptions.h"
#include "SnapshotWriter.h"
#include "StatusIndicators.h"
#include "Truncation.h"
#include "WindowHost.h"
#include "ZoomFit.h"
#include "korvid2.h"
#include "korvid2_about.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSerialPort>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QUrl>


#include <algorithm>

namespace {

const char* const settingsFile = "setting.ini";
constexpr int maxSlots = 4;
constexpr quint64 maxFrameAgeMs = 300;

quint64 nowMs() { return quint64(QDateTime::currentMSecsSinceEpoch()); }

} // namespace

MainWindow::MainWindow(QWidget* parent, std::optional<Language> startLanguage)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , translation(QDir::currentPath())
    , host(std::make_unique<WindowHost>(*this))
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/icon/app"));

    settings = new QSettings(settingsFile, QSettings::IniFormat, this);
    settings->setIniCodec("UTF-8");
    // Before any text is made, the boxes of the start-up among them.
    language = startLanguage ? int(*startLanguage) : readSetting(*settings, Keys::language);
    translation.use(language == 2 ? Language::Chinese : Language::English);
    registerHotkey();

    aboutDialog = new AboutDialog(this);
    scaleDialog = new ScaleDialog(this);
    scene = new InteractiveScene(this, 1);
    livePictures = new LivePictures(*scene, *ui->gvMain, stitching, this);

    int attached = 0;
    CameraGetCount(&attached);
    demoCount = std::clamp(readSetting(*settings, Keys::demoCount), 0, maxSlots);
    cameraCount = SlotAssignment::slotCount(attached, readSetting(*settings, Keys::cameraLimit), demoCount);
    qDebug() << "Device count:" << cameraCount;

    const int timeoutMs = readSetting(*settings, Keys::timeoutMs);
    layoutMode = readSetting(*settings, Keys::layoutMode);
    if (!assignSlots(timeoutMs)) {
        startupSucceeded = false;
        return;
    }

    ui->gvMain->setScene(scene);
    ui->gvMain->setPictureLocator([this](int slot) { return slotPictureRect(slot); });
    // With a mark tool in hand the wheel scrolls; Ctrl and the wheel zoom always.
    ui->gvMain->setPlainWheelZooms(
        [this] { return scene->itemType() == ItemType::Idle && scene->measureTool() == MeasureKind::None; });
    connect(ui->gvMain, &LiveView::zoomed, this, &MainWindow::zoomedByOperator);
    refitTimer = new QTimer(this);
    refitTimer->setSingleShot(true);
    connect(refitTimer, &QTimer::timeout, this, &MainWindow::on_actionZoom_Fit_triggered);
    connect(ui->gvMain, &LiveView::resized, this, [this] {
        if (keepFitted)
            refitTimer->start();
    });
    // Full screen hides the bars that hold these; the window keeps their keys working.
    addAction(ui->actionFull_screen);
    addAction(ui->actionExit_full_screen);
    connect(scene, &InteractiveScene::finished, this, &MainWindow::setMark);
    connect(scene, &InteractiveScene::scanned, this, &MainWindow::saveScanned);

    logRates = FrameRate::logRequested();
    fpsTimer = new QTimer(this);
    connect(fpsTimer, &QTimer::timeout, this, &MainWindow::updateFps);
    fpsTimer->start(1000);
    createStatusLabels();
    countCameraMessages();
    connectActions();
    setUpMeasuring();
    openSerialPort();

    settingDialog = new SettingDialog(this, host.get());
    settingDialog->hide();

    snapshotWriter = new SnapshotWriter(this);
    connect(snapshotWriter, &SnapshotWriter::written, this, &MainWindow::showSnapshotResult);
    connect(snapshotWriter, &SnapshotWriter::dropped, this, &MainWindow::showSnapshotDropped);

    loadCalibrations();
    aboutDialog->showCameras(QString::fromStdString(korvid2about::backendName()), cameraCount, demoCount != 0);

    if (language == 2)
        retranslateForms();
    setWindowTitle(readSetting(*settings, Keys::windowTitle));
    ui->actionFreeze->setChecked(settingDialog->freezeImage());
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
    connect(hotkey, &GlobalHotkey::activated, this, &MainWindow::saveImage);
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

bool MainWindow::assignSlots(int timeoutMs)
{
    QStringList deviceSerials;
    if (demoCount == 0)
        deviceSerials = SlotAssignment::openDevices(cameraCount, timeoutMs);
    for (int device = 0; device < maxSlots; ++device)
        qstrncpy(serials[device], deviceSerials.value(device).toLatin1().constData(), sizeof serials[device]);

    const SlotAssignment::Outcome outcome = SlotAssignment::assign(*settings, deviceSerials, cameraCount, demoCount != 0);
    if (!outcome.accepted()) {
        Prompt::warning(this, tr("Error"), SlotAssignment::mismatchMessage());
        return false;
    }
    for (int slot = 0; slot < cameraCount; ++slot)
        createCaptureThread(slot, outcome.devices[slot]);
    return true;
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
    thread->setFrameProcessor(&livePictures->display(slot));
    if (demoCount == 0)
        thread->setSerialNumber(QString::fromLatin1(serials[device]));
    connect(thread, &CaptureThread::captured, this, &MainWindow::process);
    connect(thread, &CaptureThread::signalLost, this, &MainWindow::showSignalLost);
    connect(thread, &CaptureThread::signalRestored, this, &MainWindow::showSignalRestored);
    connect(thread, &CaptureThread::demoImageUnreadable, this, &MainWindow::showDemoImageUnreadable);
    connect(thread, &CaptureThread::frameRefused, this, [this](int, const QString& reason) {
        if (statusLabel)
            statusLabel->setText(reason);
    });
    cameras[slot].thread = thread;
}

void MainWindow::showSignalLost(int slot)
{
    if (slot < 0 || slot >= cameraCount)
        return;
    qDebug() << "camera" << slot << "lost";
    cameras[slot].signalLost = true;
    refreshBadges();
}

void MainWindow::showSignalRestored(int slot)
{
    if (slot < 0 || slot >= cameraCount)
        return;
    qDebug() << "camera" << slot << "back";
    cameras[slot].signalLost = false;
    refreshBadges();
}

void MainWindow::showDemoImageUnreadable(int slot, const QString& path, bool exists)
{
    if (slot < 0 || slot >= cameraCount)
        return;
    const QString file = QDir::toNativeSeparators(path);
    statusLabel->setText(exists ? tr("The demo image %1 cannot be read.").arg(file)
                                : tr("The demo image %1 is missing.").arg(file));
    cameras[slot].signalLost = true;
    refreshBadges();
}

void MainWindow::readTriggerModes()
{
    if (demoCount != 0)
        return;
    for (int slot = 0; slot < cameraCount; ++slot) {
        int mode = 0;
        cameras[slot].waitingForTrigger = !cameras[slot].signalLost
                                          && CameraGetSnapMode(cameras[slot].deviceIndex, &mode) == KORVID2_OK
                                          && mode == 2;
    }
}

void MainWindow::refreshBadges()
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        const CameraSlot& record = cameras[slot];
        SlotBadge::Facts facts;
        facts.slot = slot;
        if (demoCount == 0)
            facts.serial = QString::fromLatin1(serials[record.deviceIndex]);
        facts.rate = record.fps;
        facts.lost = record.signalLost;
        facts.paused = !record.thread->isCapturing();
        facts.frozen = settingDialog && settingDialog->freezeImage();
        facts.waitingForTrigger = record.waitingForTrigger;
        facts.demo = demoCount != 0;
        ui->gvMain->setBadge(slot, SlotBadge::of(facts));
    }
}

QRectF MainWindow::slotPictureRect(int slot) const
{
    if (slot < 0 || slot >= cameraCount)
        return QRectF();
    if (const CameraPicture* item = livePictures->picture(slot))
        return item->sceneBoundingRect();
    // Never shown yet: where its picture will be.
    const QSizeF size(frameWidth, frameHeight);
    return QRectF(firstPosition(slot, size), size);
}

// The stored position, or beside the other pictures on a first start.
QPointF MainWindow::firstPosition(int slot, QSizeF pictureSize) const
{
    if (!settings->contains(Keys::pictureX(slot).name) && !settings->contains(Keys::pictureY(slot).name))
        return Rearrangement::firstPosition(slot, layoutMode, pictureSize);
    // Positions are stored as doubles; toInt() would read "100.5" as 0.
    return QPointF(truncateToInt(readSetting(*settings, Keys::pictureX(slot))),
                   truncateToInt(readSetting(*settings, Keys::pictureY(slot))));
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
    connect(indicators, &StatusIndicators::snapshotFolderRequested, this, &MainWindow::openSnapshotFolder);
}

// The display plans and the marks' labels follow the view's scale.
void MainWindow::viewTransformChanged()
{
    livePictures->viewChanged();
    followViewZoom();
    indicators->showZoom(ui->gvMain->transform().m11());
}

void MainWindow::zoomedByOperator()
{
    keepFitted = false;
    viewTransformChanged();
}

void MainWindow::connectActions()
{
    connect(ui->action_Save, &QAction::triggered, this, &MainWindow::saveImage);
    connect(ui->action_Setting, &QAction::triggered, this, &MainWindow::openSetting);
    connect(ui->actionZoom_In, &QAction::triggered, this, &MainWindow::zoomIn);
    connect(ui->actionZoom_Out, &QAction::triggered, this, &MainWindow::zoomOut);
    connect(ui->actionReset, &QAction::triggered, this, &MainWindow::resetView);
    connect(ui->actionEnglish_Chinese, &QAction::triggered, this, &MainWindow::switchlanguage);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::close);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::aboutMe);
}

// Also when the settings name another port: the one before is closed first.
void MainWindow::openSerialPort()
{
    closeSerialPort();
    const QString portName = readSetting(*settings, Keys::serialPort).trimmed();
    if (!portName.isEmpty()) {
        if (!serialRemote)
            serialRemote = new SerialRemote(*host, this);
        serialPort = SerialRemote::openPort(portName, this);
        connect(serialPort, &QSerialPort::readyRead, this, &MainWindow::CheckCom);
        connect(serialPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            // A device that went away leaves the port useless until it is opened again.
            if (error == QSerialPort::ResourceError && serialPort) {
                serialPort->close();
                showSerialPort();
            }
        });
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

void MainWindow::openSnapshotFolder()
{
    const QString folder = QDir(readSetting(*settings, Keys::snapshotFolder)).absolutePath();
    if (!QFileInfo(folder).isDir())
        statusLabel->setText(tr("The snapshot folder %1 does not exist.").arg(QDir::toNativeSeparators(folder)));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        statusLabel->setText(tr("No file manager could open %1.").arg(QDir::toNativeSeparators(folder)));
}

bool MainWindow::isCalibrationEnabled() const { return livePictures->isCalibrated(); }

void MainWindow::sizeWindow()
{
    restoreWindowGeometry();
    streamVideo();
    scene->restoreBarcodeMark(readSetting(*settings, Keys::barcodeMark));
    const QString dateTimeLine = readSetting(*settings, Keys::dateTimeMark);
    scene->setDateTimeFormat(readSetting(*settings, Keys::dateTimeFormat));
    scene->restoreDateTimeMark(dateTimeLine);
}

// ---- life cycle -----------------------------------------------------------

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
    refreshBadges();
}

void MainWindow::pauseVideo()
{
    for (int slot = 0; slot < cameraCount; ++slot)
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

// As the operator left it; maximised on the first start.
void MainWindow::restoreWindowGeometry()
{
    const QByteArray stored = readSetting(*settings, Keys::windowGeometry);
    if (stored.isEmpty() || !restoreGeometry(stored))
        setWindowState(Qt::WindowMaximized);
}

// Full screen is left out: the next start shows the window it was entered from.
void MainWindow::storeWindowGeometry()
{
    if (!isVisible())
        return;
    writeSetting(*settings, Keys::windowGeometry, isFullScreen() ? geometryBeforeFullScreen : saveGeometry());
    settings->sync();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    qDebug() << "Close event";
    storeWindowGeometry();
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
    if (demoCount != 0)
        return;
    for (int device = 0; device < cameraCount; ++device)
        CameraFree(device);
}

// ---- frames ---------------------------------------------------------------

// Frames arrive here through the event queue, prepared on their capture
// thread: `frame.shown` is what the view paints, made with the slot's
// display plan. Both images are shared with the capture side's pools; a
// frame kept (the picture's source, the frozen `latest`) keeps its memory
// out of the pool until it is replaced.
void MainWindow::process(const CapturedFrame& frame)
{
    if (nowMs() - frame.timestamp > maxFrameAgeMs) {
        qDebug() << "drop";
        return;
    }
    const int id = frame.slot;
    if (id < 0 || id >= cameraCount)
        return;
    ++cameras[id].frameCount;
    if (!frame.raw.isNull())
        showFrame(id, frame);
}

void MainWindow::showFrame(int id, const CapturedFrame& frame)
{
    CameraSlot& slot = cameras[id];
    CameraPicture* picture = livePictures->picture(id);
    if (!picture) {
        picture = livePictures->create(frame, QPointF());
        picture->setPos(firstPosition(id, picture->pictureSize()));
        picture->setFlags(QGraphicsItem::ItemIsMovable);
        on_actionZoom_Fit_triggered();
        livePictures->show(*picture, frame);
    } else if (settingDialog->freezeImage()) {
        slot.latest = frame.raw;
        slot.hasLatest = true;
    } else {
        livePictures->show(*picture, frame);
    }
}

void MainWindow::updateFps()
{
    QVector<float> rates;
    QStringList notes;
    for (int slot = 0; slot < cameraCount; ++slot) {
        CameraSlot& record = cameras[slot];
        record.fps = FrameRate::smoothed(record.fps, record.frameCount);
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
    settingDialog->setFreezeImage(checked);
    refreshBadges();
    qDebug() << "MainWindow::on_actionFreeze_triggered" << checked;
}

// ---- layout and zoom ------------------------------------------------------

QList<QPointF> MainWindow::picturePositions() const
{
    QList<QPointF> positions;
    for (int slot = 0; slot < cameraCount; ++slot)
        positions << livePictures->picture(slot)->pos();
    return positions;
}

bool MainWindow::allPicturesShown() const
{
    if (cameraCount == 0)
        return false;
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (!livePictures->picture(slot))
            return false;
    }
    return true;
}

void MainWindow::on_actionRearrange_triggered()
{
    if (!allPicturesShown())
        return;
    int columns = readSetting(*settings, Keys::gridColumns);
    if (readSetting(*settings, Keys::layoutMode) == 1)
        columns = cameraCount;
    const QSizeF cell = livePictures->picture(0)->pictureSize();

    Rearrangement arrangement;
    if (livePictures->isCalibrated()) {
        QVector<QSizeF> shown;
        for (int slot = 0; slot < cameraCount; ++slot)
            shown << QSizeF(livePictures->picture(slot)->pictureSize());
        arrangement = Rearrangement::calibrated(layoutMode, shown);
    } else {
        QVector<int> devices;
        for (int slot = 0; slot < cameraCount; ++slot)
            devices << slotDevice[slot];
        arrangement = Rearrangement::byPosition(picturePositions(), devices, layoutMode, columns, cell,
                                                demoCount != 0);
    }
    for (const Rearrangement::SerialChange& change : arrangement.serialChanges)
        writeSetting(*settings, Keys::cameraSerial(change.key), QString::fromLatin1(serials[slotDevice[change.slot]]));
    for (int slot = 0; slot < cameraCount && slot < arrangement.targets.size(); ++slot)
        livePictures->picture(slot)->setPos(arrangement.targets[slot]);
    savePos(arrangement.order);
    on_actionZoom_Fit_triggered();
    if (arrangement.changed())
        Prompt::warning(this, tr("Restart"), tr("Restart to continue."));
}

void MainWindow::savePos(const QList<ImagePos>& lst)
{
    for (int k = 0; k < cameraCount; ++k) {
        const int slot = lst.isEmpty() ? k : lst.value(k).id;
        if (slot < 0 || slot >= cameraCount || !livePictures->picture(slot))
            continue;
        const QPointF pos = livePictures->picture(slot)->pos();
        writeSetting(*settings, Keys::pictureX(k), pos.x());
        writeSetting(*settings, Keys::pictureY(k), pos.y());
    }
}

void MainWindow::on_actionZoom_Fit_triggered()
{
    if (!allPicturesShown())
        return;
    const QSize view(ui->gvMain->width(), ui->gvMain->height() - 2);
    const auto fit = ZoomFit::compute(picturePositions(), livePictures->picture(0)->pictureSize(), view);
    if (!fit)
        return;
    fit->applyTo(*ui->gvMain);
    keepFitted = true;
    viewTransformChanged();
    writeSetting(*settings, Keys::zoom, fit->scale);
    settings->sync();
}

void MainWindow::zoomIn()
{
    ZoomFit::zoomIn(*ui->gvMain);
    zoomedByOperator();
}

void MainWindow::zoomOut()
{
    ZoomFit::zoomOut(*ui->gvMain);
    zoomedByOperator();
}

void MainWindow::resetView()
{
    ui->gvMain->resetTransform();
    zoomedByOperator();
    writeSetting(*settings, Keys::zoom, 1);
    settings->sync();
}

// ---- measuring ------------------------------------------------------------

void MainWindow::setUpMeasuring()
{
    measureTools = new QActionGroup(this);
    measureTools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QAction*, MeasureKind> tools[] = {
        {ui->actionMeasure_Line, MeasureKind::Line},
        {ui->actionMeasure_HLine, MeasureKind::HorizontalLine},
        {ui->actionMeasure_VLine, MeasureKind::VerticalLine},
        {ui->actionMeasure_Rectangle, MeasureKind::Rectangle},
        {ui->actionMeasure_Ellipse, MeasureKind::Ellipse},
        {ui->actionMeasure_Circle, MeasureKind::Circle},
        {ui->actionMeasure_Arc, MeasureKind::Arc},
        {ui->actionMeasure_Polygon, MeasureKind::Polygon},
        {ui->actionScale_From_Line, MeasureKind::ScaleLine},
    };
    for (const auto& [action, kind] : tools) {
        action->setData(int(kind));
        measureTools->addAction(action);
    }
    connect(measureTools, &QActionGroup::triggered, this, &MainWindow::chooseMeasureTool);
    connect(scene, &InteractiveScene::measureToolChanged, this, &MainWindow::showMeasureTool);
    connect(scene, &InteractiveScene::measurementShown, statusLabel, &QLabel::setText);
    connect(scene, &InteractiveScene::scaleLineDrawn, this, &MainWindow::setScaleFromLine);

    QUndoStack* history = scene->undoStack();
    ui->actionUndo->setEnabled(history->canUndo());
    ui->actionRedo->setEnabled(history->canRedo());
    connect(history, &QUndoStack::canUndoChanged, ui->actionUndo, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, ui->actionRedo, &QAction::setEnabled);
    applyMeasureUnits();
}

void MainWindow::chooseMeasureTool(QAction* action)
{
    scene->setMeasureTool(action->isChecked() ? MeasureKind(action->data().toInt()) : MeasureKind::None);
}

void MainWindow::showMeasureTool(int kind)
{
    for (QAction* action : measureTools->actions())
        action->setChecked(kind != int(MeasureKind::None) && action->data().toInt() == kind);
}

void MainWindow::setScaleFromLine(double pixels)
{
    const std::optional<double> millimetres = scaleDialog->askMillimetres(pixels);
    if (!millimetres)
        return;
    const std::optional<double> scale = MeasureUnits::pixelsPerMm(pixels, *millimetres);
    if (!scale) {
        statusLabel->setText(tr("A line of no length gives no scale."));
        return;
    }
    writeSetting(*settings, Keys::pixelsPerMm, *scale);
    settings->sync();
    applyMeasureUnits();
    statusLabel->setText(tr("Scale: %1 pixels per mm").arg(*scale, 0, 'f', 4));
}

void MainWindow::applyMeasureUnits()
{
    scene->setMeasureUnits(
        MeasureUnits::from(readSetting(*settings, Keys::pixelsPerMm), readSetting(*settings, Keys::labelUnits)));
}

void MainWindow::followViewZoom() { scene->setZoom(ui->gvMain->transform().m11()); }

void MainWindow::on_actionUndo_triggered() { scene->undoStack()->undo(); }

void MainWindow::on_actionRedo_triggered() { scene->undoStack()->redo(); }

// ---- calibration ----------------------------------------------------------

void MainWindow::loadCalibrations()
{
    frameWidth = readSetting(*settings, Keys::frameWidth);
    frameHeight = readSetting(*settings, Keys::frameHeight);
    if (cameraCount > 0 && demoCount == 0)
        CameraGetImageSize(0, &frameWidth, &frameHeight);
    calibrationDesk = new CalibrationDesk({*this, *settings, *scene, *livePictures, *ui->gvMain, stitching, *ui->actionEnable},
                                          {cameraCount, layoutMode, frameSize()}, this);
    connect(calibrationDesk, &CalibrationDesk::status, statusLabel, &QLabel::setText);
    connect(calibrationDesk, &CalibrationDesk::fitRequested, this, &MainWindow::on_actionZoom_Fit_triggered);
    connect(calibrationDesk, &CalibrationDesk::rearrangeRequested, this, &MainWindow::on_actionRearrange_triggered);
    std::array<cv::Size, maxSlots> delivered;
    for (int slot = 0; slot < cameraCount; ++slot) {
        const QSize size = cameras[slot].thread->frameSize();
        delivered[slot] = cv::Size(size.width(), size.height());
    }
    calibrationDesk->loadStored(delivered);
}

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


// ---- snapshots ------------------------------------------------------------

void MainWindow::refreshFrozenFrames()
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (cameras[slot].hasLatest && livePictures->picture(slot))
            livePictures->show(*livePictures->picture(slot), CapturedFrame{slot, cameras[slot].latest, 0, {}, {}, {}});
    }
}

void MainWindow::saveImage()
{
    refreshFrozenFrames();
    if (!settingDialog->saveCaptured())
        return;
    saveImageByName(SnapshotNames::dateTimeName(QDateTime::currentDateTime()));
}

void MainWindow::saveScanned(const QString& barcode)
{
    refreshFrozenFrames();
    if (settingDialog->saveCaptured())
        saveImageByName(SnapshotNames::nameForBarcode(barcode, QDateTime::currentDateTime()));
}

void MainWindow::saveImageByName(const QString& name)
{
    if (cameraCount == 0 || !livePictures->picture(0)) {
        statusLabel->setText(tr("No image"));
        return;
    }
    writeSnapshot(name);
}

std::optional<SnapshotTarget> MainWindow::snapshotTarget(const QString& name)
{
    const SnapshotOptions options = SnapshotOptions::read(*settings);
    if (!options.hasUsableFolder()) {
        Prompt::information(this, tr("notice"), tr("Please select valid path!"));
        return std::nullopt;
    }
    return options.targetFor(name);
}

void MainWindow::writeSnapshot(const QString& name)
{
    if (const auto target = snapshotTarget(name))
        snapshotWriter->snapshot(*scene, *target, [this](bool rendering) { livePictures->showFullResolution(rendering); });
}

void MainWindow::showSnapshotResult(const QString& path, bool ok, const QString& error)
{
    statusLabel->setText(SnapshotWriter::statusText(path, ok, error));
}

void MainWindow::showSnapshotDropped(const QString&, int pending)
{
    statusLabel->setText(SnapshotWriter::droppedText(pending));
}

CameraPicture* MainWindow::pictureForSaveSingle() const
{
    if (contextPicture)
        return contextPicture;
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    return qgraphicsitem_cast<CameraPicture*>(selected.first());
}

void MainWindow::on_actionSave_Single_triggered()
{
    CameraPicture* picture = pictureForSaveSingle();
    contextPicture = nullptr;
    if (!picture)
        return;
    if (const auto target = snapshotTarget(SnapshotNames::dateTimeName(QDateTime::currentDateTime())))
        snapshotWriter->write(livePictures->fullResolution(*picture), *target);
}

// ---- remote ---------------------------------------------------------------

void MainWindow::CheckCom()
{
    if (serialRemote && serialPort)
        serialRemote->receive(serialPort->readAll());
}

void MainWindow::on_actionTrigger_triggered() { CameraTrigger::fireAll(*host); }

// ---- menus, full screen, language -----------------------------------------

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
    ui->actionTrigger->setEnabled(demoCount == 0 && cameraCount > 0);
    contextPicture = under;
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen != ui->actionSave_Single)
        contextPicture = nullptr;
    ui->actionSave_Single->setEnabled(true);
    ui->actionTrigger->setEnabled(true);
}

// The fit runs again when the full-screen geometry is in place (keepFitted).
void MainWindow::on_actionFull_screen_triggered()
{
    if (!isFullScreen()) {
        stateBeforeFullScreen = windowState();
        geometryBeforeFullScreen = saveGeometry();
    }
    setBarsVisible(false);
    showFullScreen();
    ui->gvMain->showFullScreen();
    on_actionZoom_Fit_triggered();
}

// Back to the window as it was before full screen, maximised or not.
void MainWindow::on_actionExit_full_screen_triggered()
{
    const Qt::WindowStates back = isFullScreen() ? stateBeforeFullScreen & ~Qt::WindowFullScreen : Qt::WindowNoState;
    setBarsVisible(true);
    if (back == Qt::WindowNoState)
        showNormal();
    else
        setWindowState(back);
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
    language = language == 1 ? 2 : 1;
    translation.use(Language(language));
    writeSetting(*settings, Keys::language, language);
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
    scaleDialog->retranslate();
}

void MainWindow::aboutMe() { aboutDialog->show(); }

void MainWindow::on_LOGO_triggered() { aboutMe(); }
