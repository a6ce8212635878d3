#include "GreyRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace GreyRows {
namespace {

// 0.114, 0.587 and 0.299 in fixed point with 15 bits; they add up to 1.
constexpr int blueWeight = 3735;
constexpr int greenWeight = 19235;
constexpr int redWeight = 9798;
constexpr int shift = 15;
constexpr int half = 1 << (shift - 1);

uchar greyOf(const uchar* pixel)
{
    return uchar((pixel[0] * blueWeight + pixel[1] * greenWeight + pixel[2] * redWeight + half) >> shift);
}

#if defined(__SSE2__)
// Four pixels' weighted sums before rounding, one in each 32-bit lane.
__m128i weightedSums(__m128i pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights = _mm_setr_epi16(blueWeight, greenWeight, redWeight, 0, blueWeight, greenWeight,
                                           redWeight, 0);
    // Each pixel's blue and green, and its red, summed in two lanes side by side.
    const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), weights);
    const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), weights);
    const __m128 lowLanes = _mm_castsi128_ps(low);
    const __m128 highLanes = _mm_castsi128_ps(high);
    const __m128i first = _mm_castps_si128(_mm_shuffle_ps(lowLanes, highLanes, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i second = _mm_castps_si128(_mm_shuffle_ps(lowLanes, highLanes, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_add_epi32(first, second);
}
#endif

void convertRow(const uchar* colour, uchar* grey, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i rounding = _mm_set1_epi32(half);
    for (; x + 8 <= width; x += 8) {
        const __m128i firstFour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + 4 * x));
        const __m128i lastFour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + 4 * x + 16));
        const __m128i first = _mm_srli_epi32(_mm_add_epi32(weightedSums(firstFour), rounding), shift);
        const __m128i last = _mm_srli_epi32(_mm_add_epi32(weightedSums(lastFour), rounding), shift);
        const __m128i words = _mm_packs_epi32(first, last);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(grey + x), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < width; ++x)
        grey[x] = greyOf(colour + 4 * x);
}

} // namespace

void fromColour(const uchar* colour, qsizetype colourBytesPerLine, uchar* grey, qsizetype greyBytesPerLine,
                int width, int rows)
{
    for (int row = 0; row < rows; ++row)
        convertRow(colour + row * colourBytesPerLine, grey + row * greyBytesPerLine, width);
}

} // namespace GreyRows
