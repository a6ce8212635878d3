#include "ClippingHighlight.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

void paintRow(std::uint32_t* row, int width)
{
    int x = 0;
#ifdef __SSE2__
    // Four pixels at a time, without branches: the alpha byte is set to a
    // middle value so that only the colour bytes can be at either end.
    const __m128i colourBytes = _mm_set1_epi32(0x00ffffff);
    const __m128i middleAlpha = _mm_set1_epi32(int(0x80000000u));
    const __m128i full = _mm_set1_epi8(char(0xff));
    const __m128i zero = _mm_setzero_si128();
    const __m128i red = _mm_set1_epi32(int(ClippingHighlight::over));
    const __m128i blue = _mm_set1_epi32(int(ClippingHighlight::under));
    for (; x + 4 <= width; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i pixels = _mm_loadu_si128(at);
        const __m128i colour = _mm_or_si128(_mm_and_si128(pixels, colourBytes), middleAlpha);
        // Lanes with a byte at full scale (or at 0) are not all zero in the byte masks.
        const __m128i over = _mm_xor_si128(_mm_cmpeq_epi32(_mm_cmpeq_epi8(colour, full), zero), full);
        const __m128i under = _mm_andnot_si128(over, _mm_xor_si128(_mm_cmpeq_epi32(_mm_cmpeq_epi8(colour, zero), zero), full));
        const __m128i kept = _mm_andnot_si128(_mm_or_si128(over, under), pixels);
        _mm_storeu_si128(at, _mm_or_si128(kept, _mm_or_si128(_mm_and_si128(over, red), _mm_and_si128(under, blue))));
    }
#endif
    for (; x < width; ++x)
        row[x] = ClippingHighlight::marked(row[x]);
}

} // namespace

void ClippingHighlight::paint(QImage& screen)
{
    if (screen.format() != QImage::Format_RGB32)
        return;
    for (int y = 0; y < screen.height(); ++y)
        paintRow(reinterpret_cast<std::uint32_t*>(screen.scanLine(y)), screen.width());
}
