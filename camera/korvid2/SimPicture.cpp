#include "korvid2/SimPicture.h"

#include "korvid2.h"
#include "korvid2/Backend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
#error "The frame writers pack pixels into words for little-endian machines."
#endif

namespace korvid2 {
namespace {

constexpr int captionLength = 18; // serial (11), a blank, six digits

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost pixel.
struct Glyph
{
    char c;
    std::uint8_t rows[7];
};

const Glyph glyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
};

const Glyph* glyphFor(char c)
{
    for (const Glyph& glyph : glyphs)
        if (glyph.c == c)
            return &glyph;
    return nullptr;
}

double luma(const BaseColour& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Light falls off a little toward the frame's corners: this is the part of
// 0.5 (dx^2 + dy^2) that one coordinate contributes (0 at the centre, 0.5 at the edge).
double falloffPart(double f, int extent)
{
    const double d = f / (0.5 * extent) - 1;
    return 0.5 * d * d;
}

void renderBoard(const SimGeometry& geometry, const SimBoard& board, BasePicture& picture)
{
    const bool bent = !picture.lens.ideal();
    const SimLens::Table lens(picture.lens, picture.width, picture.height);
    const int w = picture.width, h = picture.height;
    const Homography frameToBoard = geometry.boardToFrame(w, h).inverse();
    const double* m = frameToBoard.m;
    // A sensor pixel gathers the light over its area: four samples in it, a
    // quarter pixel from its centre each way, so that an edge crossing it
    // gives a grey between. Mirroring reads the board from the other side.
    // Through a lens each sample sees the board where the ideal picture has
    // the sample's undistorted position; that costs once per picture, not per frame.
    const auto frameX = [&](double x) { return picture.mirrorX ? w - x : x; };
    const auto frameY = [&](double y) { return picture.mirrorY ? h - y : y; };
    std::vector<double> columnFalloff(static_cast<std::size_t>(w));
    for (int px = 0; px < w; ++px)
        columnFalloff[px] = falloffPart(frameX(px + 0.5), w);
    const auto lightAt = [&](double fx, double fy) {
        if (bent)
            lens.undistort(fx, fy);
        const double iw = 1 / (m[6] * fx + m[7] * fy + m[8]);
        return board.light((m[0] * fx + m[1] * fy + m[2]) * iw, (m[3] * fx + m[4] * fy + m[5]) * iw);
    };
    for (int py = 0; py < h; ++py) {
        const double rowFalloff = falloffPart(frameY(py + 0.5), h);
        const double top = frameY(py + 0.25), bottom = frameY(py + 0.75);
        std::uint8_t* row = picture.pixels.data() + std::size_t(py) * w;
        for (int px = 0; px < w; ++px) {
            const double left = frameX(px + 0.25), right = frameX(px + 0.75);
            const double light =
                0.25 * (lightAt(left, top) + lightAt(right, top) + lightAt(left, bottom) + lightAt(right, bottom));
            const double shadow = columnFalloff[px] + rowFalloff;
            row[px] = std::uint8_t(28 - 8 * shadow + light * (198 - 26 * shadow));
        }
    }
}

// Every fourth pixel of every fourth row is plenty for what automatic exposure needs.
double meanLevel(const BasePicture& picture, const std::array<BaseColour, 256>& palette)
{
    std::array<std::uint64_t, 256> histogram{};
    std::uint64_t samples = 0;
    for (int y = 0; y < picture.height; y += 4)
        for (int x = 0; x < picture.width; x += 4, ++samples)
            ++histogram[picture.pixels[std::size_t(y) * picture.width + x]];
    double sum = 0;
    for (int i = 0; i < 256; ++i)
        sum += double(histogram[i]) * luma(palette[i]) * 255;
    return samples ? sum / double(samples) : 0;
}

std::uintptr_t addressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Four colour pixels as three words of R, G, B bytes.
void colourWords(const std::uint8_t* source, const std::uint32_t* table, std::uint32_t* words)
{
    const std::uint32_t c0 = table[source[0]], c1 = table[source[1]], c2 = table[source[2]], c3 = table[source[3]];
    words[0] = c0 | c1 << 24;
    words[1] = c1 >> 8 | c2 << 16;
    words[2] = c2 >> 16 | c3 << 8;
}

void putColour(std::uint8_t* target, std::uint32_t colour)
{
    target[0] = std::uint8_t(colour);
    target[1] = std::uint8_t(colour >> 8);
    target[2] = std::uint8_t(colour >> 16);
}

// A colour picture is larger than the cache and written once, so whole
// 16-byte blocks bypass the cache; that saves reading every line before
// writing it, which is most of the cost of toning.
void storeBlock(std::uint8_t* target, const void* block)
{
#ifdef __SSE2__
    _mm_stream_si128(reinterpret_cast<__m128i*>(target), _mm_loadu_si128(static_cast<const __m128i*>(block)));
#else
    std::memcpy(target, block, 16);
#endif
}

void finishStores()
{
#ifdef __SSE2__
    _mm_sfence();
#endif
}

// Grey frames are small enough to stay in the cache, so plain stores serve
// best; pairs of pixels halve the lookups.
void toneGreyRow(const std::uint8_t* source, std::uint8_t* target, int width, const ToneTable& tone)
{
    const std::uint16_t* pairs = tone.greyPairs.data();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        std::uint64_t in;
        std::memcpy(&in, source + x, sizeof in);
        const std::uint64_t out = std::uint64_t(pairs[in & 0xFFFF]) | std::uint64_t(pairs[(in >> 16) & 0xFFFF]) << 16
                                  | std::uint64_t(pairs[(in >> 32) & 0xFFFF]) << 32 | std::uint64_t(pairs[in >> 48]) << 48;
        std::memcpy(target + x, &out, sizeof out);
    }
    for (; x < width; ++x)
        target[x] = tone.grey[source[x]];
}

void toneColourRow(const std::uint8_t* source, std::uint8_t* target, int width, const ToneTable& tone)
{
    const std::uint32_t* table = tone.rgb.data();
    int x = 0;
    for (; x < width && (addressOf(target + 3 * x) & 15) != 0; ++x)
        putColour(target + 3 * x, table[source[x]]);
    // Sixteen pixels fill three whole blocks.
    for (; x + 16 <= width; x += 16) {
        std::uint32_t words[12];
        for (int k = 0; k < 4; ++k)
            colourWords(source + x + 4 * k, table, words + 3 * k);
        for (int k = 0; k < 3; ++k)
            storeBlock(target + 3 * x + 16 * k, words + 4 * k);
    }
    for (; x < width; ++x)
        putColour(target + 3 * x, table[source[x]]);
}

// Draws into a frame already toned, pixel values given in the frame's format.
class FramePainter
{
public:
    FramePainter(unsigned char* buffer, int width, int height, int format)
        : buffer(buffer), width(width), height(height), channels(format == KORVID2_FORMAT_RGB24 ? 3 : 1),
          stride(rowStride(width, format))
    {
    }

