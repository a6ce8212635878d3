#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "AboutDialog.h"
#include "BoardDialog.h"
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
#include "CornerGuidance.h"
#include "CornerMarks.h"
#include "CornerOrder.h"
#include "FrameRate.h"
#include "GlobalHotkey.h"
#include "ImageConversion.h"
#include "ImagePos.h"
#include "InstalledFiles.h"
#include "InteractiveScene.h"
#include "ItemType.h"
#include "Magnifier.h"
#include "Prompt.h"
#include "Rearrangement.h"
#include "RemapTables.h"
#include "SeamMeasure.h"
#include "SerialRemote.h"
#include "SettingDialog.h"
#include "SettingKeys.h"
#include "SnapshotNames.h"
#include "SnapshotRenderer.h"
#include "SnapshotWriter.h"
#include "Truncation.h"
#include "WindowHost.h"
#include "ZoomFit.h"
#include "korvid2.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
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
    boardDialog = new BoardDialog(this);
    translator = new QTranslator(this);
    scene = new InteractiveScene(this, 1);
    displayPlanner = new DisplayPlanner(this);
    connect(displayPlanner, &DisplayPlanner::remade, this, &MainWindow::showRemade);

    int attached = 0;
    CameraGetCount(&attached);
    const int camNum = readSetting(*settings, Keys::cameraLimit);
    int count = std::min(std::min(attached, maxSlots), camNum);
    demoCount = std::clamp(readSetting(*settings, Keys::demoCount), 0, maxSlots);
    if (demoCount >= 1 && count <= 0)
        count = demoCount;
    cameraCount = std::max(count, 0);
    qDebug() << "Device count:" << cameraCount;

    const int timeoutMs = readSetting(*settings, Keys::timeoutMs);
    layoutMode = readSetting(*settings, Keys::layoutMode);
    if (!assignSlots(timeoutMs)) {
        startupSucceeded = false;
        return;
    }

    ui->gvMain->setScene(scene);
    magnifier = new Magnifier(ui->gvMain->viewport());
    // Whatever changes what the view shows changes what is made of the frames.
    planTimer = new QTimer(this);
    planTimer->setSingleShot(true);
    connect(planTimer, &QTimer::timeout, this, &MainWindow::requestDisplayPlans);
    ui->gvMain->viewport()->installEventFilter(this);
    connect(ui->gvMain->horizontalScrollBar(), &QScrollBar::valueChanged, planTimer, qOverload<>(&QTimer::start));
    connect(ui->gvMain->verticalScrollBar(), &QScrollBar::valueChanged, planTimer, qOverload<>(&QTimer::start));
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
    // The threads used its displays; its builders finish before it goes.
    delete displayPlanner;
    if (demoCount == 0) {
        for (int device = 0; device < cameraCount; ++device)
            CameraFree(device);
    }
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
    QStringList configured;
    bool allEmpty = true;
    for (int slot = 0; slot < maxSlots; ++slot) {
        configured << readSetting(*settings, Keys::cameraSerial(slot));
        allEmpty = allEmpty && configured.last().isEmpty();
    }
    if (demoCount == 0)
        openCameras(timeoutMs, configured);

    const bool firstRun = allEmpty && demoCount == 0;
    if (firstRun && cameraCount > 0) {
        for (int device = 0; device < cameraCount; ++device)
            writeSetting(*settings, Keys::cameraSerial(device), QString::fromLatin1(serials[device]));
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
    thread->setFrameProcessor(&displayPlanner->display(slot));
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
    LoadedCalibrations loaded = CalibrationLoader::load(cameraCount, cv::Size(frameWidth, frameHeight));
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
    for (CameraSlot& slot : cameras) {
        if (slot.thread)
            slot.thread->wait();
    }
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
    if (!slot.item) {
        slot.item = new CameraPicture(id, pictureSizeFor(id, frame.raw.size()));
        scene->addItem(slot.item);
        // Positions are stored as doubles; toInt() would read "100.5" as 0.
        slot.item->setPos(truncateToInt(readSetting(*settings, Keys::pictureX(id))),
                          truncateToInt(readSetting(*settings, Keys::pictureY(id))));
        slot.item->setFlags(QGraphicsItem::ItemIsMovable);
        connect(slot.item, &CameraPicture::xChanged, planTimer, qOverload<>(&QTimer::start));
        connect(slot.item, &CameraPicture::yChanged, planTimer, qOverload<>(&QTimer::start));
        slot.item->setSource(frame.raw);
        on_actionZoom_Fit_triggered();
        // The first picture must not wait for a plan built elsewhere.
        requestDisplayPlan(id);
        displayPlanner->waitForDone();
        showOnPicture(*slot.item, frame);
    } else if (settingDialog->freezeImage()) {
        slot.latest = frame.raw;
        slot.hasLatest = true;
    } else {
        showOnPicture(*slot.item, frame);
    }
}

