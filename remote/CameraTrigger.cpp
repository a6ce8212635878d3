#include "CameraTrigger.h"

#include "RemoteHost.h"
#include "korvid2.h"

namespace CameraTrigger {

void fireAll(const RemoteHost& host)
{
    if (host.demoMode())
        return;
    for (int device = 0; device < host.cameraCount(); ++device)
        CameraTriggerShot(device);
    pulseLine(host);
}

void pulseLine(const RemoteHost& host)
{
    if (!host.demoMode())
        CameraPulseLine();
}

} // namespace CameraTrigger
