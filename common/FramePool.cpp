#include "FramePool.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

struct FramePool::Buffer
{
    std::unique_ptr<uchar[]> data;
    std::size_t capacity = 0;
    // Set while the buffer is out, so the pool lives as long as its buffers.
    std::shared_ptr<FramePool> home;
};

std::shared_ptr<FramePool> FramePool::create(int keptSpares)
{
    return std::shared_ptr<FramePool>(new FramePool(keptSpares));
}

FramePool::FramePool(int keptSpares)
    : keptSpares(std::max(0, keptSpares))
{
    // A buffer comes back from an image's cleanup, on any thread, where
    // growing the list must not be able to throw.
    spares.reserve(std::size_t(this->keptSpares));
}

FramePool::~FramePool()
{
    for (Buffer* buffer : spares)
        delete buffer;
}

FramePool::Lease FramePool::lease(std::size_t bytes)
{
    Buffer* buffer = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        // The smallest spare that fits, so that large buffers stay for large frames.
        auto best = spares.end();
        for (auto it = spares.begin(); it != spares.end(); ++it) {
            if ((*it)->capacity >= bytes && (best == spares.end() || (*it)->capacity < (*best)->capacity))
                best = it;
        }
        if (best != spares.end()) {
            buffer = *best;
            spares.erase(best);
        }
    }
    if (!buffer) {
        buffer = new (std::nothrow) Buffer;
        if (!buffer)
            return Lease();
        buffer->data.reset(new (std::nothrow) uchar[std::max<std::size_t>(bytes, 1)]);
        if (!buffer->data) {
            delete buffer;
            return Lease();
        }
        buffer->capacity = bytes;
        std::lock_guard<std::mutex> guard(lock);
        ++made;
    }
    buffer->home = shared_from_this();
    std::lock_guard<std::mutex> guard(lock);
    ++out;
    return Lease(buffer);
}

QImage FramePool::image(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return QImage();
    // Rows padded to four bytes, as QImage pads its own.
    const qint64 bytesPerLine = (qint64(size.width()) * depth + 31) / 32 * 4;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    Lease leased = lease(std::size_t(bytesPerLine) * std::size_t(size.height()));
    return leased.wrap(size.width(), size.height(), int(bytesPerLine), format);
}

void FramePool::giveBack(void* info)
{
    auto* buffer = static_cast<Buffer*>(info);
    // The last reference to the pool may be this one.
    const std::shared_ptr<FramePool> pool = std::move(buffer->home);
    pool->take(buffer);
}

void FramePool::take(Buffer* buffer)
{
    std::lock_guard<std::mutex> guard(lock);
    --out;
    if (int(spares.size()) < keptSpares) {
        spares.push_back(buffer);
        return;
    }
    delete buffer;
}

int FramePool::outstanding() const
{
    std::lock_guard<std::mutex> guard(lock);
    return out;
}

int FramePool::allocated() const
{
    std::lock_guard<std::mutex> guard(lock);
    return made;
}

FramePool::Lease::Lease(Lease&& other) noexcept
    : buffer(std::exchange(other.buffer, nullptr))
{
}

FramePool::Lease& FramePool::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        if (buffer)
            giveBack(buffer);
        buffer = std::exchange(other.buffer, nullptr);
    }
    return *this;
}

FramePool::Lease::~Lease()
{
    if (buffer)
        giveBack(buffer);
}

uchar* FramePool::Lease::data() const { return buffer ? buffer->data.get() : nullptr; }

QImage FramePool::Lease::wrap(int width, int height, int bytesPerLine, QImage::Format format)
{
    if (!buffer || width <= 0 || height <= 0 || bytesPerLine <= 0
        || std::size_t(bytesPerLine) * std::size_t(height) > buffer->capacity)
        return QImage();
    Buffer* wrapped = std::exchange(buffer, nullptr);
    QImage image(wrapped->data.get(), width, height, bytesPerLine, format, &FramePool::giveBack, wrapped);
    if (image.isNull())
        giveBack(wrapped);
    return image;
}