void MainWindow::showOnPicture(CameraPicture& picture, const CapturedFrame& frame)
{
    const QSize size = pictureSizeFor(picture.slot(), frame.raw.size());
    if (size != picture.pictureSize()) {
        picture.setPictureSize(size);
        requestDisplayPlan(picture.slot());
    }
    picture.setSource(frame.raw);
    if (!frame.shown.isNull() && frame.shownPicture == size) {
        picture.show(frame.shown, frame.shownRegion);
        return;
    }
    // Not made on the capture side with a plan for this picture: made here,
    // once, after the plan for its new geometry is in effect if it is not
    // yet, so that a picture never goes blank.
    CapturedFrame remade = frame;
    displayPlanner->display(picture.slot()).prepare(remade);
    if (remade.shownPicture != size) {
        displayPlanner->waitForDone();
        displayPlanner->display(picture.slot()).prepare(remade);
    }
    if (!remade.shown.isNull() && remade.shownPicture == size)
        picture.show(remade.shown, remade.shownRegion);
}

void MainWindow::showRemade(int slot, const QImage& frame, const QImage& shown, const QRect& region,
                            const QSize& picture)
{
    if (slot < 0 || slot >= cameraCount || !cameras[slot].item)
        return;
    CameraPicture& item = *cameras[slot].item;
    if (item.source().cacheKey() == frame.cacheKey() && item.pictureSize() == picture)
        item.show(shown, region);
}

QSize MainWindow::pictureSizeFor(int slot, QSize frameSize)
{
    return calibrationEnabled && stitching.canRectify(slot, frameSize) ? stitching.cropRect(slot).size() : frameSize;
}

DisplayPlanner::Source MainWindow::displaySource(int slot, QSize frameSize)
{
    DisplayPlanner::Source source;
    source.frame = frameSize;
    source.rectified = calibrationEnabled && stitching.canRectify(slot, frameSize);
    if (source.rectified) {
        source.mapX = stitching.tableX(slot);
        source.mapY = stitching.tableY(slot);
        source.crop = stitching.cropRect(slot);
        source.generation = stitching.generation();
    }
    return source;
}

void MainWindow::requestDisplayPlan(int slot)
{
    CameraPicture* picture = cameras[slot].item;
    if (!picture || picture->source().isNull())
        return;
    displayPlanner->request(slot, displaySource(slot, picture->source().size()),
                            DisplayPlanner::visiblePart(*ui->gvMain, *picture), picture->source());
}

void MainWindow::requestDisplayPlans()
{
    for (int slot = 0; slot < cameraCount; ++slot)
        requestDisplayPlan(slot);
}

// Calibration switched on or off, or new tables: the pictures change size.
void MainWindow::followCalibrationSwitch()
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (CameraPicture* picture = cameras[slot].item)
            showOnPicture(*picture, CapturedFrame{slot, picture->source(), 0, {}, {}, {}});
    }
}

QImage MainWindow::fullResolution(const CameraPicture& picture)
{
    const QImage frame = picture.source();
    if (calibrationEnabled && stitching.canRectify(picture.slot(), frame.size()))
        return stitching.fullPicture(picture.slot(), frame);
    return ImageConversion::converted(frame, ImageConversion::screenFormat);
}

