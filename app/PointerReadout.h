#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class LivePictures;
class Magnifier;
class QGraphicsView;
class QLabel;
class QSettings;
class QStatusBar;

// The value under the pointer: while the pointer is over a picture, the
// status bar names the camera, the pixel in its full-resolution picture (as
// shown, rectified or not), its value and, with a scale set, its place in
// millimetres; the view's magnifier, when up, shows the same value. The value
// follows the live picture while the pointer rests.
class PointerReadout : public QObject
{
    Q_OBJECT

public:
    PointerReadout(QGraphicsView& view, LivePictures& pictures, QStatusBar& bar, const QSettings& settings,
                   QObject* parent = nullptr);

    QString text() const;
    // Reads the pixel under `viewportPoint` again.
    void readAt(QPoint viewportPoint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    // The magnifier is the calibration's, made after the readout.
    Magnifier* viewMagnifier();

    QGraphicsView& view;
    // Compared, never called: its events still come while the view is going.
    const QObject* viewport;
    LivePictures& pictures;
    const QSettings& settings;
    // The window takes these down in its own order.
    QPointer<Magnifier> magnifier;
    QPointer<QLabel> label;
    QPoint pointer;
    QTimer follow;
};
