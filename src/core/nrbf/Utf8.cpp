#include "nrbf/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__SSE2__)
#define TOVI_UTF8_X86 1
#include <immintrin.h>
#endif

namespace core::nrbf::Utf8 {

namespace {

// --- scalar ----------------------------------------------------------------------------
// The one place that decides what is UTF-8. The vector paths only take blocks they can
// prove are ASCII and well-formed two-byte letters, and hand everything else to this.

bool continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Decodes the character at `p`, advancing both pointers; false when it is not UTF-8.
inline bool decodeOne(const unsigned char*& p, const unsigned char* end, char16_t*& d)
{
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
        const char32_t cp =
            ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        if (cp < 0x10000 || cp > 0x10FFFF)
            return false;
        *d++ = char16_t(0xD7C0 + (cp >> 10));
        *d++ = char16_t(0xDC00 | (cp & 0x3FF));
        p += 4;
    } else {
        return false;
    }
    return true;
}

// Decodes whole characters until `stop` is reached or passed.
inline bool decodeUntil(const unsigned char*& p, const unsigned char* stop,
                        const unsigned char* end, char16_t*& d)
{
    while (p < stop) {
        if (!decodeOne(p, end, d))
            return false;
    }
    return true;
}

qsizetype decodeScalar(const unsigned char* p, qsizetype size, char16_t* d)
{
    char16_t* const start = d;
    const unsigned char* const end = p + size;
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080'8080'8080'8080ull)) {
                for (int i = 0; i < 8; ++i)
                    d[i] = p[i];
                d += 8;
                p += 8;
                continue;
            }
        }
        if (!decodeOne(p, end, d))
            return -1;
    }
    return d - start;
}

// Encodes the character starting at data[i], advancing `i` and `o`.
inline void encodeOne(const char16_t* data, qsizetype size, qsizetype& i, char*& o)
{
    const char16_t c = data[i++];
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xC0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        if (c < 0xDC00 && i < size && data[i] >= 0xDC00 && data[i] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (data[i++] - 0xDC00);
            *o++ = char(0xF0 | (cp >> 18));
            *o++ = char(0x80 | ((cp >> 12) & 0x3F));
            *o++ = char(0x80 | ((cp >> 6) & 0x3F));
            *o++ = char(0x80 | (cp & 0x3F));
        } else {
            *o++ = char(0xEF); // U+FFFD
            *o++ = char(0xBF);
            *o++ = char(0xBD);
        }
    } else {
        *o++ = char(0xE0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
}

qsizetype encodeScalar(const char16_t* data, qsizetype size, char* out)
{
    char* o = out;
    for (qsizetype i = 0; i < size;)
        encodeOne(data, size, i, o);
    return o - out;
}

#ifdef TOVI_UTF8_X86

// --- shuffle tables ------------------------------------------------------------------
// Indexed by one bit per UTF-16 lane of an eight-lane group.

// Decoding: moves the kept lanes (bit set) to the front.
constexpr auto CompactLanes = [] {
    std::array<std::array<std::uint8_t, 16>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned out = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if (mask & (1u << lane)) {
                table[mask][2 * out] = std::uint8_t(2 * lane);
                table[mask][2 * out + 1] = std::uint8_t(2 * lane + 1);
                ++out;
            }
        }
        for (; out < 8; ++out)
            table[mask][2 * out] = table[mask][2 * out + 1] = 0x80;
    }
    return table;
}();

// Encoding: every lane holds its UTF-8 bytes in memory order; the second byte is kept only
// for lanes whose bit is set (the two-byte letters).
constexpr auto ExpandLanes = [] {
    std::array<std::array<std::uint8_t, 16>, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned out = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            table[mask][out++] = std::uint8_t(2 * lane);
            if (mask & (1u << lane))
                table[mask][out++] = std::uint8_t(2 * lane + 1);
        }
        for (; out < 16; ++out)
            table[mask][out] = 0x80;
    }
    return table;
}();

// --- SSE2 ------------------------------------------------------------------------------

// Lanes below `n` all ones, for the shift-and-blend that drops one lane without a shuffle.
constexpr auto LowLanes = [] {
    std::array<std::array<std::uint16_t, 8>, 8> table{};
    for (unsigned n = 0; n < 8; ++n) {
        for (unsigned lane = 0; lane < n; ++lane)
            table[n][lane] = 0xFFFF;
    }
    return table;
}();