// Snapshots show every picture at full resolution, made from the frame it shows.
void MainWindow::showFullResolution(bool on)
{
    std::array<QImage, 4> full;
    if (on) {
        cv::parallel_for_(cv::Range(0, cameraCount), [&](const cv::Range& range) {
            for (int slot = range.start; slot < range.end; ++slot) {
                if (cameras[slot].item)
                    full[slot] = fullResolution(*cameras[slot].item);
            }
        });
    }
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (cameras[slot].item)
            cameras[slot].item->setFullImage(full[slot]);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->gvMain->viewport()) {
        if (event->type() == QEvent::Resize)
            planTimer->start();
        else if (event->type() == QEvent::MouseMove)
            followPointer(*static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::Leave)
            magnifier->hide();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::updateFps()
{
    QVector<float> rates;
    for (int slot = 0; slot < cameraCount; ++slot) {
        CameraSlot& record = cameras[slot];
        record.fps = FrameRate::smoothed(record.fps, record.frameCount);
        record.frameCount = 0;
        rates << record.fps;
    }
    fpsLabel->setText(FrameRate::text(rates));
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
        positions << cameras[slot].item->pos();
    return positions;
}

bool MainWindow::allPicturesShown() const
{
    if (cameraCount == 0)
        return false;
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (!cameras[slot].item)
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
    const QSizeF cell = cameras[0].item->pictureSize();

    Rearrangement arrangement;
    if (calibrationEnabled) {
        QVector<QSizeF> shown;
        for (int slot = 0; slot < cameraCount; ++slot)
            shown << QSizeF(cameras[slot].item->pictureSize());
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
        cameras[slot].item->setPos(arrangement.targets[slot]);
    savePos(arrangement.order);
    on_actionZoom_Fit_triggered();
    if (arrangement.changed())
        Prompt::warning(this, "Restart", "Restart to continue.");
}

void MainWindow::savePos(const QList<ImagePos>& lst)
{
    for (int k = 0; k < cameraCount; ++k) {
        const int slot = lst.isEmpty() ? k : lst.value(k).id;
        if (slot < 0 || slot >= cameraCount || !cameras[slot].item)
            continue;
        const QPointF pos = cameras[slot].item->pos();
        writeSetting(*settings, Keys::pictureX(k), pos.x());
        writeSetting(*settings, Keys::pictureY(k), pos.y());
    }
}

void MainWindow::on_actionZoom_Fit_triggered()
{
    if (!allPicturesShown())
        return;
    const QSize view(ui->gvMain->width(), ui->gvMain->height() - 2);
    const auto fit = ZoomFit::compute(picturePositions(), cameras[0].item->pictureSize(), view);
    if (!fit)
        return;
    fit->applyTo(*ui->gvMain);
    planTimer->start();
    writeSetting(*settings, Keys::zoom, fit->scale);
    settings->sync();
}

void MainWindow::zoomIn()
{
    ZoomFit::zoomIn(*ui->gvMain);
    planTimer->start();
}

void MainWindow::zoomOut()
{
    ZoomFit::zoomOut(*ui->gvMain);
    planTimer->start();
}

void MainWindow::resetView()
{
    ui->gvMain->resetTransform();
    planTimer->start();
    writeSetting(*settings, Keys::zoom, 1);
    settings->sync();
}

// ---- corners and overlays -------------------------------------------------

void MainWindow::setPictureFlags(QGraphicsItem::GraphicsItemFlags flags)
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (cameras[slot].item)
            cameras[slot].item->setFlags(flags);
    }
}

CameraCells MainWindow::cornerCells() const { return CameraCells(layoutMode, frameWidth, frameHeight); }

CameraPicture* MainWindow::pictureAt(const QPointF& scenePoint) const
{
    CameraPicture* under = nullptr;
    for (int slot = 0; slot < cameraCount; ++slot) {
        CameraPicture* item = cameras[slot].item;
        if (item && item->sceneBoundingRect().contains(scenePoint))
            under = item;
    }
    return under;
}

QPointF MainWindow::pointerInScene() const
{
    return ui->gvMain->mapToScene(ui->gvMain->viewport()->mapFromGlobal(QCursor::pos()));
}

// Corners are marked on the frames as they come, each picture in the cell
// that its corners are filed by, whatever layout the pictures had before.
void MainWindow::beginMarking()
{
    const bool starting = !marking.isActive();
    if (starting) {
        MarkingLayout::Before before;
        for (int slot = 0; slot < cameraCount; ++slot)
            before.positions << (cameras[slot].item ? cameras[slot].item->pos() : QPointF());
        marking.begin(before);
    }
    calibrationEnabled = false;
    ui->actionEnable->setChecked(false);
    followCalibrationSwitch();
    CornerMarks::setShown(*scene, true);
    if (!starting)
        return;
    const CameraCells cells = cornerCells();
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (cameras[slot].item)
            cameras[slot].item->setPos(cells.offset(slot));
    }
    on_actionZoom_Fit_triggered();
}

