#include "StatusIndicators.h"

#include "SeamMeasure.h"

#include <QLabel>

#include <algorithm>
#include <QStatusBar>
#include <QToolButton>

StatusIndicators::StatusIndicators(QStatusBar& bar, QObject* parent)
    : QObject(parent)
{
    zoom = new QLabel(&bar);
    zoom->setObjectName(QStringLiteral("lblZoom"));
    serialPort = new QLabel(&bar);
    serialPort->setObjectName(QStringLiteral("lblSerialPort"));
    seams = new QLabel(&bar);
    seams->setObjectName(QStringLiteral("lblSeams"));
    seams->hide();
    snapshotFolder = new QToolButton(&bar);
    snapshotFolder->setObjectName(QStringLiteral("btnSnapshotFolder"));
    snapshotFolder->setAutoRaise(true);
    connect(snapshotFolder, &QToolButton::clicked, this, &StatusIndicators::snapshotFolderRequested);
    bar.addPermanentWidget(seams);
    bar.addPermanentWidget(zoom);
    bar.addPermanentWidget(serialPort);
    bar.addPermanentWidget(snapshotFolder);
    retranslate();
}

void StatusIndicators::showZoom(double scale)
{
    shownScale = scale;
    zoom->setText(zoomText(scale));
}

void StatusIndicators::showSerialPort(const QString& port, bool open)
{
    portName = port;
    portOpen = open;
    serialPort->setText(serialPortText(port, open));
}

void StatusIndicators::showSeams(const QList<SeamFigure>& figures)
{
    shownSeams = figures;
    seams->setVisible(!figures.isEmpty());
    seams->setText(seamsText(figures));
    seams->setToolTip(SeamMeasure::text(figures));
    const bool good = std::all_of(figures.begin(), figures.end(), [](const SeamFigure& f) { return f.good(); });
    seams->setStyleSheet(good ? QString() : QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
}

QString StatusIndicators::seamsText(const QList<SeamFigure>& figures)
{
    int poor = 0, unchecked = 0;
    double worst = 0;
    for (const SeamFigure& f : figures) {
        if (!f.pixels)
            ++unchecked;
        else if (!f.good())
            ++poor;
        if (f.pixels)
            worst = std::max(worst, *f.pixels);
    }
    if (poor > 0)
        return tr("Seams: %1 poor").arg(poor);
    if (unchecked > 0)
        return tr("Seams: %1 unchecked").arg(unchecked);
    return tr("Seams within %1 px").arg(worst, 0, 'f', 1);
}

void StatusIndicators::retranslate()
{
    if (!shownSeams.isEmpty())
        showSeams(shownSeams);
    showZoom(shownScale);
    showSerialPort(portName, portOpen);
    snapshotFolder->setText(tr("Snapshot folder"));
    snapshotFolder->setToolTip(tr("Open the snapshot folder in the file manager"));
}

QString StatusIndicators::zoomText(double scale)
{
    // Far out, whole percents would all read 0 %.
    const double percent = scale * 100;
    return tr("Zoom %1%").arg(QString::number(percent, 'f', percent < 10 ? 1 : 0));
}

QString StatusIndicators::serialPortText(const QString& port, bool open)
{
    if (port.isEmpty())
        return tr("Serial port: none");
    return open ? tr("Serial port %1: open").arg(port) : tr("Serial port %1: closed").arg(port);
}
