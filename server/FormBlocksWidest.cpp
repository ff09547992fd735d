// The form decoder's blocks of sixty-four bytes, for processors with AVX-512 (BW and VBMI2)
// and POPCNT (compiled for them; called only where the processor has them). Each block's
// kept bytes are packed with one compress instead of eight shuffles.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "server/FormBlocks.hpp"

namespace storage {

namespace {

// Each byte's value as a hex digit (0 where it is none), and which bytes are digits.
__m512i HexValues(__m512i bytes, __mmask64& digits) {
  const __m512i decimal = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
  const __mmask64 is_decimal = _mm512_cmplt_epu8_mask(decimal, _mm512_set1_epi8(10));
  // Either case of a letter.
  const __m512i letter =
      _mm512_sub_epi8(_mm512_or_si512(bytes, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
  const __mmask64 is_letter = _mm512_cmplt_epu8_mask(letter, _mm512_set1_epi8(6));
  digits = is_decimal | is_letter;
  return _mm512_mask_add_epi8(_mm512_maskz_mov_epi8(is_decimal, decimal), is_letter, letter,
                              _mm512_set1_epi8(10));
}

}  // namespace

BlockProgress DecodeWidestBlocks(const unsigned char* at, const unsigned char* end, char* written) {
  constexpr int kBlock = 64;
  std::uint64_t malformed = 0;
  // The escape's digits that run on into the next block: its first one or two bytes.
  std::uint64_t carried = 0;
  while (end - at >= kBlock + 2) {
    const __m512i bytes = _mm512_loadu_si512(at);
    const __mmask64 is_escape = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('%'));
    const __mmask64 is_plus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('+'));
    // The two bytes after each byte, as the digits of an escape there would be.
    __mmask64 high_digits;
    __mmask64 low_digits;
    const __m512i high = HexValues(_mm512_loadu_si512(at + 1), high_digits);
    const __m512i low = HexValues(_mm512_loadu_si512(at + 2), low_digits);
    // Digits are below 16, so the shift moves no bit into the next byte.
    const __m512i escaped = _mm512_or_si512(_mm512_slli_epi16(high, 4), low);
    malformed |= is_escape & ~(high_digits & low_digits);
    __m512i value = _mm512_mask_blend_epi8(is_plus, bytes, _mm512_set1_epi8(' '));
    value = _mm512_mask_blend_epi8(is_escape, value, escaped);
    // An escape's own digits are not kept.
    const std::uint64_t escapes = is_escape;
    const std::uint64_t digits = (escapes << 1) | (escapes << 2) | carried;
    carried = (escapes >> 63) * 3 | ((escapes >> 62) & 1);
    const std::uint64_t kept = ~digits;
    // All sixty-four bytes are stored; those past the kept ones are overwritten by the next
    // block or cut off, and the output never runs ahead of the text.
    _mm512_storeu_si512(written, _mm512_maskz_compress_epi8(kept, value));
    written += __builtin_popcountll(kept);
    at += kBlock;
  }
  return {at + __builtin_popcountll(carried), written, malformed != 0};
}

}  // namespace storage

#endif