    // Every box drawn into so far, clipped to the frame.
    const std::vector<PixelBox>& drawn() const { return boxes; }

    void fillRect(int x0, int y0, int x1, int y1, std::uint32_t colour)
    {
        note({x0, y0, x1, y1});
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                put(x, y, colour);
    }

    void fillDisc(double cx, double cy, double radius, std::uint32_t colour)
    {
        const double squared = radius * radius;
        note({int(cx - radius), int(cy - radius), int(cx + radius) + 1, int(cy + radius) + 1});
        for (int y = std::max(0, int(cy - radius)); y <= std::min(height - 1, int(cy + radius)); ++y) {
            const double dy = y + 0.5 - cy;
            for (int x = std::max(0, int(cx - radius)); x <= std::min(width - 1, int(cx + radius)); ++x) {
                const double dx = x + 0.5 - cx;
                if (dx * dx + dy * dy <= squared)
                    put(x, y, colour);
            }
        }
    }

    void text(const char* characters, int x, int y, int scale, std::uint32_t colour)
    {
        for (; *characters; ++characters, x += 6 * scale) {
            const Glyph* glyph = glyphFor(*characters);
            if (!glyph)
                continue;
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (glyph->rows[row] & (0x10 >> column))
                        fillRect(x + column * scale, y + row * scale, x + (column + 1) * scale,
                                 y + (row + 1) * scale, colour);
        }
    }

private:
    void note(PixelBox box)
    {
        box = {std::max(0, box.x0), std::max(0, box.y0), std::min(width, box.x1), std::min(height, box.y1)};
        if (box.x0 >= box.x1 || box.y0 >= box.y1)
            return;
        // The caption's glyphs lie inside its box: one box to put back, not hundreds.
        const bool inside = std::any_of(boxes.begin(), boxes.end(), [&box](const PixelBox& drawn) {
            return drawn.x0 <= box.x0 && drawn.y0 <= box.y0 && box.x1 <= drawn.x1 && box.y1 <= drawn.y1;
        });
        if (!inside)
            boxes.push_back(box);
    }