struct ByteClasses {
    unsigned high;     // bytes 0x80 and above
    unsigned cont;     // continuation bytes
    unsigned leadNext; // bytes followed by a continuation byte
    unsigned outside;  // bytes this path leaves to the scalar code: 0xC0, 0xC1, 0xE0 and above
};

inline ByteClasses classify(__m128i b, __m128i next)
{
    const __m128i top2 = _mm_set1_epi8(char(0xC0));
    const __m128i contBits = _mm_set1_epi8(char(0x80));
    const __m128i e0 = _mm_set1_epi8(char(0xE0));
    ByteClasses classes;
    classes.high = unsigned(_mm_movemask_epi8(b));
    classes.cont = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(b, top2), contBits)));
    classes.leadNext =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(next, top2), contBits)));
    const __m128i large = _mm_cmpeq_epi8(_mm_max_epu8(b, e0), b);
    const __m128i overlong = _mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(char(0xFE))), top2);
    classes.outside = unsigned(_mm_movemask_epi8(_mm_or_si128(large, overlong)));
    return classes;
}

// The UTF-16 lane of every byte: the byte itself, or for a lead byte its two-byte letter.
// Continuation lanes hold garbage and are dropped afterwards.
inline __m128i laneValues(__m128i bytes, __m128i nextBytes, __m128i leadLanes)
{
    const __m128i letter =
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(bytes, _mm_set1_epi16(0x1F)), 6),
                     _mm_and_si128(nextBytes, _mm_set1_epi16(0x3F)));
    return _mm_or_si128(_mm_and_si128(leadLanes, letter), _mm_andnot_si128(leadLanes, bytes));
}

// Bits of the lanes that hold text when `count` bytes of text start at the block: all of
// them when the text runs past the block's end.
inline unsigned textLanes(qsizetype count, int lanes)
{
    return count >= lanes ? ~0u : (1u << count) - 1;
}

// Decodes one block of sixteen bytes at a character boundary when its text holds only ASCII
// and whole two-byte letters. `count` is the number of text bytes from `p`, at most 17 (a
// letter may end on byte 16); the block reads seventeen bytes and writes sixteen units
// whatever `count` is. False, with nothing consumed, for any other block.
inline bool decodeBlockSse2(const unsigned char*& p, qsizetype count, char16_t*& d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned text = textLanes(count, 16);
    const unsigned high = unsigned(_mm_movemask_epi8(b)) & text;
    const qsizetype consumed = count < 16 ? count : 16;
    if (high == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(b, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(b, zero));
        p += consumed;
        d += consumed;
        return true;
    }
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const ByteClasses c = classify(b, n);
    const unsigned cont = c.cont & text;
    const unsigned lead = high & ~cont;
    const unsigned leadNext = c.leadNext & textLanes(count - 1, 16);
    if ((c.outside & text) || lead != leadNext || (cont & 1))
        return false;

    const __m128i leadBytes = _mm_andnot_si128(
        _mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(char(0xC0))), _mm_set1_epi8(char(0x80))),
        _mm_cmplt_epi8(b, zero));
    __m128i lo = laneValues(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(n, zero),
                            _mm_unpacklo_epi8(leadBytes, leadBytes));
    __m128i hi = laneValues(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(n, zero),
                            _mm_unpackhi_epi8(leadBytes, leadBytes));
    // Drop the continuation lanes from the top down, so the lower ones stay where they are.
    for (unsigned drop = cont; drop;) {
        const int lane = 31 - std::countl_zero(drop);
        drop &= ~(1u << lane);
        if (lane >= 8) {
            const __m128i keep =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(LowLanes[lane - 8].data()));
            hi = _mm_or_si128(_mm_and_si128(keep, hi),
                              _mm_andnot_si128(keep, _mm_srli_si128(hi, 2)));
        } else {
            const __m128i keep =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(LowLanes[lane].data()));
            const __m128i shifted = _mm_or_si128(_mm_srli_si128(lo, 2), _mm_slli_si128(hi, 14));
            lo = _mm_or_si128(_mm_and_si128(keep, lo), _mm_andnot_si128(keep, shifted));
            hi = _mm_srli_si128(hi, 2);
        }
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), hi);
    d += std::popcount(text & 0xFFFF) - std::popcount(cont);
    p += consumed + (lead >> 15);
    return true;
}

