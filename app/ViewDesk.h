#pragma once

#include "ImagePos.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

class InteractiveScene;
class LivePictures;
class QMainWindow;
class QSettings;
class QTimer;
struct Station;

namespace Ui {
class MainWindow;
}

// The view of the pictures: zoom, fit, Rearrange and the stored positions,
// full screen, and the window's geometry from one start to the next.
class ViewDesk : public QObject
{
    Q_OBJECT

public:
    ViewDesk(QMainWindow& window, Ui::MainWindow& ui, QSettings& settings, InteractiveScene& scene,
             LivePictures& pictures, const Station& station, QObject* parent = nullptr);

    void zoomIn();
    void zoomOut();
    void resetView();
    void fit();
    void rearrange();
    // The pictures' positions stored in `order`'s slot order; slot order when empty.
    void savePositions(const QList<ImagePos>& order);
    void enterFullScreen();
    // Outside full screen nothing changes: Esc, its key, also drops marks and tools.
    void exitFullScreen();

    // As the operator left it; maximised on the first start. Called before
    // the window is shown: the window manager then maps it as it was left.
    // Restored once mapped, it raced the manager's own placement, which kept
    // the size the window was shown at.
    void restoreGeometry();
    // A start without cameras says so in the view and offers ways to try the program.
    void offerWithoutCameras();
    void storeGeometry();

    // The stored position, or beside the other pictures on a first start
    // and where the stored one is out of reach (said when `sayWhenRefused`).
    QPointF firstPosition(int slot, QSizeF pictureSize, bool sayWhenRefused = false);

signals:
    void status(const QString& text);
    // The view's scale changed, by the operator or a fit.
    void scaleChanged(double scale);

private:
    QRectF slotPictureRect(int slot);
    QList<QPointF> picturePositions() const;
    bool allPicturesShown() const;
    void transformChanged();
    void zoomedByOperator();
    void setBarsVisible(bool visible);

    QMainWindow& window;
    Ui::MainWindow& ui;
    QSettings& settings;
    LivePictures& pictures;
    const Station& station;
    // A fitted view fits again once its size has changed (full screen,
    // maximising), until the operator zooms otherwise.
    bool keepFitted = false;
    QTimer* refitTimer = nullptr;
    Qt::WindowStates stateBeforeFullScreen = Qt::WindowNoState;
    QByteArray geometryBeforeFullScreen;
};
