#include "ScreenPixels.h"

#ifdef __x86_64__
#include <tmmintrin.h>
#endif

namespace ScreenPixels {
namespace {

void fromRgbPlain(const std::uint8_t* in, std::uint32_t* out, std::ptrdiff_t count)
{
    for (std::ptrdiff_t i = 0; i < count; ++i)
        out[i] = rgb(in + 3 * i);
}

#ifdef __x86_64__
// Four pixels per shuffle: R G B bytes reordered to B G R, alpha set.
__attribute__((target("ssse3"))) void fromRgbShuffled(const std::uint8_t* in, std::uint32_t* out,
                                                      std::ptrdiff_t count)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    std::ptrdiff_t i = 0;
    // A load takes 16 bytes and uses 12, so it stops while 16 remain.
    for (; 3 * i + 16 <= 3 * count; i += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_shuffle_epi8(bytes, order), opaque));
    }
    fromRgbPlain(in + 3 * i, out + i, count - i);
}

bool hasShuffle() { return __builtin_cpu_supports("ssse3"); }
#endif

} // namespace

void fromRgb(const std::uint8_t* in, std::uint32_t* out, std::ptrdiff_t count)
{
#ifdef __x86_64__
    static const bool shuffle = hasShuffle();
    if (shuffle) {
        fromRgbShuffled(in, out, count);
        return;
    }
#endif
    fromRgbPlain(in, out, count);
}

} // namespace ScreenPixels
