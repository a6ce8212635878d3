#include "PngRowEncoder.h"

#include <QtEndian>

#include <algorithm>

#include <png.h>

namespace {

// libpng reports errors by calling back and never returning: every call into
// it sits behind its setjmp, in functions that create no C++ object the
// jump would skip.
struct Errors
{
    char message[256] = {};
};

[[noreturn]] void fail(png_structp png, png_const_charp message)
{
    auto* errors = static_cast<Errors*>(png_get_error_ptr(png));
    qstrncpy(errors->message, message, sizeof errors->message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), int(length));
}

void flush(png_structp) {}

// Qt's PNG writer turns quality 0 to 100 into zlib's levels 9 to 0 this way.
int compressionFor(int quality) { return (100 - std::clamp(quality, 0, 100)) * 9 / 91; }

} // namespace

struct PngRowEncoder::State
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    Errors errors;
    QByteArray comment;
};

PngRowEncoder::PngRowEncoder(QSize size, bool grey, int quality, const QByteArray& comment)
    : RowEncoder(size.height())
    , state(std::make_unique<State>())
{
    state->comment = comment;
    state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state->errors, fail, ignoreWarning);
    if (state->png)
        state->info = png_create_info_struct(state->png);
    if (!state->png || !state->info) {
        failure = tr("not enough memory to encode the image");
        return;
    }
    start(size, grey, quality);
}

PngRowEncoder::~PngRowEncoder() { png_destroy_write_struct(&state->png, &state->info); }

void PngRowEncoder::start(QSize size, bool grey, int quality)
{
    png_structp png = state->png;
    png_infop info = state->info;
    if (setjmp(png_jmpbuf(png))) {
        failure = QString::fromLocal8Bit(state->errors.message);
        return;
    }
    png_set_write_fn(png, &encoded, append, flush);
    png_set_compression_level(png, compressionFor(quality));
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_text text{};
    if (!state->comment.isEmpty()) {
        text.compression = PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>("Comment");
        text.text = state->comment.data();
        text.itxt_length = png_size_t(state->comment.size());
        text.lang = const_cast<png_charp>("");
        text.lang_key = const_cast<png_charp>("");
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    if (!grey) {
        // RGB32's native word 0xffRRGGBB: blue first in memory on a little-endian machine.
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            png_set_bgr(png);
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        } else {
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
        }
    }
}

bool PngRowEncoder::writeRows(const uchar* rows, qsizetype bytesPerLine, int count)
{
    png_structp png = state->png;
    if (setjmp(png_jmpbuf(png))) {
        failure = QString::fromLocal8Bit(state->errors.message);
        return false;
    }
    for (int i = 0; i < count; ++i)
        png_write_row(png, rows + i * bytesPerLine);
    return true;
}

bool PngRowEncoder::finishFile()
{
    png_structp png = state->png;
    if (setjmp(png_jmpbuf(png))) {
        failure = QString::fromLocal8Bit(state->errors.message);
        return false;
    }
    png_write_end(png, state->info);
    return true;
}
