// Conversion of camera pixel formats into the library's frame layout.
#include "korvid2.h"
#include "korvid2/AravisPixels.h"
#include "korvid2/Backend.h"

#include <QtTest>

#include <cstdint>
#include <vector>

using korvid2::CameraFrame;
namespace pfnc = korvid2::pfnc;

namespace {

constexpr unsigned char guardByte = 0xAB;
constexpr uint32_t mono16 = 0x01100007;

std::vector<unsigned char> ramp(int bytes)
{
    std::vector<unsigned char> data(bytes);
    for (int i = 0; i < bytes; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 1);
    return data;
}

// A mosaic whose sites of one colour (0 red, 1 green, 2 blue) hold 200, the others 0.
std::vector<unsigned char> mosaic(uint32_t pattern, int width, int height, int lit)
{
    // Colours of the 2 x 2 cell, row by row, as GenICam names the pattern.
    int cell[4] = {};
    switch (pattern) {
    case pfnc::BayerRG8: cell[0] = 0, cell[1] = 1, cell[2] = 1, cell[3] = 2; break;
    case pfnc::BayerBG8: cell[0] = 2, cell[1] = 1, cell[2] = 1, cell[3] = 0; break;
    case pfnc::BayerGR8: cell[0] = 1, cell[1] = 0, cell[2] = 2, cell[3] = 1; break;
    case pfnc::BayerGB8: cell[0] = 1, cell[1] = 2, cell[2] = 0, cell[3] = 1; break;
    }
    std::vector<unsigned char> data(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[y * width + x] = cell[(y % 2) * 2 + x % 2] == lit ? 200 : 0;
    return data;
}

} // namespace

class TestAravisPixels : public QObject
{
    Q_OBJECT

private slots:
    void convertsIntoPaddedRows_data();
    void convertsIntoPaddedRows();
    void demosaicsEveryBayerPattern_data();
    void demosaicsEveryBayerPattern();
    void refusesWithoutWriting_data();
    void refusesWithoutWriting();
    void refusesRowsLongerThanAnIntCounts();
};

void TestAravisPixels::convertsIntoPaddedRows_data()
{
    QTest::addColumn<uint>("pixelFormat");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("stride");

    // Width 5: grey rows of 5 bytes pad to 8, colour rows of 15 to 16.
    QTest::newRow("Mono8 to grey") << uint(pfnc::Mono8) << int(KORVID2_FORMAT_GREY8) << 8;
    QTest::newRow("Mono8 to colour") << uint(pfnc::Mono8) << int(KORVID2_FORMAT_RGB24) << 16;
    QTest::newRow("RGB8 to colour") << uint(pfnc::RGB8) << int(KORVID2_FORMAT_RGB24) << 16;
    QTest::newRow("RGB8 to grey") << uint(pfnc::RGB8) << int(KORVID2_FORMAT_GREY8) << 8;
}

void TestAravisPixels::convertsIntoPaddedRows()
{
    QFETCH(uint, pixelFormat);
    QFETCH(int, format);
    QFETCH(int, stride);
    const int width = 5, height = 3;
    const int channels = pixelFormat == pfnc::RGB8 ? 3 : 1;
    const std::vector<unsigned char> source = ramp(width * height * channels);
    CameraFrame frame{pixelFormat, source.data(), source.size(), width, height};

    std::vector<unsigned char> out(stride * height + 8, guardByte);
    int size = stride * height;
    QCOMPARE(korvid2::convertFrame(frame, out.data(), size, format), int(KORVID2_OK));
    QCOMPARE(size, stride * height);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* in = &source[(y * width + x) * channels];
            const unsigned char* px = &out[y * stride + x * (format == KORVID2_FORMAT_RGB24 ? 3 : 1)];
            if (format == KORVID2_FORMAT_RGB24 && channels == 3) {
                QCOMPARE(px[0], in[0]);
                QCOMPARE(px[1], in[1]);
                QCOMPARE(px[2], in[2]);
            } else if (format == KORVID2_FORMAT_RGB24) {
                QCOMPARE(px[0], in[0]);
                QCOMPARE(px[2], in[0]);
            } else if (channels == 3) {
                const int luma = (299 * in[0] + 587 * in[1] + 114 * in[2]) / 1000;
                QVERIFY(qAbs(px[0] - luma) <= 1);
            } else {
                QCOMPARE(px[0], in[0]);
            }
        }
        const int rowBytes = width * (format == KORVID2_FORMAT_RGB24 ? 3 : 1);
        for (int pad = rowBytes; pad < stride; ++pad)
            QCOMPARE(out[y * stride + pad], static_cast<unsigned char>(0));
    }
    for (size_t i = stride * height; i < out.size(); ++i)
        QCOMPARE(out[i], guardByte);
}

