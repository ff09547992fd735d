// The block loop of the form decoder, for one width of block. Included only by the files
// compiled for that width's instructions (FormBlocksNarrow.cpp, FormBlocksWide.cpp); it uses
// nothing but the processor's intrinsics and the compiler's built-ins, so no function shared
// with the rest of the program is compiled here for instructions other processors may lack.
//
// `Ops` gives the block's type (`Bytes`), a mask of one bit per byte (`Mask`), the block's
// size (`kBlock`) and its byte-wise operations; `Ops::Pack` packs a half of eight bytes.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "server/FormBlocks.hpp"

namespace storage::blocks {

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
inline constexpr Packing kPacking;

// `value`'s bytes of the eight from `first` that `kept` marks, packed to the front of
// `written`; returns the end of what it wrote (eight bytes are stored, the rest overwritten
// later or cut off).
static inline char* Pack(__m128i value, unsigned kept, int first, char* written) {
  const __m128i from =
      _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPacking.from[kept])),
                   _mm_set1_epi8(static_cast<char>(first)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(written), _mm_shuffle_epi8(value, from));
  return written + __builtin_popcount(kept);
}

// Each byte's value as a hex digit (0 where it is none), and which bytes are digits.
template <class Ops>
static inline typename Ops::Bytes HexValues(typename Ops::Bytes bytes,
                                            typename Ops::Bytes& digits) {
  using Bytes = typename Ops::Bytes;
  const Bytes none = Ops::Set(-1);
  const Bytes decimal = Ops::Sub(bytes, Ops::Set('0'));
  const Bytes is_decimal =
      Ops::And(Ops::Greater(decimal, none), Ops::Greater(Ops::Set(10), decimal));
  // Either case of a letter; bytes of 128 and beyond are negative and fall outside.
  const Bytes letter = Ops::Sub(Ops::Or(bytes, Ops::Set(0x20)), Ops::Set('a'));
  const Bytes is_letter = Ops::And(Ops::Greater(letter, none), Ops::Greater(Ops::Set(6), letter));
  digits = Ops::Or(is_decimal, is_letter);
  return Ops::Or(Ops::And(is_decimal, decimal),
                 Ops::And(is_letter, Ops::Add(letter, Ops::Set(10))));
}

template <class Ops>
static inline BlockProgress DecodeBlocksOf(const unsigned char* at, const unsigned char* end,
                                           char* written) {
  using Bytes = typename Ops::Bytes;
  using Mask = typename Ops::Mask;
  constexpr int kBlock = Ops::kBlock;
  Bytes malformed = Ops::Set(0);
  // The escape's digits that run on into the next block: its first one or two bytes.
  Mask carried = 0;
  while (end - at >= kBlock + 2) {
    const Bytes bytes = Ops::Load(at);
    const Bytes is_escape = Ops::Equal(bytes, Ops::Set('%'));
    const Bytes is_plus = Ops::Equal(bytes, Ops::Set('+'));
    // The two bytes after each byte, as the digits of an escape there would be.
    Bytes high_digits;
    Bytes low_digits;
    const Bytes high = HexValues<Ops>(Ops::Load(at + 1), high_digits);
    const Bytes low = HexValues<Ops>(Ops::Load(at + 2), low_digits);
    // Digits are below 16, so the shift moves no bit into the next byte.
    const Bytes escaped = Ops::Or(Ops::ShiftLeft4(high), low);
    malformed = Ops::Or(malformed, Ops::AndNot(Ops::And(high_digits, low_digits), is_escape));
    Bytes value = Ops::Or(Ops::AndNot(is_plus, bytes), Ops::And(is_plus, Ops::Set(' ')));
    value = Ops::Or(Ops::AndNot(is_escape, value), Ops::And(is_escape, escaped));
    // An escape's own digits are not kept.
    const Mask escapes = Ops::Marks(is_escape);
    const Mask digits = (escapes << 1) | (escapes << 2) | carried;
    carried = digits >> kBlock;
    written = Ops::PackAll(value, ~digits & ((Mask{1} << kBlock) - 1), written);
    at += kBlock;
  }
  return {at + __builtin_popcountll(carried), written, Ops::Marks(malformed) != 0};
}

}  // namespace storage::blocks
