#include "StatusIndicators.h"

#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

StatusIndicators::StatusIndicators(QStatusBar& bar, QObject* parent)
    : QObject(parent)
{
    zoom = new QLabel(&bar);
    zoom->setObjectName(QStringLiteral("lblZoom"));
    serialPort = new QLabel(&bar);
    serialPort->setObjectName(QStringLiteral("lblSerialPort"));
    snapshotFolder = new QToolButton(&bar);
    snapshotFolder->setObjectName(QStringLiteral("btnSnapshotFolder"));
    snapshotFolder->setAutoRaise(true);
    connect(snapshotFolder, &QToolButton::clicked, this, &StatusIndicators::snapshotFolderRequested);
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

void StatusIndicators::retranslate()
{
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
