#pragma once

#include <QString>

#include <cstdint>

// UTF-8 to UTF-16 for the stored files' texts, validating as it goes. Qt's decoder needs a
// second pass to tell a malformed text from one holding U+FFFD, and is slower on text that
// mixes ASCII with two-byte letters (Romanian: ă â î ș ț), which is all the app stores.
namespace core::nrbf::Utf8 {

// Decodes `size` bytes. False, with `out` unspecified, when the bytes are not UTF-8
// (overlong forms, surrogates, code points past U+10FFFF, truncated sequences).
bool Decode(const unsigned char* data, qsizetype size, QString& out);

} // namespace core::nrbf::Utf8
