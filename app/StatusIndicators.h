#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

// The status bar's lasting read-outs, right of the message and the rates:
// the view's zoom.
class StatusIndicators : public QObject
{
    Q_OBJECT

public:
    StatusIndicators(QStatusBar& bar, QObject* parent);

    // `scale` 1 is one screen pixel per picture pixel.
    void showZoom(double scale);
    // Says it all again in the language now installed.
    void retranslate();

    static QString zoomText(double scale);

private:
    QLabel* zoom = nullptr;
    double shownScale = 1;
};
