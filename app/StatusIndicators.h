#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QList>
#include <QString>

struct SeamFigure;

class QLabel;
class QStatusBar;
class QToolButton;

// The status bar's lasting read-outs, right of the message and the rates:
// the view's zoom, the serial port and whether it is open, and the button
// that opens the snapshot folder.
class StatusIndicators : public QObject
{
    Q_OBJECT

public:
    StatusIndicators(QStatusBar& bar, QObject* parent);

    // `scale` 1 is one screen pixel per picture pixel.
    void showZoom(double scale);
    // An empty port name: none is configured.
    void showSerialPort(const QString& port, bool open);
    // How the last calibration's seams join; they stay shown until the next one.
    void showSeams(const QList<SeamFigure>& seams);
    // Says it all again in the language now installed.
    void retranslate();

    static QString zoomText(double scale);
    static QString serialPortText(const QString& port, bool open);
    static QString seamsText(const QList<SeamFigure>& seams);

signals:
    void snapshotFolderRequested();

private:
    QLabel* zoom = nullptr;
    QLabel* serialPort = nullptr;
    QLabel* seams = nullptr;
    QList<SeamFigure> shownSeams;
    QToolButton* snapshotFolder = nullptr;
    double shownScale = 1;
    QString portName;
    bool portOpen = false;
};
