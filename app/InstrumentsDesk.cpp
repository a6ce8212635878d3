#include "InstrumentsDesk.h"

#include "HistogramDock.h"
#include "LivePictures.h"
#include "SettingKeys.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>

InstrumentsDesk::InstrumentsDesk(QMainWindow& window, QMenu& viewMenu, LivePictures& pictures, QSettings& settings,
                                 int cameraCount)
    : QObject(&window)
    , pictures(pictures)
    , settings(settings)
{
    clipping = new QAction(&window);
    clipping->setObjectName("actionHighlight_Clipping");
    clipping->setCheckable(true);
    clipping->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // Full screen hides the menu bar; the window keeps the key working.
    window.addAction(clipping);
    connect(clipping, &QAction::toggled, this, &InstrumentsDesk::highlightClipping);

    histogram = new HistogramDock(pictures, cameraCount, &window);
    window.addDockWidget(Qt::RightDockWidgetArea, histogram);
    histogram->setLogarithmic(readSetting(settings, Keys::histogramLogarithmic));
    histogram->setVisible(readSetting(settings, Keys::histogramShown));
    connect(histogram, &HistogramDock::shownByOperator, this,
            [this](bool shown) { writeSetting(this->settings, Keys::histogramShown, shown); });
    connect(histogram, &HistogramDock::logarithmicChanged, this,
            [this](bool on) { writeSetting(this->settings, Keys::histogramLogarithmic, on); });

    viewMenu.addSeparator();
    viewMenu.addAction(clipping);
    viewMenu.addAction(histogram->toggleViewAction());
    clipping->setChecked(readSetting(settings, Keys::highlightClipping));
    retranslate();
    window.installEventFilter(this);
}

bool InstrumentsDesk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

void InstrumentsDesk::retranslate()
{
    clipping->setText(tr("Highlight Clipping"));
    clipping->setToolTip(tr("Full scale in red, 0 in blue, on the screen only"));
    histogram->retranslate();
}

void InstrumentsDesk::highlightClipping(bool on)
{
    pictures.setHighlightClipping(on);
    writeSetting(settings, Keys::highlightClipping, on);
}