    void put(int x, int y, std::uint32_t colour)
    {
        unsigned char* p = buffer + std::size_t(y) * stride + std::size_t(x) * channels;
        p[0] = std::uint8_t(colour);
        if (channels == 3) {
            p[1] = std::uint8_t(colour >> 8);
            p[2] = std::uint8_t(colour >> 16);
        }
    }

    unsigned char* buffer;
    int width;
    int height;
    int channels;
    int stride;
    std::vector<PixelBox> boxes;
};

std::atomic<bool> buffersKept{false};

// The toned picture where `boxes` are, back into a buffer that held it before.
void putBack(const TonedPicture& toned, unsigned char* buffer, const std::vector<PixelBox>& boxes)
{
    const int channels = toned.format == KORVID2_FORMAT_RGB24 ? 3 : 1;
    const std::size_t stride = std::size_t(rowStride(toned.base->width, toned.format));
    for (const PixelBox& box : boxes) {
        const std::size_t from = std::size_t(box.x0) * channels;
        const std::size_t bytes = std::size_t(box.x1 - box.x0) * channels;
        for (int y = box.y0; y < box.y1; ++y)
            std::memcpy(buffer + y * stride + from, toned.pixels.data() + y * stride + from, bytes);
    }
}

// Memory freed and taken again, or written by its owner, shows at once
// almost everywhere; a byte every few pages tells it for a fraction of a copy.
bool looksToned(const TonedPicture& toned, const unsigned char* buffer)
{
    constexpr std::size_t step = 16411; // prime, so that the samples wander across rows and channels
    const std::size_t size = toned.pixels.size();
    for (std::size_t at = 0; at < size; at += step) {
        if (buffer[at] != toned.pixels[at])
            return false;
    }
    return size == 0 || buffer[size - 1] == toned.pixels[size - 1];
}

} // namespace

void setBuffersKeptBetweenQueries(bool on) { buffersKept.store(on); }

bool buffersKeptBetweenQueries() { return buffersKept.load(); }

std::array<BaseColour, 256> simPalette(int camera)
{
    static const BaseColour tints[4] = {{1.00, 0.98, 0.94}, {0.95, 1.00, 0.96}, {0.94, 0.97, 1.00}, {1.00, 0.95, 0.99}};
    const BaseColour& tint = tints[camera < 0 ? 0 : camera > 3 ? 3 : camera];
    // A tint changes the hue, not the brightness.
    const double norm = luma(tint);
    std::array<BaseColour, 256> palette;
    for (int i = 0; i < 256; ++i) {
        const double g = i / 255.0;
        palette[i] = {g * tint.r / norm, g * tint.g / norm, g * tint.b / norm};
    }
    palette[ballIndex] = {0.95, 0.72, 0.08};
    return palette;
}

namespace {

std::shared_ptr<const BasePicture> renderBasePicture(const SimGeometry& geometry, const SimBoard& board,
                                                     const std::array<BaseColour, 256>& palette,
                                                     int width, int height, bool mirrorX, bool mirrorY,
                                                     const SimLens& lens)
{
    auto picture = std::make_shared<BasePicture>();
    picture->width = width;
    picture->height = height;
    picture->mirrorX = mirrorX;
    picture->mirrorY = mirrorY;
    picture->lens = lens;
    picture->pixels.resize(std::size_t(width) * height);
    renderBoard(geometry, board, *picture);
    picture->meanLevel = meanLevel(*picture, palette);
    return picture;
}

} // namespace

bool BasePictureKey::operator<(const BasePictureKey& other) const
{
    const auto tied = [](const BasePictureKey& k) {
        return std::make_tuple(k.camera, int(k.layout), int(k.board), k.width, k.height, k.mirrorX, k.mirrorY,
                               k.lens.k1, k.lens.k2);
    };
    return tied(*this) < tied(other);
}