// Back to the layout before marking, with the calibration shown: the
// corners, which belong to the cells, leave the view.
void MainWindow::cancelMarking()
{
    const std::optional<MarkingLayout::Before> before = marking.end();
    if (!before)
        return;
    scene->cancelPendingCorner();
    magnifier->hide();
    for (int slot = 0; slot < cameraCount && slot < before->positions.size(); ++slot) {
        if (cameras[slot].item)
            cameras[slot].item->setPos(before->positions[slot]);
    }
    CornerMarks::setShown(*scene, false);
    on_actionZoom_Fit_triggered();
}

// A run went through: the pictures join as the calibrated Rearrange puts
// them, and the corners, kept in their records and the mark file, leave the view.
void MainWindow::finishMarking()
{
    marking.end();
    found.reset();
    scene->cancelPendingCorner();
    magnifier->hide();
    CornerMarks::setShown(*scene, false);
    on_actionRearrange_triggered();
}

// While a corner is being placed or dragged: which corner it will be, and
// the frame's pixels under it.
void MainWindow::followPointer(const QMouseEvent& event)
{
    const bool dragging = dynamic_cast<CoordinatesMark*>(scene->grabbedMark()) && (event.buttons() & Qt::LeftButton);
    if (!scene->pendingMark() && !dragging) {
        magnifier->hide();
        return;
    }
    const QPointF point = ui->gvMain->mapToScene(event.pos());
    if (scene->pendingMark())
        statusLabel->setText(CornerGuidance::text(cornerSrc, cornerCells(), point, cameraCount));
    const CameraPicture* picture = pictureAt(point);
    if (!picture || picture->pictureSize() != picture->source().size()) {
        magnifier->hide();
        return;
    }
    magnifier->showAround(picture->source(), picture->mapFromScene(point), event.pos(),
                          ui->gvMain->transform().m11());
}

void MainWindow::on_actionTilt_triggered()
{
    beginMarking();
    scene->setItemType(ItemType::Coordinates);
    setPictureFlags({});
    statusLabel->setText(CornerGuidance::text(cornerSrc, cornerCells(), pointerInScene(), cameraCount));
}

std::optional<QSize> MainWindow::boardCorners(bool ask)
{
    const QSize stored(readSetting(*settings, Keys::boardCornersAcross), readSetting(*settings, Keys::boardCornersDown));
    if (stored.width() >= 2 && stored.height() >= 2)
        return stored;
    if (!ask)
        return std::nullopt;
    const std::optional<QSize> asked = boardDialog->askCorners(CornerFinder::defaultBoard());
    if (asked) {
        writeSetting(*settings, Keys::boardCornersAcross, asked->width());
        writeSetting(*settings, Keys::boardCornersDown, asked->height());
        settings->sync();
    }
    return asked;
}

std::array<QImage, 4> MainWindow::currentFrames() const
{
    std::array<QImage, 4> frames;
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (cameras[slot].item)
            frames[slot] = cameras[slot].item->source();
    }
    return frames;
}

void MainWindow::on_actionFind_Corners_triggered()
{
    const std::optional<QSize> board = boardCorners(true);
    if (!board)
        return;
    scene->cancelPendingCorner();
    beginMarking();
    setPictureFlags({});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    found = CornerFinder::find(currentFrames(), cameraCount, *board);
    QApplication::restoreOverrideCursor();
    placeFoundCorners(*found);
    statusLabel->setText(CornerFinder::summary(*found, cameraCount));
}

// The proposal becomes ordinary corner marks, placed and filed as marks read
// from the mark file are; a camera without one keeps what it had.
void MainWindow::placeFoundCorners(const FoundCorners& proposal)
{
    const CameraCells cells = cornerCells();
    QStringList lines;
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (!proposal.proposals[slot])
            continue;
        CornerMarks::removeAll(*scene, cornerSrc[slot]);
        for (const QPointF& corner : proposal.proposals[slot]->corners)
            lines << CornerMarks::lineFor(*scene, cells.offset(slot) + corner);
    }
    QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
    QBuffer buffer(&text);
    if (buffer.open(QIODevice::ReadOnly))
        scene->addMarksFrom(buffer);
}

