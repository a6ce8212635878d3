#include "ViewDesk.h"
#include "ui_MainWindow.h"

#include "CameraPicture.h"
#include "CaptureThread.h"
#include "InstrumentsDesk.h"
#include "InteractiveScene.h"
#include "ItemType.h"
#include "KeyboardHelp.h"
#include "LivePictures.h"
#include "MeasureKind.h"
#include "NoCameraPanel.h"
#include "PointerReadout.h"
#include "Prompt.h"
#include "Rearrangement.h"
#include "SettingKeys.h"
#include "Station.h"
#include "StationStatusDesk.h"
#include "Truncation.h"
#include "ZoomFit.h"

#include <QSettings>
#include <QTimer>

ViewDesk::ViewDesk(QMainWindow& window, Ui::MainWindow& ui, QSettings& settings, InteractiveScene& scene,
                   LivePictures& pictures, const Station& station, QObject* parent)
    : QObject(parent)
    , window(window)
    , ui(ui)
    , settings(settings)
    , pictures(pictures)
    , station(station)
    , refitTimer(new QTimer(this))
{
    LiveView& view = *ui.gvMain;
    view.setPictureLocator([this](int slot) { return slotPictureRect(slot); });
    // With a mark tool in hand the wheel scrolls; Ctrl and the wheel zoom always.
    view.setPlainWheelZooms(
        [&scene] { return scene.itemType() == ItemType::Idle && scene.measureTool() == MeasureKind::None; });
    connect(&view, &LiveView::zoomed, this, &ViewDesk::zoomedByOperator);
    refitTimer->setSingleShot(true);
    connect(refitTimer, &QTimer::timeout, this, &ViewDesk::fit);
    connect(&view, &LiveView::resized, this, [this] {
        if (keepFitted)
            refitTimer->start();
    });
    // Full screen hides the bars that hold these; the window keeps their keys working.
    window.addAction(ui.actionFull_screen);
    window.addAction(ui.actionExit_full_screen);
    new InstrumentsDesk(window, *ui.menu_View, pictures, settings, station.cameraCount);
    new PointerReadout(view, pictures, *ui.statusBar, settings, this);
    new StationStatusDesk(window, *ui.menu_Help, view, window.findChildren<CaptureThread*>());
    new KeyboardHelp(window, *ui.menu_Help);
    if (station.cameraCount == 0)
        offerWithoutCameras();
}

QRectF ViewDesk::slotPictureRect(int slot)
{
    if (slot < 0 || slot >= station.cameraCount)
        return QRectF();
    if (const CameraPicture* item = pictures.picture(slot))
        return item->sceneBoundingRect();
    // Never shown yet: where its picture will be.
    const QSizeF size(station.frame);
    return QRectF(firstPosition(slot, size), size);
}

QPointF ViewDesk::firstPosition(int slot, QSizeF pictureSize, bool sayWhenRefused)
{
    if (!settings.contains(Keys::pictureX(slot).name) && !settings.contains(Keys::pictureY(slot).name))
        return Rearrangement::firstPosition(slot, station.layoutMode, pictureSize);
    // Positions are stored as doubles; toInt() would read "100.5" as 0.
    const auto stored = Rearrangement::storedPosition(readSetting(settings, Keys::pictureX(slot)),
                                                      readSetting(settings, Keys::pictureY(slot)));
    if (stored)
        return *stored;
    if (sayWhenRefused)
        emit status(tr("The stored position of camera %1 is out of reach; its picture starts beside the others.")
                        .arg(slot));
    return Rearrangement::firstPosition(slot, station.layoutMode, pictureSize);
}

// The display plans and the marks' labels follow the view's scale.
void ViewDesk::transformChanged()
{
    pictures.viewChanged();
    emit scaleChanged(ui.gvMain->transform().m11());
}

void ViewDesk::zoomedByOperator()
{
    keepFitted = false;
    transformChanged();
}

QList<QPointF> ViewDesk::picturePositions() const
{
    QList<QPointF> positions;
    for (int slot = 0; slot < station.cameraCount; ++slot)
        positions << pictures.picture(slot)->pos();
    return positions;
}

bool ViewDesk::allPicturesShown() const
{
    if (station.cameraCount == 0)
        return false;
    for (int slot = 0; slot < station.cameraCount; ++slot) {
        if (!pictures.picture(slot))
            return false;
    }
    return true;
}

