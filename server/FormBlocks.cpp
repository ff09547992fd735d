// The bulk of a form field decoded sixteen bytes at a time.
#include "server/FormBlocks.hpp"

#include <bit>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace storage {

#if defined(__x86_64__)

namespace {

constexpr int kBlock = 16;

// For each set of kept bytes of an eight-byte half: where each kept byte comes from, in
// order (the shuffle that packs them to its front).
struct Packing {
  alignas(8) std::uint8_t from[256][8];
  constexpr Packing() : from() {
    for (int kept = 0; kept < 256; ++kept) {
      int next = 0;
      for (int byte = 0; byte < 8; ++byte) {
        if (kept & (1 << byte)) from[kept][next++] = static_cast<std::uint8_t>(byte);
      }
    }
  }
};
constexpr Packing kPacking;

// Each byte's value as a hex digit (0 where it is none), and which bytes are digits.
[[gnu::always_inline]] inline __attribute__((target("ssse3,popcnt"))) __m128i HexValues(
    __m128i bytes, __m128i& digits) {
  const __m128i none = _mm_set1_epi8(-1);
  const __m128i decimal = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const __m128i is_decimal =
      _mm_and_si128(_mm_cmpgt_epi8(decimal, none), _mm_cmpgt_epi8(_mm_set1_epi8(10), decimal));
  // Either case of a letter; bytes of 128 and beyond are negative and fall outside.
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i is_letter =
      _mm_and_si128(_mm_cmpgt_epi8(letter, none), _mm_cmpgt_epi8(_mm_set1_epi8(6), letter));
  digits = _mm_or_si128(is_decimal, is_letter);
  return _mm_or_si128(_mm_and_si128(is_decimal, decimal),
                      _mm_and_si128(is_letter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// `value`'s bytes of the eight from `first` that `kept` marks, packed to the front of
// `written`; returns the end of what it wrote (eight bytes are stored, the rest overwritten
// later or cut off).
__attribute__((target("ssse3,popcnt"))) char* Pack(__m128i value, unsigned kept, int first,
                                                   char* written) {
  const __m128i from =
      _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPacking.from[kept])),
                   _mm_set1_epi8(static_cast<char>(first)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(written), _mm_shuffle_epi8(value, from));
  return written + std::popcount(kept);
}

__attribute__((target("ssse3,popcnt"))) BlockProgress DecodeWithShuffles(const unsigned char* at,
                                                                         const unsigned char* end,
                                                                         char* written) {
  __m128i malformed = _mm_setzero_si128();
  // The escape's digits that run on into the next block: its first one or two bytes.
  unsigned carried = 0;
  while (end - at >= kBlock + 2) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i is_escape = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('%'));
    const __m128i is_plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
    // The two bytes after each byte, as the digits of an escape there would be.
    __m128i high_digits;
    __m128i low_digits;
    const __m128i high =
        HexValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), high_digits);
    const __m128i low =
        HexValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), low_digits);
    // Digits are below 16, so the shift moves no bit into the next byte.
    const __m128i escaped = _mm_or_si128(_mm_slli_epi16(high, 4), low);
    malformed = _mm_or_si128(malformed,
                             _mm_andnot_si128(_mm_and_si128(high_digits, low_digits), is_escape));
    __m128i value =
        _mm_or_si128(_mm_andnot_si128(is_plus, bytes), _mm_and_si128(is_plus, _mm_set1_epi8(' ')));
    value = _mm_or_si128(_mm_andnot_si128(is_escape, value), _mm_and_si128(is_escape, escaped));
    // An escape's own digits are not kept.
    const auto escapes = static_cast<unsigned>(_mm_movemask_epi8(is_escape));
    const unsigned digits = (escapes << 1) | (escapes << 2) | carried;
    carried = digits >> kBlock;
    const unsigned kept = ~digits & 0xFFFF;
    written = Pack(value, kept & 0xFF, 0, written);
    written = Pack(value, kept >> 8, 8, written);
    at += kBlock;
  }
  return {at + std::popcount(carried), written, _mm_movemask_epi8(malformed) != 0};
}

}  // namespace

BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char* end, char* written) {
  static const bool shuffles = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  if (!shuffles) return {at, written, false};
  return DecodeWithShuffles(at, end, written);
}

#else

BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char*, char* written) {
  return {at, written, false};
}

#endif

}  // namespace storage