void TestAravisPixels::demosaicsEveryBayerPattern_data()
{
    QTest::addColumn<uint>("pattern");
    QTest::addColumn<int>("lit");

    const std::pair<const char*, uint32_t> patterns[] = {
        {"BayerRG8", pfnc::BayerRG8}, {"BayerBG8", pfnc::BayerBG8}, {"BayerGR8", pfnc::BayerGR8}, {"BayerGB8", pfnc::BayerGB8}};
    for (const auto& [name, pattern] : patterns) {
        QTest::addRow("%s red", name) << uint(pattern) << 0;
        QTest::addRow("%s blue", name) << uint(pattern) << 2;
    }
}

void TestAravisPixels::demosaicsEveryBayerPattern()
{
    QFETCH(uint, pattern);
    QFETCH(int, lit);
    const int width = 8, height = 8;
    const std::vector<unsigned char> source = mosaic(pattern, width, height, lit);
    CameraFrame frame{pattern, source.data(), source.size(), width, height};
    std::vector<unsigned char> out(width * 3 * height);
    int size = static_cast<int>(out.size());
    QCOMPARE(korvid2::convertFrame(frame, out.data(), size, KORVID2_FORMAT_RGB24), int(KORVID2_OK));

    const unsigned char* centre = &out[(height / 2) * width * 3 + (width / 2) * 3];
    QCOMPARE(int(centre[lit]), 200);
    QCOMPARE(int(centre[1]), 0);
    QCOMPARE(int(centre[2 - lit]), 0);
}

void TestAravisPixels::refusesWithoutWriting_data()
{
    QTest::addColumn<uint>("pixelFormat");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("missingSourceBytes");
    QTest::addColumn<int>("missingOutBytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("status");

    QTest::newRow("unknown pixel format") << uint(mono16) << 6 << 0 << 0 << int(KORVID2_FORMAT_GREY8) << int(KORVID2_ERR_DEVICE);
    QTest::newRow("payload shorter than the frame") << uint(pfnc::Mono8) << 6 << 1 << 0 << int(KORVID2_FORMAT_GREY8) << int(KORVID2_ERR_DEVICE);
    QTest::newRow("buffer one byte short") << uint(pfnc::Mono8) << 6 << 0 << 1 << int(KORVID2_FORMAT_GREY8) << int(KORVID2_ERR_BUFFER);
    QTest::newRow("colour buffer sized for grey") << uint(pfnc::RGB8) << 6 << 0 << 16 << int(KORVID2_FORMAT_RGB24) << int(KORVID2_ERR_BUFFER);
    QTest::newRow("unknown library format") << uint(pfnc::Mono8) << 6 << 0 << 0 << 3 << int(KORVID2_ERR_ARGUMENT);
    QTest::newRow("frame without width") << uint(pfnc::Mono8) << 0 << 0 << 0 << int(KORVID2_FORMAT_GREY8) << int(KORVID2_ERR_DEVICE);
}

void TestAravisPixels::refusesWithoutWriting()
{
    QFETCH(uint, pixelFormat);
    QFETCH(int, width);
    QFETCH(int, missingSourceBytes);
    QFETCH(int, missingOutBytes);
    QFETCH(int, format);
    QFETCH(int, status);
    const int height = 4;
    const int channels = pixelFormat == pfnc::RGB8 ? 3 : 1;
    const std::vector<unsigned char> source = ramp(qMax(width * height * channels, 1));
    CameraFrame frame{pixelFormat, source.data(), source.size() - missingSourceBytes, width, height};

    const int full = qMax(korvid2::rowStride(width, format), 8) * height;
    std::vector<unsigned char> out(full, guardByte);
    int size = full - missingOutBytes;
    QCOMPARE(korvid2::convertFrame(frame, out.data(), size, format), status);
    QCOMPARE(size, full - missingOutBytes);
    for (unsigned char byte : out)
        QCOMPARE(byte, guardByte);
}

// The camera states the width; the payload need not be there to refuse it.
void TestAravisPixels::refusesRowsLongerThanAnIntCounts()
{
    const std::vector<unsigned char> source = ramp(16);
    const CameraFrame frame{uint32_t(pfnc::Mono8), source.data(), source.size(), 1000000000, 1};
    std::vector<unsigned char> out(16, guardByte);
    int size = int(out.size());
    QCOMPARE(korvid2::convertFrame(frame, out.data(), size, KORVID2_FORMAT_RGB24), int(KORVID2_ERR_BUFFER));
    QCOMPARE(size, int(out.size()));
    for (unsigned char byte : out)
        QCOMPARE(byte, guardByte);
}

QTEST_APPLESS_MAIN(TestAravisPixels)
#include "test_aravis_pixels.moc"