qsizetype decodeSse2(const unsigned char* p, qsizetype size, char16_t* d)
{
    char16_t* const start = d;
    const unsigned char* const end = p + size;
    while (p < end) {
        const qsizetype count = std::min<qsizetype>(end - p, 17);
        if (!decodeBlockSse2(p, count, d) && !decodeUntil(p, std::min(p + 16, end), end, d))
            return -1;
    }
    return d - start;
}

qsizetype encodeSse2(const char16_t* data, qsizetype size, char* out)
{
    char* o = out;
    qsizetype i = 0;
    while (size - i >= 8) {
        // The ASCII units before the first other one go out in one store; the store may run
        // past them, never past the room: bytes written never outnumber three per unit.
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))),
                                              _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(units, units));
        const unsigned other = ~unsigned(_mm_movemask_epi8(ascii)) & 0xFFFF;
        const int run = other ? std::countr_zero(other) / 2 : 8;
        o += run;
        i += run;
        if (run < 8)
            encodeOne(data, size, i, o);
    }
    while (i < size)
        encodeOne(data, size, i, o);
    return o - out;
}

// --- AVX2 ------------------------------------------------------------------------------

#define TOVI_AVX2 __attribute__((target("avx2")))

// One block of thirty-two bytes of ASCII and two-byte letters, to UTF-16. The block always
// advances by thirty-two bytes, whatever it holds, so the next block's load never waits on
// this one: a letter that starts on its last byte is decoded here from the byte after it,
// which opens the next block as a continuation byte (`carry` says so) and is dropped there.
// `count` is the number of text bytes from `p`; a block reads thirty-three bytes and writes
// thirty-two units whatever `count` is, and keeps only the units of its text. False, with
// nothing written that counts, for a block that holds anything else or whose text ends
// inside a letter.
// `Whole`: the block and the byte after it are all text, as `count` then says.
template <bool Whole>
TOVI_AVX2 inline bool decodeBlockAvx2(const unsigned char* p, qsizetype count, char16_t*& d,
                                      unsigned& carry)
{
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    // The lanes of text, and those whose next byte is text, worked out without a branch: a
    // text's last block is a different length each time.
    const unsigned text = Whole ? ~0u : ((1u << (count & 31)) - 1) | (0u - unsigned(count >= 32));
    const unsigned textNext = Whole ? ~0u : (text >> 1) | (0u - unsigned(count > 32));
    const unsigned high = unsigned(_mm256_movemask_epi8(b)) & text;
    // A text's last block is ASCII alone as often as not, so it takes the one way for
    // everything; inside a text, where that is rare, ASCII alone has a shorter way.
    if (Whole && high == 0) {
        if (carry)
            return false; // the letter before this block is cut short
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                            _mm256_cvtepu8_epi16(_mm256_castsi256_si128(b)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b, 1)));
        d += count < 32 ? count : 32;
        return true;
    }
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    // Signed, continuation bytes (0x80-0xBF) are the ones below -64; moved down by 0x42, the
    // leads of two-byte letters (0xC2-0xDF, never an overlong 0xC0 or 0xC1) are exactly the
    // bytes that land below -98.
    const __m256i belowCont = _mm256_set1_epi8(-64);
    const unsigned cont = unsigned(_mm256_movemask_epi8(_mm256_cmpgt_epi8(belowCont, b))) & text;
    const unsigned contNext =
        unsigned(_mm256_movemask_epi8(_mm256_cmpgt_epi8(belowCont, n))) & textNext;
    const __m256i leadBytes =
        _mm256_cmpgt_epi8(_mm256_set1_epi8(-98), _mm256_sub_epi8(b, _mm256_set1_epi8(0x42)));
    const unsigned lead = unsigned(_mm256_movemask_epi8(leadBytes)) & text;
    // Every lead followed by a continuation byte and every continuation byte led, but the
    // first, which is led from the block before exactly when that one carries.
    if ((lead ^ contNext) | (high ^ (lead | cont)) | ((cont & 1) ^ carry))
        return false;
    carry = lead >> 31;

    // Each byte's unit: a lead's letter is (lead & 0x1F) << 6 | (next & 0x3F), which is
    // lead * 64 + (next & 0x3F) without the lead's top bits; an ASCII byte is itself. Byte
    // pairs (byte, next) times (64, 1) for a lead or (1, 0) for anything else give both.
    const __m256i next = _mm256_and_si256(n, _mm256_and_si256(leadBytes, _mm256_set1_epi8(0x3F)));
    const __m256i scale =
        _mm256_add_epi8(_mm256_and_si256(leadBytes, _mm256_set1_epi8(63)), _mm256_set1_epi8(1));
    const __m256i ones = _mm256_set1_epi8(1);
    const __m256i letterBits = _mm256_set1_epi16(0x7FF);
    // Lanes 0-7 and 16-23, then 8-15 and 24-31: the unpacks work within each half.
    const __m256i lowLanes = _mm256_and_si256(
        _mm256_maddubs_epi16(_mm256_unpacklo_epi8(b, next), _mm256_unpacklo_epi8(scale, ones)),
        letterBits);
    const __m256i highLanes = _mm256_and_si256(
        _mm256_maddubs_epi16(_mm256_unpackhi_epi8(b, next), _mm256_unpackhi_epi8(scale, ones)),
        letterBits);

    // Continuation lanes dropped, eight lanes at a time, four groups stored one after another.
    const unsigned keep = ~cont & text;
    const auto row = [](unsigned mask) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(CompactLanes[mask].data()));
    };
    const __m256i lowShuffle = _mm256_inserti128_si256(_mm256_castsi128_si256(row(keep & 0xFF)),
                                                       row((keep >> 16) & 0xFF), 1);
    const __m256i highShuffle = _mm256_inserti128_si256(
        _mm256_castsi128_si256(row((keep >> 8) & 0xFF)), row(keep >> 24), 1);
    const __m256i lowUnits = _mm256_shuffle_epi8(lowLanes, lowShuffle);
    const __m256i highUnits = _mm256_shuffle_epi8(highLanes, highShuffle);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(lowUnits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + std::popcount(keep & 0xFF)),
                     _mm256_castsi256_si128(highUnits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + std::popcount(keep & 0xFFFF)),
                     _mm256_extracti128_si256(lowUnits, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + std::popcount(keep & 0xFF'FFFF)),
                     _mm256_extracti128_si256(highUnits, 1));
    d += std::popcount(keep);
    return true;
}

