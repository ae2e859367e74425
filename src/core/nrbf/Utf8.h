#pragma once

#include <QString>
#include <cstdint>

// UTF-8 to UTF-16 and back for the stored files' texts. Qt's decoder needs a second pass to
// tell a malformed text from one holding U+FFFD, and both of Qt's directions are slow on text
// that mixes ASCII with two-byte letters (Romanian: ă â î ș ț), which is all the app stores.
//
// Runs of ASCII and two-byte letters go through vector code, everything else through one
// scalar validator, so what is accepted does not depend on the path. The widest path the
// processor has is picked once, at start-up.
namespace core::nrbf::Utf8 {

enum class Path : std::uint8_t {
    Scalar, // one character at a time
    Sse2,   // sixteen bytes at a time (every x86-64 processor)
    Avx2,   // thirty-two bytes at a time, where the processor has AVX2
};

// The fastest path this processor runs.
Path BestPath();
// Whether this processor can run `path`.
bool Supports(Path path);

// Decodes `size` bytes into `out`, which has room for `size` units (UTF-16 never needs more
// units than UTF-8 has bytes; the vector paths may write scratch anywhere in that room).
// Returns the number of units, or -1 when the bytes are not UTF-8 (overlong forms,
// surrogates, code points past U+10FFFF, stray or missing continuation bytes).
qsizetype Decode(const unsigned char* data, qsizetype size, char16_t* out);
qsizetype Decode(const unsigned char* data, qsizetype size, char16_t* out, Path path);

// What DecodePadded may read past the text and write past the room.
inline constexpr qsizetype ReadSlack = 32;
inline constexpr qsizetype WriteSlack = 32;

// Decode for texts inside a larger buffer: reads up to ReadSlack bytes past the text (they
// do not change the result) and may write scratch up to WriteSlack units past the room, so
// the last bytes of a text need no copy.
qsizetype DecodePadded(const unsigned char* data, qsizetype size, char16_t* out);
qsizetype DecodePadded(const unsigned char* data, qsizetype size, char16_t* out, Path path);

// The same into a string of its own; false, with `out` unspecified, when not UTF-8.
bool Decode(const unsigned char* data, qsizetype size, QString& out);

// The most bytes Encode can write for `units` UTF-16 units.
constexpr qsizetype MaxEncodedSize(qsizetype units)
{
    return 3 * units;
}

// Encodes `size` units into `out`, which has room for MaxEncodedSize(size) bytes; returns
// the number of bytes. A surrogate without its partner becomes U+FFFD, as in Qt and .NET.
qsizetype Encode(const char16_t* data, qsizetype size, char* out);
qsizetype Encode(const char16_t* data, qsizetype size, char* out, Path path);

// What EncodePadded may write past the bytes it returns.
inline constexpr qsizetype EncodeSlack = 32;

// Encode for texts written into a larger buffer: `out` has room for MaxEncodedSize(size)
// and EncodeSlack bytes more, which may be written as scratch, so the last units of a text
// need no slower way of their own. Reads nothing past the text.
qsizetype EncodePadded(const char16_t* data, qsizetype size, char* out);
qsizetype EncodePadded(const char16_t* data, qsizetype size, char* out, Path path);

} // namespace core::nrbf::Utf8
