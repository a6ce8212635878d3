#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "CalibrateDialog.h"
#include "CalibrationFile.h"
#include "CalibrationLoader.h"
#include "CalibrationRun.h"
#include "CameraPicture.h"
#include "CameraCells.h"
#include "CameraMessageFilter.h"
#include "CameraTrigger.h"
#include "CaptureThread.h"
#include "CoordinatesMark.h"
#include "CornerMarks.h"
#include "CornerOrder.h"
#include "FrameRate.h"
#include "GlobalHotkey.h"
#include "ImageConversion.h"
#include "ImagePos.h"
#include "InstalledFiles.h"
#include "InteractiveScene.h"
#include "ItemType.h"
#include "LivePictures.h"
#include "LiveView.h"
#include "Prompt.h"
#include "Rearrangement.h"
#include "RemapTables.h"
#include "SerialRemote.h"
#include "SettingDialog.h"
#include "SettingKeys.h"
#include "SlotAssignment.h"
#include "SnapshotNames.h"
#include "SnapshotRenderer.h"
#include "SnapshotWriter.h"
#include "Truncation.h"
#include "WindowHost.h"
#include "ZoomFit.h"
#include "korvid2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSerialPort>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <opencv2/core/utility.hpp>

#include <algorithm>

namespace {

const char* const settingsFile = "setting.ini";
const char* const translationName = "orvalo_zh_CN";
constexpr int maxSlots = 4;
constexpr quint64 maxFrameAgeMs = 300;
constexpr int markFileIndex = 0;

quint64 nowMs() { return quint64(QDateTime::currentMSecsSinceEpoch()); }

QString chineseTranslation()
{
    return InstalledFiles::ofRunningProgram().findTranslation(translationName, QDir::currentPath());
}

} // namespace

MainWindow::MainWindow(QWidget* parent, std::optional<Language> startLanguage)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , host(std::make_unique<WindowHost>(*this))
{
    ui->setupUi(this);
    setWindowIcon(QIcon(":/icon/app"));
    registerHotkey();

    settings = new QSettings(settingsFile, QSettings::IniFormat, this);
    settings->setIniCodec("UTF-8");

    aboutDialog = new AboutDialog(this);
    calibrateDialog = new CalibrateDialog(this);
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
    connect(scene, &InteractiveScene::finished, this, &MainWindow::setMark);
    connect(scene, &InteractiveScene::scanned, this, &MainWindow::saveScanned);
    connect(scene, &InteractiveScene::markDeleted, this, &MainWindow::forgetCornerMark);

    logRates = FrameRate::logRequested();
    fpsTimer = new QTimer(this);
    connect(fpsTimer, &QTimer::timeout, this, &MainWindow::updateFps);
    fpsTimer->start(1000);
    createStatusLabels();
    countCameraMessages();
    connectActions();
    openSerialPort();

    settingDialog = new SettingDialog(this, host.get());
    settingDialog->hide();

    snapshotWriter = new SnapshotWriter(this);
    connect(snapshotWriter, &SnapshotWriter::written, this, &MainWindow::showSnapshotResult);

    loadCalibrations();

    applyStartLanguage(startLanguage);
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
        Prompt::information(this, "Error", "Register hotkey save img failed");
}

