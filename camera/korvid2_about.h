// What the camera library says of itself, for the about box; no camera is
// reached through these.
#pragma once

#include <string>

namespace korvid2about {

// The backend serving the devices now: "simulated", "Aravis 0.8.26", or
// "none" when neither simulation nor Aravis is at hand.
std::string backendName();

// The version of the Aravis library in use; empty when built without Aravis.
std::string aravisVersion();

} // namespace korvid2about
