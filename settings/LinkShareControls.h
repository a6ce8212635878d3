// The Sensor tab's bandwidth share: the selected camera's share of its link
// (USB3 throughput limit, GigE packet delay) as the camera reads it back,
// changed for that camera or shared evenly among the cameras on the same
// kind of link. What is chosen is stored per slot and applied at every start.
#pragma once

#include <QObject>

class SettingHost;

namespace Ui {
class SettingDialog;
}

class LinkShareControls : public QObject
{
    Q_OBJECT

public:
    LinkShareControls(Ui::SettingDialog& ui, SettingHost& host, QObject* parent);

    // Gives every slot's camera the share stored for it; slots without one
    // keep what the camera has.
    static void applyStored(SettingHost& host);

    // Shows the selected camera's share and link in the current language.
    void refresh();

private:
    int selectedSlot() const;
    int linkOf(int slot) const;
    void changeShare(int percent);
    void shareEvenly();
    void setShare(int slot, int percent);

    Ui::SettingDialog& ui;
    SettingHost& host;
};
