// The Trigger action: fires the software trigger of every open camera and the line they may listen to.
#pragma once

class RemoteHost;

namespace CameraTrigger {

// CameraTriggerShot for every device below the camera count, in order, then
// pulseLine; nothing in demo mode.
void fireAll(const RemoteHost& host);
// One pulse on the input line for the cameras listening to it, where this host
// drives that line (the simulated cameras'); a PLC drives a real one. Nothing in demo mode.
void pulseLine(const RemoteHost& host);

} // namespace CameraTrigger
