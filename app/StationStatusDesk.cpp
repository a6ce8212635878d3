#include "StationStatusDesk.h"

#include "CaptureThread.h"
#include "LiveView.h"
#include "StationStatusDialog.h"
#include "StationStatusTable.h"

#include <QAction>
#include <QDebug>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>

namespace {

constexpr int logEveryMs = 60 * 1000;

} // namespace

StationStatusDesk::StationStatusDesk(QMainWindow& window, QMenu& helpMenu, LiveView& view,
                                     const QList<CaptureThread*>& threads)
    : QObject(&window)
    , window(window)
{
    for (const CaptureThread* thread : threads)
        cameras.push_back(thread);
    std::sort(cameras.begin(), cameras.end(),
              [](const CaptureThread* a, const CaptureThread* b) { return a->slot() < b->slot(); });
    logged.resize(cameras.size());

    action = new QAction(&window);
    action->setObjectName("actionStation_Status");
    helpMenu.addAction(action);
    connect(action, &QAction::triggered, this, &StationStatusDesk::showStatus);

    view.setBadgeToolTips([this](int slot) {
        const std::vector<StreamCounts> now = counts();
        return slot >= 0 && slot < int(now.size()) ? StationStatusTable::toolTip(slot, now[std::size_t(slot)])
                                                   : QString();
    });
    connect(&logTimer, &QTimer::timeout, this, &StationStatusDesk::logChanges);
    logTimer.start(logEveryMs);
    retranslate();
    window.installEventFilter(this);
}

bool StationStatusDesk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

std::vector<StreamCounts> StationStatusDesk::counts() const
{
    std::vector<StreamCounts> now;
    for (const CaptureThread* camera : cameras)
        now.push_back(camera->health().counts());
    return now;
}

void StationStatusDesk::logChanges()
{
    const std::vector<StreamCounts> now = counts();
    for (std::size_t slot = 0; slot < now.size(); ++slot) {
        if (now[slot] == logged[slot])
            continue;
        logged[slot] = now[slot];
        qInfo().noquote() << StationStatusTable::logLine(int(slot), now[slot]);
    }
}

void StationStatusDesk::retranslate()
{
    action->setText(tr("Station Status"));
    if (statusDialog)
        statusDialog->retranslate();
}

void StationStatusDesk::showStatus()
{
    if (!statusDialog)
        statusDialog = new StationStatusDialog([this] { return counts(); }, &window);
    statusDialog->show();
    statusDialog->raise();
}
