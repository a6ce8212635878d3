#pragma once

#include "Histogram.h"

#include <QWidget>

// One camera's histogram, drawn: a curve per channel over the 256 levels,
// linear or logarithmic in the counts, with the shares at full scale and at
// 0 written beside the camera's name.
class HistogramPlot : public QWidget
{
    Q_OBJECT

public:
    HistogramPlot(int slot, QWidget* parent = nullptr);

    void setHistogram(const Histogram& histogram);
    const Histogram& histogram() const { return shown; }
    void setLogarithmic(bool on);

    // The line above the curves: the camera and its clipped shares.
    QString caption() const;
    // The height of a count on a scale whose top is `peak`, from 0 to 1.
    static double heightOf(std::uint32_t count, std::uint32_t peak, bool logarithmic);

    QSize sizeHint() const override { return QSize(260, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int slotIndex;
    bool logarithmic = false;
    Histogram shown;
};
