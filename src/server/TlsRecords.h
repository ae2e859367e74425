#pragma once

#include <openssl/ssl.h>

#include <string>
#include <string_view>

namespace server {

// Encrypts plaintext into the TLS records of a connection and appends them to `sealed`, for the
// caller to send on the bare socket: many records then go out in one write instead of one
// write (and one trip through the TLS stream's 17 KB staging buffer) each. Only between the
// stream's own operations, with none of them under way and none of its output pending.
// False when OpenSSL refuses the write; the connection is then unusable.
bool SealRecords(SSL* ssl, std::string_view plain, std::string& sealed);

} // namespace server