TOVI_AVX2 qsizetype decodeAvx2(const unsigned char* p, qsizetype size, char16_t* d)
{
    char16_t* const start = d;
    const unsigned char* const end = p + size;
    unsigned carry = 0;
    while (p < end) {
        // Whole blocks while a letter on a block's last byte ends inside the text; then the
        // last block, shorter.
        const qsizetype count = std::min<qsizetype>(end - p, 33);
        if (count == 33 ? decodeBlockAvx2<true>(p, count, d, carry)
                        : decodeBlockAvx2<false>(p, count, d, carry)) {
            p += 32;
            continue;
        }
        // Anything else, from the first character not yet decoded, a character at a time.
        p += carry;
        carry = 0;
        if (!decodeUntil(p, std::min(p + 16, end), end, d))
            return -1;
    }
    return d - start;
}

// Eight units whose code points are all below U+0800, to one or two bytes each.
TOVI_AVX2 inline void encodeGroupAvx2(__m128i units, char*& o)
{
    const __m128i twoByte = _mm_cmpgt_epi16(units, _mm_set1_epi16(0x7F));
    const __m128i letter = _mm_or_si128(
        _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0)),
        _mm_slli_epi16(
            _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)), 8));
    const __m128i lanes = _mm_blendv_epi8(units, letter, twoByte);
    const unsigned mask =
        unsigned(_mm_movemask_epi8(_mm_packs_epi16(twoByte, _mm_setzero_si128()))) & 0xFF;
    const __m128i shuffle =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(ExpandLanes[mask].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi8(lanes, shuffle));
    o += 8 + std::popcount(mask);
}

