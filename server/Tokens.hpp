// Storage tokens: issued from the system's secure random source, kept only as a hash.
#pragma once

#include <string>
#include <string_view>

namespace storage {

// A fresh token: 256 random bits written in URL-safe base64 without padding (43 characters).
std::string NewToken();

// The SHA-256 digest (32 raw bytes) under which a token's storage is kept. The database
// never sees the token itself, so a copy of it holds no usable credential.
std::string HashToken(std::string_view token);

}  // namespace storage
