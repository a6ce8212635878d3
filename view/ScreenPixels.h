// Camera pixels as opaque 32-bit screen pixels (QImage::Format_RGB32: 0xffRRGGBB).
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ScreenPixels {

inline std::uint32_t grey(std::uint8_t g) { return 0xff000000u | g * 0x010101u; }

inline std::uint32_t rgb(const std::uint8_t* p)
{
    return 0xff000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

inline void fromGrey(const std::uint8_t* in, std::uint32_t* out, std::ptrdiff_t count)
{
    std::ptrdiff_t i = 0;
#ifdef __SSE2__
    // Sixteen pixels at a time: bytes g g g 0xff are a screen pixel in memory.
    const __m128i opaque = _mm_set1_epi8(char(0xff));
    for (; i + 16 <= count; i += 16) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i gg0 = _mm_unpacklo_epi8(g, g);
        const __m128i gg1 = _mm_unpackhi_epi8(g, g);
        const __m128i ga0 = _mm_unpacklo_epi8(g, opaque);
        const __m128i ga1 = _mm_unpackhi_epi8(g, opaque);
        auto* to = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(gg0, ga0));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(gg0, ga0));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(gg1, ga1));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(gg1, ga1));
    }
#endif
    for (; i < count; ++i)
        out[i] = grey(in[i]);
}

void fromRgb(const std::uint8_t* in, std::uint32_t* out, std::ptrdiff_t count);

} // namespace ScreenPixels