void MainWindow::setMark(double x, double y, int item_type, Mark* mark)
{
    if (!cameras[0].item)
        return;
    if (item_type == ItemType::Barcode || item_type == ItemType::DateTime) {
        writeSetting(*settings, item_type == ItemType::Barcode ? Keys::barcodeMark : Keys::dateTimeMark, mark->toLine());
        settings->sync();
        return;
    }
    if (item_type != ItemType::Coordinates)
        return;
    const auto hit = cornerCells().locate(QPointF(x, y));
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
    found.reset();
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
    // Corners belong to the cells they are filed by.
    if (std::any_of(cornerSrc.begin(), cornerSrc.end(), [](const QList<CornerRecord>& c) { return !c.isEmpty(); }))
        beginMarking();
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
    QString xList = readSetting(*settings, Keys::gridCountsX);
    QString yList = readSetting(*settings, Keys::gridCountsY);
    if (found) {
        xList = found->countList(xList, cameraCount, true);
        yList = found->countList(yList, cameraCount, false);
    }
    const std::optional<GridCounts> counts = calibrateDialog->askCounts(xList, yList, cameraCount);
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
    followCalibrationSwitch();
    writeSetting(*settings, Keys::calibrationEnabled, 1);
    settings->sync();
    ui->actionEnable->setEnabled(true);
    ui->actionEnable->setChecked(true);
    finishMarking();
    statusLabel->setText((QStringList{measureSeams(outcome)} + failures).join(' '));
}

QString MainWindow::measureSeams(const CalibrationOutcome& outcome)
{
    const QSize board = boardCorners(false).value_or(CornerFinder::defaultBoard());
    const auto grids = CornerFinder::detectAll(currentFrames(), cameraCount, board);
    const QString line = SeamMeasure::text(SeamMeasure::measure(grids, outcome.cameras, layoutMode, cameraCount,
                                                                QSize(frameWidth, frameHeight)));
    qInfo().noquote() << line;
    return line;
}

void MainWindow::on_actionEnable_triggered(bool checked)
{
    calibrationEnabled = checked;
    followCalibrationSwitch();
    // Showing the calibration ends a marking that has not been run.
    if (checked)
        cancelMarking();
    writeSetting(*settings, Keys::calibrationEnabled, checked ? 1 : 0);
    settings->sync();
}

// ---- snapshots ------------------------------------------------------------

void MainWindow::refreshFrozenFrames()
{
    for (int slot = 0; slot < cameraCount; ++slot) {
        if (cameras[slot].hasLatest && cameras[slot].item)
            showOnPicture(*cameras[slot].item, CapturedFrame{slot, cameras[slot].latest, 0, {}, {}, {}});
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
    if (cameraCount == 0 || !cameras[0].item) {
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
        showFullResolution(true);
        snapshotWriter->snapshot(*scene, target->path, target->format, target->quality);
        showFullResolution(false);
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
        snapshotWriter->write(fullResolution(*picture), target->path, target->format, target->quality);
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
    CameraPicture* under = pictureAt(ui->gvMain->mapToScene(pos));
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
    language = language == 1 ? 2 : 1;
    writeSetting(*settings, Keys::language, language);
    useLanguage();
    setWindowTitle(readSetting(*settings, Keys::windowTitle));
}

void MainWindow::applyStartLanguage(std::optional<Language> startLanguage)
{
    language = startLanguage ? int(*startLanguage) : readSetting(*settings, Keys::language);
    if (language == 2)
        useLanguage();
}

// The translator stays in while Chinese is chosen, so that the messages made
// as the program runs are Chinese as well as the forms.
void MainWindow::useLanguage()
{
    QCoreApplication::removeTranslator(translator);
    if (language == 2 && translator->load(chineseTranslation()))
        QCoreApplication::installTranslator(translator);
    retranslateForms();
}

void MainWindow::retranslateForms()
{
    ui->retranslateUi(this);
    settingDialog->retranslate();
    aboutDialog->retranslate();
    calibrateDialog->retranslate();
    boardDialog->retranslate();
}

void MainWindow::aboutMe() { aboutDialog->show(); }

void MainWindow::on_LOGO_triggered() { aboutMe(); }
