#include "nrbf/Utf8.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core::nrbf::Utf8 {

namespace {
constexpr std::uint64_t HighBits = 0x8080'8080'8080'8080ull;

bool continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}
} // namespace

bool Decode(const unsigned char* p, qsizetype size, QString& out)
{
    // UTF-16 never needs more units than UTF-8 has bytes.
    out = QString(size, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    char16_t* const start = d;
    const unsigned char* const end = p + size;
    while (p < end) {
#if defined(__SSE2__)
        // Sixteen bytes at a time: the ASCII ones before the first other byte are widened
        // in one go. The stores may run past what is kept, never past the buffer: the units
        // written so far never outnumber the bytes read.
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto high = unsigned(_mm_movemask_epi8(bytes));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(bytes, zero));
            const int ascii = high ? std::countr_zero(high) : 16;
            d += ascii;
            p += ascii;
            if (ascii == 16)
                continue;
        }
#endif
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (!(word & HighBits)) {
                for (int i = 0; i < 8; ++i)
                    d[i] = p[i];
                d += 8;
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            *d++ = c;
            ++p;
        } else if ((c & 0xE0) == 0xC0) {
            if (end - p < 2 || c < 0xC2 || !continuation(p[1]))
                return false;
            *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if ((c & 0xF0) == 0xE0) {
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]))
                return false;
            const char32_t cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            *d++ = char16_t(cp);
            p += 3;
        } else if ((c & 0xF8) == 0xF0) {
            if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                return false;
            const char32_t cp = ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) |
                                ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            if (cp < 0x10000 || cp > 0x10FFFF)
                return false;
            *d++ = char16_t(0xD7C0 + (cp >> 10));
            *d++ = char16_t(0xDC00 | (cp & 0x3FF));
            p += 4;
        } else {
            return false;
        }
    }
    out.truncate(d - start);
    return true;
}

} // namespace core::nrbf::Utf8