// Sixteen units whose code points are all below U+0800, as two groups of eight: worked out
// side by side in one register, then stored one group after the other.
TOVI_AVX2 inline void encodeGroupsAvx2(__m256i units, char*& o)
{
    const __m256i twoByte = _mm256_cmpgt_epi16(units, _mm256_set1_epi16(0x7F));
    const __m256i letter = _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(units, 6), _mm256_set1_epi16(0xC0)),
        _mm256_slli_epi16(_mm256_or_si256(_mm256_and_si256(units, _mm256_set1_epi16(0x3F)),
                                          _mm256_set1_epi16(0x80)),
                          8));
    const __m256i lanes = _mm256_blendv_epi8(units, letter, twoByte);
    // Per half: the eight flags in its low bytes, so bits 0-7 and 16-23 of the mask.
    const auto mask =
        unsigned(_mm256_movemask_epi8(_mm256_packs_epi16(twoByte, _mm256_setzero_si256())));
    const unsigned low = mask & 0xFF;
    const unsigned high = (mask >> 16) & 0xFF;
    const __m256i shuffle = _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(ExpandLanes[low].data()))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(ExpandLanes[high].data())), 1);
    const __m256i bytes = _mm256_shuffle_epi8(lanes, shuffle);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(bytes));
    o += 8 + std::popcount(low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_extracti128_si256(bytes, 1));
    o += 8 + std::popcount(high);
}

TOVI_AVX2 qsizetype encodeAvx2(const char16_t* data, qsizetype size, char* out)
{
    // Stores run up to sixteen bytes past what is kept; with eight or more units left the
    // room (three bytes a unit) always covers that.
    char* o = out;
    qsizetype i = 0;
    while (size - i >= 16) {
        const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        if (_mm256_testz_si256(units, _mm256_set1_epi16(short(0xFF80)))) {
            const __m128i bytes =
                _mm_packus_epi16(_mm256_castsi256_si128(units), _mm256_extracti128_si256(units, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), bytes);
            o += 16;
            i += 16;
        } else if (_mm256_testz_si256(units, _mm256_set1_epi16(short(0xF800)))) {
            encodeGroupsAvx2(units, o);
            i += 16;
        } else {
            for (const qsizetype stop = i + 16; i < stop;)
                encodeOne(data, size, i, o);
        }
    }
    while (size - i >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_testz_si128(units, _mm_set1_epi16(short(0xF800)))) {
            encodeGroupAvx2(units, o);
            i += 8;
        } else {
            for (const qsizetype stop = i + 8; i < stop;)
                encodeOne(data, size, i, o);
        }
    }
    while (i < size)
        encodeOne(data, size, i, o);
    return o - out;
}

// Encode for a text whose bytes go into a larger buffer: the last units are loaded apart,
// never past the text, and go through the vector code with the rest, their block padded
// with zeros that become one byte each and are then taken back; the stores may write up
// to EncodeSlack bytes past what is kept.
TOVI_AVX2 qsizetype encodePaddedAvx2(const char16_t* data, qsizetype size, char* out)
{
    char* o = out;
    qsizetype i = 0;
    while (i < size) {
        const qsizetype left = size - i;
        __m256i units;
        qsizetype kept = 16;
        if (left >= 16) {
            units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        } else {
            // Whole pairs of units, then the last unit on its own, which is the second of a
            // pair already loaded or the one unit past the pairs.
            kept = left;
            const __m256i pairs = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(left / 2)),
                                                     _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256i lastLane = _mm256_cmpeq_epi16(
                _mm256_set1_epi16(short(left - 1)),
                _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
            units = _mm256_or_si256(
                _mm256_maskload_epi32(reinterpret_cast<const int*>(data + i), pairs),
                _mm256_and_si256(_mm256_set1_epi16(short(data[size - 1])), lastLane));
        }
        // ASCII goes the way of two-byte letters too: in a language with letters of both
        // kinds a block of ASCII alone comes at random, and the branch for it would cost more
        // than it saves.
        if (_mm256_testz_si256(units, _mm256_set1_epi16(short(0xF800)))) {
            encodeGroupsAvx2(units, o);
            o -= 16 - kept; // the padding's bytes, one a unit, come last
            i += kept;
        } else {
            for (const qsizetype stop = i + kept; i < stop;)
                encodeOne(data, size, i, o);
        }
    }
    return o - out;
}

#endif // TOVI_UTF8_X86

Path detectBestPath()
{
#ifdef TOVI_UTF8_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return Path::Avx2;
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}

const Path bestPath = detectBestPath();

using Decoder = qsizetype (*)(const unsigned char*, qsizetype, char16_t*);

