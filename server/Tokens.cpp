// Storage tokens: issued from the system's secure random source, kept only as a hash.
#include "server/Tokens.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace storage {

namespace {

// Random bytes become the text a client holds, and it is that text, not the bytes behind it, that
// is hashed to find the client's storage. Both steps rest on OpenSSL and throw std::runtime_error
// when it fails, so no token or hash is ever made from a half-filled buffer.
constexpr std::size_t kTokenBytes = 32;
constexpr char kUrlSafeAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string EncodeUrlSafe(const unsigned char* bytes, std::size_t size) {
  std::string out;
  // Four characters per three bytes, rounded up: 32 bytes give (128 + 2) / 3 = 43.
  out.reserve((size * 4 + 2) / 3);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kUrlSafeAlphabet[(v >> 18) & 63];
    out += kUrlSafeAlphabet[(v >> 12) & 63];
    out += kUrlSafeAlphabet[(v >> 6) & 63];
    out += kUrlSafeAlphabet[v & 63];
  }
  // The bytes left over fill the high bits, and the low bits of the last character stay zero. For
  // 32 bytes, ten groups leave two bytes, whose 16 bits take three characters.
  if (size - i == 1) {
    const unsigned v = bytes[i] << 16;
    out += kUrlSafeAlphabet[(v >> 18) & 63];
    out += kUrlSafeAlphabet[(v >> 12) & 63];
  } else if (size - i == 2) {
    const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kUrlSafeAlphabet[(v >> 18) & 63];
    out += kUrlSafeAlphabet[(v >> 12) & 63];
    out += kUrlSafeAlphabet[(v >> 6) & 63];
  }
  return out;
}

}  // namespace

std::string NewToken() {
  std::array<unsigned char, kTokenBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the secure random source failed");
  }
  return EncodeUrlSafe(bytes.data(), bytes.size());
}

std::string HashToken(std::string_view token) {
  // Fetched once: looking the algorithm up again cost as much as hashing a token with it.
  static const EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (!sha256 ||
      EVP_Digest(token.data(), token.size(), digest.data(), &length, sha256, nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // The length is passed because the digest is raw and may hold zero bytes.
  return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

}  // namespace storage
