// A main window stand-in that records what the remote commands asked of it.
#pragma once

#include "RemoteHost.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>

class FakeRemoteHost : public RemoteHost
{
public:
    FakeRemoteHost() { clock.start(); }

    int cameraCount() const override { return cameras; }
    bool demoMode() const override { return demo; }
    int slotDevice(int slot) const override
    {
        if (slot < 0 || slot >= slotCount || slot >= cameras) {
            ++badSlotReads;
            return -1;
        }
        return devices.value(slot, slot);
    }
    int saveDelay() const override { return delay; }
    void setSaveDelay(int ms) override
    {
        delay = ms;
        delaysSet.append(ms);
    }
    void refreshCameraControls() override { ++refreshes; }
    void saveImage() override { saveTimes.append(clock.elapsed()); }
    void showStatus(const QString& text) override { statuses.append(text); }
    void keepStatusShown() override { ++statusKept; }

    int cameras = 3;
    bool demo = false;
    QVector<int> devices{0, 1, 2, 3};
    int delay = 0;

    QElapsedTimer clock;
    QStringList statuses;
    QVector<int> delaysSet;
    QVector<qint64> saveTimes;
    int refreshes = 0;
    int statusKept = 0;
    mutable int badSlotReads = 0;
};
