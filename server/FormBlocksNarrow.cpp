// The form decoder's blocks of sixteen bytes, for processors with SSSE3 and POPCNT (compiled
// for them; called only where the processor has them).
#if defined(__x86_64__)

#include "server/FormBlockLoop.hpp"

namespace storage {

namespace {

struct Narrow {
  using Bytes = __m128i;
  using Mask = std::uint32_t;
  static constexpr int kBlock = 16;
  static Bytes Set(char c) { return _mm_set1_epi8(c); }
  static Bytes Load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  static Bytes Add(Bytes a, Bytes b) { return _mm_add_epi8(a, b); }
  static Bytes Sub(Bytes a, Bytes b) { return _mm_sub_epi8(a, b); }
  static Bytes And(Bytes a, Bytes b) { return _mm_and_si128(a, b); }
  // The bits of `b` where `a` has none.
  static Bytes AndNot(Bytes a, Bytes b) { return _mm_andnot_si128(a, b); }
  static Bytes Or(Bytes a, Bytes b) { return _mm_or_si128(a, b); }
  static Bytes Equal(Bytes a, Bytes b) { return _mm_cmpeq_epi8(a, b); }
  static Bytes Greater(Bytes a, Bytes b) { return _mm_cmpgt_epi8(a, b); }
  static Bytes ShiftLeft4(Bytes a) { return _mm_slli_epi16(a, 4); }
  static Mask Marks(Bytes a) { return static_cast<std::uint16_t>(_mm_movemask_epi8(a)); }
  static char* PackAll(Bytes value, Mask kept, char* written) {
    written = blocks::Pack(value, kept & 0xFF, 0, written);
    return blocks::Pack(value, kept >> 8, 8, written);
  }
};

}  // namespace

BlockProgress DecodeNarrowBlocks(const unsigned char* at, const unsigned char* end, char* written) {
  return blocks::DecodeBlocksOf<Narrow>(at, end, written);
}

}  // namespace storage

#endif
