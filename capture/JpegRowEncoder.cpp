#include "JpegRowEncoder.h"

#include <QtEndian>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports errors by calling back and never returning, so every call
// into it sits behind a setjmp; the functions that hold one create no C++
// object that the jump would skip.
struct Errors
{
    jpeg_error_mgr manager; // first, so that libjpeg's pointer is this one's
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void fail(j_common_ptr info)
{
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a corrupt input does not exist here) are not worth a line.
void ignoreMessage(j_common_ptr) {}

// Collects the file in memory, a chunk at a time.
struct Destination
{
    jpeg_destination_mgr manager{}; // first, as with Errors
    std::vector<JOCTET> chunk = std::vector<JOCTET>(1 << 16);
    QByteArray* out = nullptr;
};

Destination* destinationOf(j_compress_ptr info) { return reinterpret_cast<Destination*>(info->dest); }

void initDestination(j_compress_ptr info)
{
    Destination* destination = destinationOf(info);
    destination->manager.next_output_byte = destination->chunk.data();
    destination->manager.free_in_buffer = destination->chunk.size();
}

boolean emptyDestination(j_compress_ptr info)
{
    Destination* destination = destinationOf(info);
    destination->out->append(reinterpret_cast<const char*>(destination->chunk.data()), int(destination->chunk.size()));
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    Destination* destination = destinationOf(info);
    destination->out->append(reinterpret_cast<const char*>(destination->chunk.data()),
                             int(destination->chunk.size() - destination->manager.free_in_buffer));
}

// QImage's RGB32 is a native 32-bit word 0xffRRGGBB.
constexpr J_COLOR_SPACE colourLayout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// A COM segment holds at most this much.
constexpr int longestComment = 65533;

} // namespace

struct JpegRowEncoder::State
{
    jpeg_compress_struct info{};
    Errors errors{};
    Destination destination;
    bool created = false;
};

JpegRowEncoder::JpegRowEncoder(QSize size, bool grey, int quality, const QByteArray& comment)
    : RowEncoder(size.height())
    , state(std::make_unique<State>())
{
    state->destination.out = &encoded;
    state->info.err = jpeg_std_error(&state->errors.manager);
    state->errors.manager.error_exit = fail;
    state->errors.manager.output_message = ignoreMessage;
    state->destination.manager.init_destination = initDestination;
    state->destination.manager.empty_output_buffer = emptyDestination;
    state->destination.manager.term_destination = termDestination;
    start(size, grey, quality, comment.left(longestComment));
}

JpegRowEncoder::~JpegRowEncoder()
{
    if (state->created)
        jpeg_destroy_compress(&state->info);
}

void JpegRowEncoder::start(QSize size, bool grey, int quality, const QByteArray& comment)
{
    jpeg_compress_struct* info = &state->info;
    if (setjmp(state->errors.jump)) {
        takeError();
        return;
    }
    jpeg_create_compress(info);
    state->created = true;
    info->dest = &state->destination.manager;
    info->image_width = JDIMENSION(size.width());
    info->image_height = JDIMENSION(size.height());
    info->input_components = grey ? 1 : 4;
    info->in_color_space = grey ? JCS_GRAYSCALE : colourLayout;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(info, TRUE);
    if (!comment.isEmpty())
        jpeg_write_marker(info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.constData()),
                          unsigned(comment.size()));
}

bool JpegRowEncoder::writeRows(const uchar* rows, qsizetype bytesPerLine, int count)
{
    if (setjmp(state->errors.jump)) {
        takeError();
        return false;
    }
    constexpr int step = 16;
    JSAMPROW pointers[step];
    for (int first = 0; first < count; first += step) {
        const int n = std::min(step, count - first);
        for (int i = 0; i < n; ++i)
            pointers[i] = const_cast<JSAMPROW>(rows + (first + i) * bytesPerLine);
        jpeg_write_scanlines(&state->info, pointers, JDIMENSION(n));
    }
    return true;
}

bool JpegRowEncoder::finishFile()
{
    if (setjmp(state->errors.jump)) {
        takeError();
        return false;
    }
    jpeg_finish_compress(&state->info);
    return true;
}

void JpegRowEncoder::takeError()
{
    failure = QString::fromLocal8Bit(state->errors.message);
    if (failure.isEmpty())
        failure = tr("JPEG encoding failed");
}
