// A source of cameras behind the C functions of korvid2.h: the devices it
// enumerated, in the order of their device index.
#pragma once

#include "korvid2.h"
#include "korvid2/Camera.h"

#include <memory>
#include <string>

namespace korvid2 {

class Backend
{
public:
    virtual ~Backend() = default;

    virtual int count() = 0;
    // What serves the cameras, for the operator to read ("simulated", "Aravis 0.8.26").
    virtual std::string name() const = 0;
    // The camera with that device index, or null; it lives as long as the backend.
    virtual Camera* camera(int dev) = 0;
    // CameraPulseLine; only a simulation has a line of its own to drive.
    virtual int pulseLine() { return KORVID2_ERR_DEVICE; }
};

// Bytes of one row of `width` pixels in `format`, padded to 4 bytes; 0 for an
// unknown format, or for a row longer than an int can count.
int rowStride(int width, int format);

std::unique_ptr<Backend> makeSimulatedBackend(int count);
#ifdef KORVID2_HAVE_ARAVIS
std::unique_ptr<Backend> makeAravisBackend();
#endif

// Replaces the backend that the C functions serve; null restores the choice
// made from the environment. Not safe while another thread calls the library.
void installBackend(std::unique_ptr<Backend> backend);

} // namespace korvid2