void MainWindow::countCameraMessages()
{
    cameraMessages = new CameraMessageFilter(this, this);
    connect(cameraMessages, &CameraMessageFilter::received, this, [this] {
        statusLabel->setText(QString("%1 WM_USERDEFMSG received.").arg(userMessageCount++));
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
        Prompt::warning(this, "Error", SlotAssignment::mismatchMessage());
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
    ui->gvMain->setBadge(slot, SlotBadge::State::NoSignal);
}

void MainWindow::showSignalRestored(int slot)
{
    if (slot < 0 || slot >= cameraCount)
        return;
    qDebug() << "camera" << slot << "back";
    cameras[slot].signalLost = false;
    ui->gvMain->clearBadge(slot);
}

QRectF MainWindow::slotPictureRect(int slot) const
{
    if (slot < 0 || slot >= cameraCount)
        return QRectF();
    if (const CameraPicture* item = livePictures->picture(slot))
        return item->sceneBoundingRect();
    // Never shown yet: where its picture will be.
    const QPointF at(truncateToInt(readSetting(*settings, Keys::pictureX(slot))),
                     truncateToInt(readSetting(*settings, Keys::pictureY(slot))));
    return QRectF(at, QSizeF(frameWidth, frameHeight));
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
    connect(ui->action_Save, &QAction::triggered, this, &MainWindow::saveImage);
    connect(ui->action_Setting, &QAction::triggered, this, &MainWindow::openSetting);
    connect(ui->actionZoom_In, &QAction::triggered, this, &MainWindow::zoomIn);
    connect(ui->actionZoom_Out, &QAction::triggered, this, &MainWindow::zoomOut);
    connect(ui->actionReset, &QAction::triggered, this, &MainWindow::resetView);
    connect(ui->actionEnglish_Chinese, &QAction::triggered, this, &MainWindow::switchlanguage);
    connect(ui->actionExit, &QAction::triggered, this, &MainWindow::close);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::aboutMe);
}

void MainWindow::openSerialPort()
{
    const QString portName = readSetting(*settings, Keys::serialPort).trimmed();
    if (portName.isEmpty())
        return;
    serialRemote = new SerialRemote(*host, this);
    serialPort = SerialRemote::openPort(portName, this);
    connect(serialPort, &QSerialPort::readyRead, this, &MainWindow::CheckCom);
    if (!serialPort->isOpen())
        statusLabel->setText(QString("Serial port %1 open failed.").arg(portName));
}

void MainWindow::loadCalibrations()
{
    calibrationEnabled = readSetting(*settings, Keys::calibrationEnabled);
    frameWidth = readSetting(*settings, Keys::frameWidth);
    frameHeight = readSetting(*settings, Keys::frameHeight);
    if (cameraCount > 0 && demoCount == 0)
        CameraGetImageSize(0, &frameWidth, &frameHeight);

    stitching.configure(layoutMode, cameraCount, QSize(frameWidth, frameHeight));
    std::array<cv::Size, maxSlots> delivered;
    for (int slot = 0; slot < cameraCount; ++slot) {
        const QSize size = cameras[slot].thread->frameSize();
        delivered[slot] = cv::Size(size.width(), size.height());
    }
    LoadedCalibrations loaded = CalibrationLoader::load(cameraCount, cv::Size(frameWidth, frameHeight), delivered);
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (!loaded.loaded[slot])
            continue;
        const SlotCalibration& stored = loaded.cameras[slot];
        for (const QPointF& point : stored.sourceCorners)
            cornerSrc[slot].append(CornerRecord{point, noCorner});
        stitching.setSlot(slot, stored.map1, stored.map2, stored.destinationCorners);
    }
    if (!loaded.complete)
        calibrationEnabled = false;
    if (!loaded.errors.isEmpty())
        statusLabel->setText(loaded.errors.join(' '));
    ui->actionEnable->setChecked(calibrationEnabled);
    ui->actionEnable->setEnabled(loaded.complete);
}

void MainWindow::sizeWindow()
{
    setWindowState(Qt::WindowMaximized);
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
}

void MainWindow::pauseVideo()
{
    for (int slot = 0; slot < cameraCount; ++slot)
        cameras[slot].thread->pauseCapture();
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
        // Positions are stored as doubles; toInt() would read "100.5" as 0.
        picture = livePictures->create(frame, QPointF(truncateToInt(readSetting(*settings, Keys::pictureX(id))),
                                                      truncateToInt(readSetting(*settings, Keys::pictureY(id)))));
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
        notes << (record.signalLost ? ui->gvMain->stateText(SlotBadge::State::NoSignal) : QString());
    }
    fpsLabel->setText(FrameRate::text(rates, notes));
    if (logRates)
        qInfo().noquote() << FrameRate::logLine(rates);
    if (++fpsTicks % 60 == 0)
        statusLabel->clear();
}

