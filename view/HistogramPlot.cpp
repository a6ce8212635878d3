#include "HistogramPlot.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QColor curveColour(bool colour, int channel)
{
    if (!colour)
        return QColor(40, 40, 40);
    static const QColor channels[] = {QColor(220, 30, 30), QColor(30, 160, 30), QColor(30, 60, 220)};
    return channels[channel];
}

QString percent(double share) { return QString::number(100 * share, 'f', share > 0 && share < 0.001 ? 3 : 1); }

} // namespace

HistogramPlot::HistogramPlot(int slot, QWidget* parent)
    : QWidget(parent)
    , slotIndex(slot)
{
    setMinimumSize(160, 80);
}

void HistogramPlot::setHistogram(const Histogram& histogram)
{
    shown = histogram;
    update();
}

void HistogramPlot::setLogarithmic(bool on)
{
    logarithmic = on;
    update();
}

QString HistogramPlot::caption() const
{
    if (shown.isEmpty())
        return tr("Camera %1: no picture").arg(slotIndex);
    return tr("Camera %1  at 255: %2 %  at 0: %3 %")
        .arg(slotIndex)
        .arg(percent(shown.overShare()), percent(shown.underShare()));
}

double HistogramPlot::heightOf(std::uint32_t count, std::uint32_t peak, bool logarithmic)
{
    if (peak == 0 || count == 0)
        return 0;
    if (!logarithmic)
        return double(count) / double(peak);
    return std::log1p(double(count)) / std::log1p(double(peak));
}

void HistogramPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int textHeight = fontMetrics().height();
    painter.setPen(palette().text().color());
    painter.drawText(QRect(4, 0, width() - 8, textHeight), Qt::AlignLeft | Qt::AlignVCenter, caption());
    const QRectF plot(4, textHeight + 2, width() - 8, height() - textHeight - 6);
    painter.setPen(palette().mid().color());
    painter.drawRect(plot);
    if (shown.isEmpty() || plot.width() <= 0 || plot.height() <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const std::uint32_t peak = shown.peak();
    const double step = plot.width() / (Histogram::levels - 1);
    for (int channel = 0; channel < shown.channelCount(); ++channel) {
        QPainterPath curve(plot.bottomLeft());
        for (int level = 0; level < Histogram::levels; ++level)
            curve.lineTo(plot.left() + level * step,
                         plot.bottom() - plot.height() * heightOf(shown.counts[channel][level], peak, logarithmic));
        curve.lineTo(plot.bottomRight());
        QColor line = curveColour(shown.colour, channel);
        QColor fill = line;
        fill.setAlpha(shown.colour ? 60 : 110);
        painter.setPen(QPen(line, 1));
        painter.setBrush(fill);
        painter.drawPath(curve);
    }
}
