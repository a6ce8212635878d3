#pragma once

#include "StreamHealth.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <vector>

class CaptureThread;
class LiveView;
class QAction;
class QMainWindow;
class QMenu;
class StationStatusDialog;

// The cameras' stream health where the operator looks: the badges' tool
// tips, Help → Station Status, and a line in the log once a minute for each
// camera whose counts changed. Its texts follow the window's language.
class StationStatusDesk : public QObject
{
    Q_OBJECT

public:
    StationStatusDesk(QMainWindow& window, QMenu& helpMenu, LiveView& view, const QList<CaptureThread*>& threads);

    // By slot.
    std::vector<StreamCounts> counts() const;
    // A line for each camera whose counts changed since its last line.
    void logChanges();

    QAction* statusAction() const { return action; }
    StationStatusDialog* dialog() const { return statusDialog; }
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStatus();

    QMainWindow& window;
    // By slot; the threads outlive the desk's use of them (the window's).
    std::vector<const CaptureThread*> cameras;
    std::vector<StreamCounts> logged;
    QAction* action = nullptr;
    StationStatusDialog* statusDialog = nullptr;
    QTimer logTimer;
};