Decoder decoderFor(Path path)
{
    switch (path) {
#ifdef TOVI_UTF8_X86
    case Path::Avx2:
        return decodeAvx2;
    case Path::Sse2:
        return decodeSse2;
#endif
    default:
        return decodeScalar;
    }
}

const Decoder bestDecoder = decoderFor(bestPath);

using Encoder = qsizetype (*)(const char16_t*, qsizetype, char*);

Encoder paddedEncoderFor(Path path)
{
    switch (path) {
#ifdef TOVI_UTF8_X86
    case Path::Avx2:
        return encodePaddedAvx2;
    case Path::Sse2:
        return encodeSse2;
#endif
    default:
        return encodeScalar;
    }
}

const Encoder bestPaddedEncoder = paddedEncoderFor(bestPath);

// The path that runs when `requested` is asked for: never one the processor lacks.
Path runnable(Path requested)
{
    return Supports(requested) ? requested : bestPath;
}

} // namespace

Path BestPath()
{
    return bestPath;
}

bool Supports(Path path)
{
    return std::uint8_t(path) <= std::uint8_t(bestPath);
}

qsizetype DecodePadded(const unsigned char* data, qsizetype size, char16_t* out, Path path)
{
    return decoderFor(runnable(path))(data, size, out);
}

qsizetype DecodePadded(const unsigned char* data, qsizetype size, char16_t* out)
{
    // Chosen once, at start-up: a list of short texts asks for this as often as it has texts.
    // Asked before that (by another file's start-up code), it works the choice out there.
    const Decoder best = bestDecoder ? bestDecoder : decoderFor(bestPath);
    return best(data, size, out);
}
qsizetype Decode(const unsigned char* data, qsizetype size, char16_t* out, Path path)
{
    if (runnable(path) == Path::Scalar)
        return decodeScalar(data, size, out);
    // In place up to a character boundary that leaves the slack inside the text and the
    // room; the rest through a padded copy. Cutting before a byte that is not a
    // continuation byte leaves malformed text malformed and well-formed text whole.
    qsizetype head = std::max<qsizetype>(size - ReadSlack, 0);
    for (int back = 0; back < 3 && head > 0 && continuation(data[head]); ++back)
        --head;
    const qsizetype headUnits = head > 0 ? DecodePadded(data, head, out, path) : 0;
    if (headUnits < 0)
        return -1;
    const qsizetype rest = size - head;
    unsigned char padded[ReadSlack + 3 + ReadSlack] = {};
    char16_t units[ReadSlack + 3 + WriteSlack];
    std::memcpy(padded, data + head, std::size_t(rest));
    const qsizetype restUnits = DecodePadded(padded, rest, units, path);
    if (restUnits < 0)
        return -1;
    std::memcpy(out + headUnits, units, std::size_t(restUnits) * sizeof(char16_t));
    return headUnits + restUnits;
}

qsizetype Decode(const unsigned char* data, qsizetype size, char16_t* out)
{
    return Decode(data, size, out, bestPath);
}

bool Decode(const unsigned char* data, qsizetype size, QString& out)
{
    out = QString(size, Qt::Uninitialized);
    const qsizetype units = Decode(data, size, reinterpret_cast<char16_t*>(out.data()));
    if (units < 0)
        return false;
    out.truncate(units);
    return true;
}

qsizetype Encode(const char16_t* data, qsizetype size, char* out, Path path)
{
    switch (runnable(path)) {
#ifdef TOVI_UTF8_X86
    case Path::Avx2:
        return encodeAvx2(data, size, out);
    case Path::Sse2:
        return encodeSse2(data, size, out);
#endif
    default:
        return encodeScalar(data, size, out);
    }
}

qsizetype Encode(const char16_t* data, qsizetype size, char* out)
{
    return Encode(data, size, out, bestPath);
}

qsizetype EncodePadded(const char16_t* data, qsizetype size, char* out, Path path)
{
#ifdef TOVI_UTF8_X86
    if (runnable(path) == Path::Avx2)
        return encodePaddedAvx2(data, size, out);
#endif
    return Encode(data, size, out, path);
}

qsizetype EncodePadded(const char16_t* data, qsizetype size, char* out)
{
    // Chosen once, as for the decode.
    const Encoder best = bestPaddedEncoder ? bestPaddedEncoder : paddedEncoderFor(bestPath);
    return best(data, size, out);
}

} // namespace core::nrbf::Utf8
