// Pooled frame memory: used again once the last image over it is gone,
// returned from any thread, and never lost when the pool's owner goes first.
#include "FramePool.h"

#include <QtTest>

#include <thread>
#include <vector>

class FramePoolTest : public QObject
{
    Q_OBJECT

private slots:
    void memoryComesBackWithTheLastCopy();
    void smallestFittingSpareIsUsed();
    void sparesBeyondTheBoundAreFreed();
    void imagesMayOutliveThePoolsOwner();
    void imagesReturnFromOtherThreads();
    void refusesSizesThatDoNotFit();
};

void FramePoolTest::memoryComesBackWithTheLastCopy()
{
    const auto pool = FramePool::create();
    QImage first = pool->image(QSize(64, 48), QImage::Format_Grayscale8);
    QVERIFY(!first.isNull());
    QCOMPARE(first.bytesPerLine(), 64);
    const uchar* memory = first.constBits();
    QImage copy = first;
    first = QImage();
    QCOMPARE(pool->outstanding(), 1);
    copy = QImage();
    QCOMPARE(pool->outstanding(), 0);

    const QImage again = pool->image(QSize(64, 48), QImage::Format_Grayscale8);
    QVERIFY(again.constBits() == memory);
    QCOMPARE(pool->allocated(), 1);
}

void FramePoolTest::smallestFittingSpareIsUsed()
{
    const auto pool = FramePool::create();
    const uchar* small = nullptr;
    {
        FramePool::Lease large = pool->lease(4000);
        FramePool::Lease little = pool->lease(400);
        small = little.data();
    }
    FramePool::Lease wanted = pool->lease(300);
    QVERIFY(wanted.data() == small);
    QCOMPARE(pool->allocated(), 2);
}

void FramePoolTest::sparesBeyondTheBoundAreFreed()
{
    const auto pool = FramePool::create(2);
    {
        std::vector<QImage> held;
        for (int i = 0; i < 5; ++i)
            held.push_back(pool->image(QSize(16, 16), QImage::Format_RGB32));
    }
    QCOMPARE(pool->allocated(), 5);
    std::vector<QImage> again;
    for (int i = 0; i < 5; ++i)
        again.push_back(pool->image(QSize(16, 16), QImage::Format_RGB32));
    QCOMPARE(pool->allocated(), 8); // two spares were kept, three made anew
}

void FramePoolTest::imagesMayOutliveThePoolsOwner()
{
    auto pool = FramePool::create();
    QImage survivor = pool->image(QSize(8, 8), QImage::Format_RGB888);
    survivor.fill(Qt::red);
    pool.reset();
    QCOMPARE(survivor.pixel(7, 7), qRgb(255, 0, 0));
    // Dropping it now frees the buffer and the pool with it (the sanitizer build would see a leak).
}

void FramePoolTest::imagesReturnFromOtherThreads()
{
    const auto pool = FramePool::create();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([image = pool->image(QSize(32, 32), QImage::Format_Grayscale8)]() mutable {
            image.fill(7);
            image = QImage();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(pool->outstanding(), 0);
}

void FramePoolTest::refusesSizesThatDoNotFit()
{
    const auto pool = FramePool::create();
    FramePool::Lease lease = pool->lease(100);
    QVERIFY(lease.wrap(20, 10, 20, QImage::Format_Grayscale8).isNull());
    QCOMPARE(pool->outstanding(), 1); // still leased: it was not used
    lease = FramePool::Lease();
    QCOMPARE(pool->outstanding(), 0);
    QVERIFY(pool->image(QSize(0, 5), QImage::Format_Grayscale8).isNull());
    QVERIFY(pool->image(QSize(1 << 30, 4), QImage::Format_RGB32).isNull());
}

QTEST_APPLESS_MAIN(FramePoolTest)
#include "test_frame_pool.moc"
