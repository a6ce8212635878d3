#pragma once

#include <QObject>
#include <QPoint>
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
    LivePictures& pictures;
    const QSettings& settings;
    Magnifier* magnifier = nullptr;
    QLabel* label = nullptr;
    QPoint pointer;
    QTimer follow;
};
