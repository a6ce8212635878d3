#include "StatusIndicators.h"

#include <QLabel>
#include <QStatusBar>

StatusIndicators::StatusIndicators(QStatusBar& bar, QObject* parent)
    : QObject(parent)
{
    zoom = new QLabel(&bar);
    zoom->setObjectName(QStringLiteral("lblZoom"));
    bar.addPermanentWidget(zoom);
    retranslate();
}

void StatusIndicators::showZoom(double scale)
{
    shownScale = scale;
    zoom->setText(zoomText(scale));
}

void StatusIndicators::retranslate() { showZoom(shownScale); }

QString StatusIndicators::zoomText(double scale)
{
    // Far out, whole percents would all read 0 %.
    const double percent = scale * 100;
    return tr("Zoom %1%").arg(QString::number(percent, 'f', percent < 10 ? 1 : 0));
}
