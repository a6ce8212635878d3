// The Trigger action: fires the software trigger of every open camera.
#pragma once

class RemoteHost;

namespace CameraTrigger {

// CameraTriggerShot for every device below the camera count, in order; nothing in demo mode.
void fireAll(const RemoteHost& host);

} // namespace CameraTrigger
