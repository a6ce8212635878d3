#pragma once

#include <QObject>

class HistogramDock;
class LivePictures;
class QAction;
class QMainWindow;
class QMenu;
class QSettings;

// The operator's instruments in the window: View → Highlight Clipping and
// the histogram dock, both kept in the settings as the operator leaves them.
// Its texts follow the language the window is switched to.
class InstrumentsDesk : public QObject
{
    Q_OBJECT

public:
    InstrumentsDesk(QMainWindow& window, QMenu& viewMenu, LivePictures& pictures, QSettings& settings,
                    int cameraCount);

    QAction* clippingAction() const { return clipping; }
    HistogramDock* histogramDock() const { return histogram; }

    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlightClipping(bool on);

    LivePictures& pictures;
    QSettings& settings;
    QAction* clipping = nullptr;
    HistogramDock* histogram = nullptr;
};