void MainWindow::on_actionFreeze_triggered(bool checked)
{
    settingDialog->setFreezeImage(checked);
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
    if (calibrationEnabled) {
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
        Prompt::warning(this, "Restart", "Restart to continue.");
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
    livePictures->viewChanged();
    writeSetting(*settings, Keys::zoom, fit->scale);
    settings->sync();
}

void MainWindow::zoomIn()
{
    ZoomFit::zoomIn(*ui->gvMain);
    livePictures->viewChanged();
}

void MainWindow::zoomOut()
{
    ZoomFit::zoomOut(*ui->gvMain);
    livePictures->viewChanged();
}

void MainWindow::resetView()
{
    ui->gvMain->resetTransform();
    livePictures->viewChanged();
    writeSetting(*settings, Keys::zoom, 1);
    settings->sync();
}

// ---- corners and overlays -------------------------------------------------

void MainWindow::setPictureFlags(QGraphicsItem::GraphicsItemFlags flags)
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (livePictures->picture(slot))
            livePictures->picture(slot)->setFlags(flags);
    }
}

void MainWindow::on_actionTilt_triggered()
{
    scene->setItemType(ItemType::Coordinates);
    calibrationEnabled = false;
    ui->actionEnable->setChecked(false);
    livePictures->setCalibrated(calibrationEnabled);
    setPictureFlags({});
}

void MainWindow::setMark(double x, double y, int item_type, Mark* mark)
{
    if (!livePictures->picture(0))
        return;
    if (item_type == ItemType::Barcode || item_type == ItemType::DateTime) {
        writeSetting(*settings, item_type == ItemType::Barcode ? Keys::barcodeMark : Keys::dateTimeMark, mark->toLine());
        settings->sync();
        return;
    }
    if (item_type != ItemType::Coordinates)
        return;
    const auto hit = CameraCells(layoutMode, frameWidth, frameHeight).locate(QPointF(x, y));
    if (!hit)
        return;
    QList<CornerRecord>& corners = cornerSrc[hit->camera];
    corners.append(CornerRecord{hit->point, CornerMarks::idOf(mark)});
    while (corners.size() > 4) {
        if (CoordinatesMark* oldest = CornerMarks::markOf(*scene, corners.takeFirst().id))
            scene->removeCoordinatesMark(oldest);
    }
    statusLabel->setText(QString("#%1: %2 %3 Total:%4")
                             .arg(hit->camera)
                             .arg(hit->point.x())
                             .arg(hit->point.y())
                             .arg(corners.size()));
}

void MainWindow::forgetCornerMark(Mark* mark)
{
    CornerOrder::detachCorner(cornerSrc, CornerMarks::idOf(mark));
}

void MainWindow::on_actionClear_triggered()
{
    scene->clearMarks();
    setPictureFlags(QGraphicsItem::ItemIsMovable);
    removeSetting(*settings, Keys::dateTimeMark);
    removeSetting(*settings, Keys::barcodeMark);
    settings->sync();
}

void MainWindow::on_actionSave_Corner_triggered()
{
    if (scene->marks().isEmpty()
        && Prompt::question(this, "Override?", "No marks in the curvas, do you still want to save?",
                            QMessageBox::Save | QMessageBox::Cancel)
               != QMessageBox::Save)
        return;
    scene->saveMarks(markFileIndex);
}

void MainWindow::on_actionLoad_Corner_triggered()
{
    on_actionClear_triggered();
    for (QList<CornerRecord>& corners : cornerSrc)
        corners.clear();
    scene->loadMarks(markFileIndex);
}

void MainWindow::on_actionBarcode_triggered()
{
    scene->setItemType(ItemType::Barcode);
    setPictureFlags({});
}

void MainWindow::on_actionDate_Time_triggered()
{
    scene->setItemType(ItemType::DateTime);
    setPictureFlags({});
}

// ---- calibration ----------------------------------------------------------

