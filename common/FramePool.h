#pragma once

#include <QImage>

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Pixel buffers that are used again instead of being allocated for every
// frame: fresh memory costs a page fault every few kilobytes, and at camera
// rates that is a fifth of the machine.
//
// A buffer is leased, filled, and wrapped in a QImage; its memory comes back
// when the last copy of that image is gone, on whichever thread that is.
// Buffers still out when the pool's owner lets go keep the pool alive until
// they return. Any thread may lease and return.
class FramePool : public std::enable_shared_from_this<FramePool>
{
    struct Buffer;

public:
    static std::shared_ptr<FramePool> create(int keptSpares = 6);
    ~FramePool();

    // A buffer of at least `bytes`, back in the pool unless it is wrapped.
    class Lease
    {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();

        uchar* data() const;
        bool isNull() const { return buffer == nullptr; }
        // The image over the buffer; the lease is used up. Null (and the
        // buffer returned) when the size does not fit the buffer.
        QImage wrap(int width, int height, int bytesPerLine, QImage::Format format);

    private:
        friend class FramePool;
        explicit Lease(Buffer* buffer) : buffer(buffer) {}
        Buffer* buffer = nullptr;
    };

    // Null when memory for it cannot be had.
    Lease lease(std::size_t bytes);
    // An image of `size` and `format` in pooled memory, its content undefined.
    QImage image(QSize size, QImage::Format format);

    // For tests: buffers handed out and not yet back, and buffers made so far.
    int outstanding() const;
    int allocated() const;

private:
    explicit FramePool(int keptSpares);
    static void giveBack(void* buffer);
    void take(Buffer* buffer);

    const int keptSpares;
    mutable std::mutex lock;
    std::vector<Buffer*> spares;
    int out = 0;
    int made = 0;
};
