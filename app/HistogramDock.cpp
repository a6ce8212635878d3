#include "HistogramDock.h"

#include "HistogramPlot.h"
#include "LivePictures.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

constexpr int refreshMs = 200;

} // namespace

HistogramDock::HistogramDock(LivePictures& pictures, int cameraCount, QWidget* parent)
    : QDockWidget(parent)
    , pictures(pictures)
{
    setObjectName("histogramDock");
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    logarithmic = new QCheckBox(contents);
    layout->addWidget(logarithmic);
    for (int slot = 0; slot < cameraCount; ++slot) {
        perCamera.push_back(new HistogramPlot(slot, contents));
        layout->addWidget(perCamera.back(), 1);
    }
    layout->addStretch();
    setWidget(contents);
    retranslate();

    refreshTimer.setInterval(refreshMs);
    connect(&refreshTimer, &QTimer::timeout, this, &HistogramDock::refresh);
    connect(this, &QDockWidget::visibilityChanged, this, &HistogramDock::follow);
    connect(logarithmic, &QCheckBox::toggled, this, [this](bool on) {
        for (HistogramPlot* plot : perCamera)
            plot->setLogarithmic(on);
        emit logarithmicChanged(on);
    });
    connect(toggleViewAction(), &QAction::triggered, this, &HistogramDock::shownByOperator);
}

void HistogramDock::setLogarithmic(bool on) { logarithmic->setChecked(on); }

bool HistogramDock::isLogarithmic() const { return logarithmic->isChecked(); }

void HistogramDock::retranslate()
{
    setWindowTitle(tr("Histogram"));
    toggleViewAction()->setText(tr("Histogram"));
    logarithmic->setText(tr("Logarithmic scale"));
    for (HistogramPlot* plot : perCamera)
        plot->update();
}

void HistogramDock::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted())
        emit shownByOperator(false);
}

// The displays count only while somebody looks.
void HistogramDock::follow(bool visible)
{
    pictures.setCounting(visible);
    if (visible) {
        refresh();
        refreshTimer.start();
    } else {
        refreshTimer.stop();
    }
}

void HistogramDock::refresh()
{
    for (std::size_t slot = 0; slot < perCamera.size(); ++slot)
        perCamera[slot]->setHistogram(pictures.histogram(int(slot)));
}