void MainWindow::on_actionExecute_triggered()
{
    if (!CornerOrder::cornersComplete(scene->marks().size(), cornerSrc, cameraCount)) {
        Prompt::information(this, "Info", CornerOrder::incompleteMessage());
        return;
    }
    setPictureFlags(QGraphicsItem::ItemIsMovable);
    const std::optional<GridCounts> counts = calibrateDialog->askCounts(
        readSetting(*settings, Keys::gridCountsX), readSetting(*settings, Keys::gridCountsY), cameraCount);
    if (!counts)
        return;
    const CalibrationOutcome outcome =
        CalibrationRun::compute(cornerSrc, *counts, cameraCount, CameraCells(layoutMode, frameWidth, frameHeight),
                                CornerMarks::placesIn(*scene));
    if (!outcome.accepted()) {
        Prompt::information(this, "Info", outcome.refusal);
        return;
    }
    writeSetting(*settings, Keys::gridCountsX, CalibrationRun::joinCounts(counts->x, cameraCount));
    writeSetting(*settings, Keys::gridCountsY, CalibrationRun::joinCounts(counts->y, cameraCount));
    cornerSrc = outcome.orderedCorners;

    for (int slot = 0; slot < cameraCount; ++slot) {
        const SlotCalibration& result = outcome.cameras[slot];
        stitching.setSlot(slot, result.map1, result.map2, result.destinationCorners);
    }
    const QStringList failures = CalibrationFile::writeAll(outcome.cameras, cameraCount);
    scene->saveMarks(markFileIndex);
    calibrationEnabled = true;
    livePictures->setCalibrated(calibrationEnabled);
    writeSetting(*settings, Keys::calibrationEnabled, 1);
    settings->sync();
    ui->actionEnable->setEnabled(true);
    ui->actionEnable->setChecked(true);
    if (!failures.isEmpty())
        statusLabel->setText(failures.join(' '));
}

void MainWindow::on_actionEnable_triggered(bool checked)
{
    calibrationEnabled = checked;
    livePictures->setCalibrated(calibrationEnabled);
    writeSetting(*settings, Keys::calibrationEnabled, checked ? 1 : 0);
    settings->sync();
}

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
        statusLabel->setText("No image");
        return;
    }
    writeSnapshot(name);
}

std::optional<MainWindow::SnapshotTarget> MainWindow::snapshotTarget(const QString& name)
{
    const QString folder = readSetting(*settings, Keys::snapshotFolder);
    const int type = readSetting(*settings, Keys::snapshotType);
    const int quality = readSetting(*settings, Keys::snapshotQuality);
    if (!SnapshotNames::isUsableFolder(folder)) {
        Prompt::information(this, "notice", "Please select valid path!");
        return std::nullopt;
    }
    return SnapshotTarget{SnapshotNames::snapshotPath(folder, name, type), SnapshotNames::formatForType(type), quality};
}

void MainWindow::writeSnapshot(const QString& name)
{
    if (const auto target = snapshotTarget(name)) {
        livePictures->showFullResolution(true);
        snapshotWriter->snapshot(*scene, target->path, target->format, target->quality);
        livePictures->showFullResolution(false);
    }
}

void MainWindow::showSnapshotResult(const QString& path, bool ok, const QString& error)
{
    statusLabel->setText(SnapshotWriter::statusText(path, ok, error));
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
        snapshotWriter->write(livePictures->fullResolution(*picture), target->path, target->format, target->quality);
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
    const QPointF scenePoint = ui->gvMain->mapToScene(pos);
    CameraPicture* under = nullptr;
    for (int slot = 0; slot < cameraCount; ++slot) {
        CameraPicture* item = livePictures->picture(slot);
        if (item && item->sceneBoundingRect().contains(scenePoint))
            under = item;
    }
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
        translator.load(chineseTranslation());
        language = 2;
    } else {
        language = 1;
    }
    writeSetting(*settings, Keys::language, language);
    QCoreApplication::installTranslator(&translator);
    retranslateForms();
    setWindowTitle(readSetting(*settings, Keys::windowTitle));
    QCoreApplication::removeTranslator(&translator);
}

void MainWindow::applyStartLanguage(std::optional<Language> startLanguage)
{
    language = startLanguage ? int(*startLanguage) : readSetting(*settings, Keys::language);
    if (language != 2)
        return;
    QTranslator translator;
    translator.load(chineseTranslation());
    QCoreApplication::installTranslator(&translator);
    retranslateForms();
    QCoreApplication::removeTranslator(&translator);
}

void MainWindow::retranslateForms()
{
    ui->retranslateUi(this);
    ui->gvMain->retranslate();
    settingDialog->retranslate();
    aboutDialog->retranslate();
    calibrateDialog->retranslate();
}

void MainWindow::aboutMe() { aboutDialog->show(); }

void MainWindow::on_LOGO_triggered() { aboutMe(); }
