#pragma once

#include <QDockWidget>
#include <QTimer>

#include <vector>

class HistogramPlot;
class LivePictures;
class QCheckBox;

// A histogram per camera beside the view, refreshed five times a second
// from the counts the slots' displays take while the dock is on show.
class HistogramDock : public QDockWidget
{
    Q_OBJECT

public:
    HistogramDock(LivePictures& pictures, int cameraCount, QWidget* parent = nullptr);

    void setLogarithmic(bool on);
    bool isLogarithmic() const;
    const std::vector<HistogramPlot*>& plots() const { return perCamera; }

    void retranslate();

signals:
    // Only what the operator did: a main window closing hides the dock too.
    void shownByOperator(bool shown);
    void logarithmicChanged(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow(bool visible);
    void refresh();

    LivePictures& pictures;
    std::vector<HistogramPlot*> perCamera;
    QCheckBox* logarithmic = nullptr;
    QTimer refreshTimer;
};
