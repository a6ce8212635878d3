#include "LinkShareControls.h"
#include "ui_SettingDialog.h"

#include "SettingHost.h"
#include "korvid2.h"

#include <QSignalBlocker>

LinkShareControls::LinkShareControls(Ui::SettingDialog& ui, SettingHost& host, QObject* parent)
    : QObject(parent), ui(ui), host(host)
{
    connect(ui.sbLinkShare, qOverload<int>(&QSpinBox::valueChanged), this, &LinkShareControls::changeShare);
    connect(ui.btnEvenShare, &QPushButton::clicked, this, &LinkShareControls::shareEvenly);
}

void LinkShareControls::applyStored(SettingHost& host)
{
    if (host.demoCount() != 0)
        return;
    const SettingAccess settings = host.settings();
    for (int slot = 0; slot < host.cameraCount(); ++slot) {
        const int share = settings.read(Keys::linkShare(slot));
        if (share >= 0 && share <= 100)
            CameraSetLinkShare(host.slotDevice(slot), share);
    }
}

int LinkShareControls::selectedSlot() const
{
    const int slot = ui.cbCamera->currentIndex();
    return host.demoCount() == 0 && slot >= 0 && slot < host.cameraCount() ? slot : -1;
}

int LinkShareControls::linkOf(int slot) const
{
    int link = KORVID2_LINK_OTHER;
    if (slot < 0 || CameraGetLinkType(host.slotDevice(slot), &link) != KORVID2_OK)
        return KORVID2_LINK_OTHER;
    return link;
}

void LinkShareControls::refresh()
{
    const int slot = selectedSlot();
    const int link = linkOf(slot);
    int share = 0;
    const bool adjustable =
        link != KORVID2_LINK_OTHER && CameraGetLinkShare(host.slotDevice(slot), &share) == KORVID2_OK;
    {
        const QSignalBlocker blocker(ui.sbLinkShare);
        ui.sbLinkShare->setValue(adjustable ? share : 0);
    }
    ui.sbLinkShare->setEnabled(adjustable);
    ui.btnEvenShare->setEnabled(adjustable);
    if (!adjustable)
        ui.lbLinkShare->setText(tr("This camera's link has no bandwidth control"));
    else if (link == KORVID2_LINK_USB3)
        ui.lbLinkShare->setText(tr("USB3 Vision: device link throughput limit"));
    else
        ui.lbLinkShare->setText(tr("GigE Vision: delay between packets"));
}

void LinkShareControls::changeShare(int percent)
{
    const int slot = selectedSlot();
    if (slot < 0)
        return;
    setShare(slot, percent);
    refresh();
}

// The cameras on one kind of link are taken to share one link, as the
// cameras of a station hang on one USB3 controller or one network port.
void LinkShareControls::shareEvenly()
{
    const int link = linkOf(selectedSlot());
    if (link == KORVID2_LINK_OTHER)
        return;
    QVector<int> sharing;
    for (int slot = 0; slot < host.cameraCount(); ++slot) {
        if (linkOf(slot) == link)
            sharing << slot;
    }
    // One camera alone on its link needs no limit.
    const int share = sharing.size() > 1 ? 100 / sharing.size() : 0;
    for (const int slot : sharing)
        setShare(slot, share);
    refresh();
}

void LinkShareControls::setShare(int slot, int percent)
{
    CameraSetLinkShare(host.slotDevice(slot), percent);
    host.settings().store(Keys::linkShare(slot), percent);
}