void ViewDesk::rearrange()
{
    if (!allPicturesShown())
        return;
    const int count = station.cameraCount;
    int columns = readSetting(settings, Keys::gridColumns);
    if (readSetting(settings, Keys::layoutMode) == 1)
        columns = count;
    const QSizeF cell = pictures.picture(0)->pictureSize();

    Rearrangement arrangement;
    if (pictures.isCalibrated()) {
        QVector<QSizeF> shown;
        for (int slot = 0; slot < count; ++slot)
            shown << QSizeF(pictures.picture(slot)->pictureSize());
        arrangement = Rearrangement::calibrated(station.layoutMode, shown);
    } else {
        QVector<int> devices;
        for (int slot = 0; slot < count; ++slot)
            devices << station.assignment.device(slot);
        arrangement =
            Rearrangement::byPosition(picturePositions(), devices, station.layoutMode, columns, cell, station.demo());
    }
    for (const Rearrangement::SerialChange& change : arrangement.serialChanges)
        writeSetting(settings, Keys::cameraSerial(change.key), station.assignment.serial(change.slot));
    for (int slot = 0; slot < count && slot < arrangement.targets.size(); ++slot)
        pictures.picture(slot)->setPos(arrangement.targets[slot]);
    savePositions(arrangement.order);
    fit();
    if (arrangement.changed())
        Prompt::warning(&window, tr("Restart"), tr("Restart to continue."));
}

void ViewDesk::savePositions(const QList<ImagePos>& order)
{
    for (int k = 0; k < station.cameraCount; ++k) {
        const int slot = order.isEmpty() ? k : order.value(k).id;
        if (slot < 0 || slot >= station.cameraCount || !pictures.picture(slot))
            continue;
        const QPointF pos = pictures.picture(slot)->pos();
        writeSetting(settings, Keys::pictureX(k), pos.x());
        writeSetting(settings, Keys::pictureY(k), pos.y());
    }
}

// A picture not shown yet (its camera missing) counts where it will be.
void ViewDesk::fit()
{
    QList<QPointF> positions;
    for (int slot = 0; slot < station.cameraCount; ++slot)
        positions << slotPictureRect(slot).topLeft();
    LiveView& view = *ui.gvMain;
    const QSize viewSize(view.width(), view.height() - 2);
    const auto fitted = ZoomFit::compute(positions, slotPictureRect(0).size(), viewSize);
    if (!fitted)
        return;
    fitted->applyTo(view);
    keepFitted = true;
    transformChanged();
    writeSetting(settings, Keys::zoom, fitted->scale);
    settings.sync();
}

void ViewDesk::zoomIn()
{
    ZoomFit::zoomIn(*ui.gvMain);
    zoomedByOperator();
}

void ViewDesk::zoomOut()
{
    ZoomFit::zoomOut(*ui.gvMain);
    zoomedByOperator();
}

void ViewDesk::resetView()
{
    ui.gvMain->resetTransform();
    zoomedByOperator();
    writeSetting(settings, Keys::zoom, 1);
    settings.sync();
}

// The fit runs again when the full-screen geometry is in place (keepFitted).
void ViewDesk::enterFullScreen()
{
    if (!window.isFullScreen()) {
        stateBeforeFullScreen = window.windowState();
        geometryBeforeFullScreen = window.saveGeometry();
    }
    setBarsVisible(false);
    window.showFullScreen();
    ui.gvMain->showFullScreen();
    fit();
}

// Back to the window as it was before full screen, maximised or not.
void ViewDesk::exitFullScreen()
{
    if (!window.isFullScreen())
        return;
    const Qt::WindowStates back = stateBeforeFullScreen & ~Qt::WindowFullScreen;
    setBarsVisible(true);
    if (back == Qt::WindowNoState)
        window.showNormal();
    else
        window.setWindowState(back);
    ui.gvMain->showNormal();
    fit();
}

void ViewDesk::setBarsVisible(bool visible)
{
    ui.toolBar->setVisible(visible);
    ui.menuBar->setVisible(visible);
    ui.statusBar->setVisible(visible);
}

void ViewDesk::offerWithoutCameras()
{
    auto* panel = new NoCameraPanel(*ui.gvMain->viewport());
    connect(panel, &NoCameraPanel::restartAsked, this, [this, panel](const QStringList& arguments) {
        if (!NoCameraPanel::restart(window, arguments))
            panel->showRestartFailed();
    });
}

void ViewDesk::restoreGeometry()
{
    const QByteArray stored = readSetting(settings, Keys::windowGeometry);
    if (stored.isEmpty() || !window.restoreGeometry(stored))
        window.setWindowState(Qt::WindowMaximized);
}

// Full screen is left out: the next start shows the window it was entered from.
void ViewDesk::storeGeometry()
{
    if (!window.isVisible())
        return;
    writeSetting(settings, Keys::windowGeometry, window.isFullScreen() ? geometryBeforeFullScreen : window.saveGeometry());
    settings.sync();
}