std::shared_ptr<const BasePicture> sharedBasePicture(const BasePictureKey& key, const SimGeometry& geometry,
                                                     const SimBoard& board,
                                                     const std::array<BaseColour, 256>& palette)
{
    // Only what some camera still holds is kept, so a picture nobody shows costs nothing.
    static std::mutex mutex;
    static std::map<BasePictureKey, std::weak_ptr<const BasePicture>> pictures;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = pictures.find(key);
        if (found != pictures.end())
            if (std::shared_ptr<const BasePicture> held = found->second.lock())
                return held;
    }
    // Rendered outside the lock, so that cameras of other views render theirs meanwhile.
    std::shared_ptr<const BasePicture> rendered = renderBasePicture(
        geometry, board, palette, key.width, key.height, key.mirrorX, key.mirrorY, key.lens);
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = pictures.begin(); it != pictures.end();)
        it = it->second.expired() ? pictures.erase(it) : std::next(it);
    std::weak_ptr<const BasePicture>& entry = pictures[key];
    if (std::shared_ptr<const BasePicture> first = entry.lock())
        return first;
    entry = rendered;
    return rendered;
}

OverlayLayout OverlayLayout::forFrame(int width, int height)
{
    OverlayLayout layout;
    layout.glyphScale = std::max(1, height / 360);
    layout.captionWidth = std::min(width, (captionLength * 6 + 3) * layout.glyphScale);
    layout.captionHeight = std::min(height, 11 * layout.glyphScale);
    layout.ballRadius = std::max(3, height / 36);
    layout.bandTop = std::max(0, height - 4 * layout.ballRadius);
    return layout;
}

std::shared_ptr<const TonedPicture> tonePicture(std::shared_ptr<const BasePicture> base,
                                                std::shared_ptr<const ToneTable> tone, int format)
{
    auto toned = std::make_shared<TonedPicture>();
    const int w = base->width, h = base->height;
    const int stride = rowStride(w, format);
    const int used = format == KORVID2_FORMAT_RGB24 ? 3 * w : w;
    toned->pixels.resize(std::size_t(stride) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* source = base->pixels.data() + std::size_t(y) * w;
        std::uint8_t* target = toned->pixels.data() + std::size_t(y) * stride;
        if (format == KORVID2_FORMAT_RGB24)
            toneColourRow(source, target, w, *tone);
        else
            toneGreyRow(source, target, w, *tone);
        std::memset(target + used, 0, std::size_t(stride - used));
    }
    finishStores();
    toned->base = std::move(base);
    toned->tone = std::move(tone);
    toned->format = format;
    return toned;
}

void composeFrame(const std::shared_ptr<const TonedPicture>& picture, unsigned char* buffer,
                  const std::string& serial, std::uint64_t frameNumber, LeftInBuffer* left)
{
    const TonedPicture& toned = *picture;
    const BasePicture& base = *toned.base;
    const ToneTable& tone = *toned.tone;
    const int format = toned.format;
    const int w = base.width, h = base.height;
    const bool patchable = left && left->buffer == buffer && left->toned == picture;
    if (patchable)
        putBack(toned, buffer, left->drawn);
    if (!patchable || !looksToned(toned, buffer))
        std::memcpy(buffer, toned.pixels.data(), toned.pixels.size());

    const OverlayLayout layout = OverlayLayout::forFrame(w, h);
    FramePainter painter(buffer, w, h, format);

    // Across and back every 200 frames, eight seconds at the default rate.
    const double phase = double(frameNumber % 200) / 100;
    const double travel = phase < 1 ? phase : 2 - phase;
    const double r = layout.ballRadius;
    const std::uint32_t ballColour = format == KORVID2_FORMAT_RGB24 ? tone.rgb[ballIndex] : tone.grey[ballIndex];
    painter.fillDisc(r + travel * (w - 2 * r), layout.bandTop + 2 * r, r, ballColour);

    char caption[captionLength + 8];
    std::snprintf(caption, sizeof caption, "%.11s %06u", serial.c_str(), unsigned(frameNumber % 1000000));
    const int s = layout.glyphScale;
    painter.fillRect(0, 0, layout.captionWidth, layout.captionHeight, 0);
    painter.text(caption, 2 * s, 2 * s, s, 0xFFFFFF);
    if (left)
        *left = {buffer, picture, painter.drawn()};
}

} // namespace korvid2
