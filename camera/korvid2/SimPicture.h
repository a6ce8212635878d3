// The pictures of a simulated camera: the base picture of the board, rendered
// once per resolution, mirroring and lens as palette indices and shared by
// every camera that would render the same; the toned picture, the
// base through a tone table in one format, made once per change of exposure,
// gain or the like; and the frames, each a copy of the toned picture plus what
// changes from frame to frame (a moving ball near the bottom and a caption
// with the frame number at the top left).
#pragma once

#include "korvid2/SimBoard.h"
#include "korvid2/SimGeometry.h"
#include "korvid2/SimLens.h"
#include "korvid2/SimSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvid2 {

// The board is drawn in grey levels below 240; this index is a colour.
constexpr std::uint8_t ballIndex = 251;

// The colours behind the palette indices; each camera has a slight tint of its own.
std::array<BaseColour, 256> simPalette(int camera);

struct BasePicture
{
    int width = 0;
    int height = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    SimLens lens;
    std::vector<std::uint8_t> pixels; // width x height palette indices, unpadded
    double meanLevel = 0;             // mean grey level, 0 to 255
};

// What a base picture is made of; the camera's number fixes its view and its tint.
struct BasePictureKey
{
    int camera = 0;
    korvid2test::SimulatedLayout layout = korvid2test::SimulatedLayout::Row;
    korvid2test::SimulatedBoard board = korvid2test::SimulatedBoard::Identity;
    int width = 0;
    int height = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    SimLens lens;

    bool operator<(const BasePictureKey& other) const;
};

// The base picture of `key`: the one a camera still holds when there is one,
// else rendered now. `geometry`, `board` and `palette` must be the key's.
std::shared_ptr<const BasePicture> sharedBasePicture(const BasePictureKey& key, const SimGeometry& geometry,
                                                     const SimBoard& board,
                                                     const std::array<BaseColour, 256>& palette);

// Where the per-frame drawing goes in a frame of the given size.
struct OverlayLayout
{
    int glyphScale;
    int captionWidth;  // the caption box starts at the frame's top-left corner
    int captionHeight;
    int ballRadius;
    int bandTop;       // the ball moves between this row and the bottom

    static OverlayLayout forFrame(int width, int height);
};

// The base picture through `tone` as frame rows in `format`, padding zeroed.
struct TonedPicture
{
    std::shared_ptr<const BasePicture> base;
    std::shared_ptr<const ToneTable> tone;
    int format = 0;
    std::vector<std::uint8_t> pixels; // rows of rowStride(width, format) bytes
};

std::shared_ptr<const TonedPicture> tonePicture(std::shared_ptr<const BasePicture> base,
                                                std::shared_ptr<const ToneTable> tone, int format);

// Frame pixels [x0, x1) x [y0, y1).
struct PixelBox
{
    int x0, y0, x1, y1;
};

// What one frame left in a caller's buffer: the next frame into the same
// buffer needs only the toned picture put back where this one drew over it.
struct LeftInBuffer
{
    const unsigned char* buffer = nullptr;
    std::shared_ptr<const TonedPicture> toned;
    std::vector<PixelBox> drawn;
};

// Whether callers keep their buffers as a frame left them until the next
// query (see korvid2test::keepBuffersBetweenQueries); off by default.
void setBuffersKeptBetweenQueries(bool on);
bool buffersKeptBetweenQueries();

// Fills `buffer` (rows of rowStride(width, format) bytes) with one frame.
// Given what the last frame left in this buffer, with the same toned picture,
// only what that frame drew is put back before drawing, unless the buffer
// no longer looks as it was left; `left` then tells what this frame left.
void composeFrame(const std::shared_ptr<const TonedPicture>& toned, unsigned char* buffer, const std::string& serial,
                  std::uint64_t frameNumber, LeftInBuffer* left = nullptr);

} // namespace korvid2
