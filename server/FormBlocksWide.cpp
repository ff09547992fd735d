// The form decoder's blocks of thirty-two bytes, for processors with AVX2 and POPCNT
// (compiled for them; called only where the processor has them).
#if defined(__x86_64__)

#include "server/FormBlockLoop.hpp"

namespace storage {

namespace {

struct Wide {
  using Bytes = __m256i;
  using Mask = std::uint64_t;
  static constexpr int kBlock = 32;
  static Bytes Set(char c) { return _mm256_set1_epi8(c); }
  static Bytes Load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  static Bytes Add(Bytes a, Bytes b) { return _mm256_add_epi8(a, b); }
  static Bytes Sub(Bytes a, Bytes b) { return _mm256_sub_epi8(a, b); }
  static Bytes And(Bytes a, Bytes b) { return _mm256_and_si256(a, b); }
  // The bits of `b` where `a` has none.
  static Bytes AndNot(Bytes a, Bytes b) { return _mm256_andnot_si256(a, b); }
  static Bytes Or(Bytes a, Bytes b) { return _mm256_or_si256(a, b); }
  static Bytes Equal(Bytes a, Bytes b) { return _mm256_cmpeq_epi8(a, b); }
  static Bytes Greater(Bytes a, Bytes b) { return _mm256_cmpgt_epi8(a, b); }
  static Bytes ShiftLeft4(Bytes a) { return _mm256_slli_epi16(a, 4); }
  static Mask Marks(Bytes a) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(a)); }
  // Each half of each lane packed after the one before.
  static char* PackAll(Bytes value, Mask kept, char* written) {
    const __m128i low = _mm256_castsi256_si128(value);
    const __m128i high = _mm256_extracti128_si256(value, 1);
    const auto bits = static_cast<unsigned>(kept);
    written = blocks::Pack(low, bits & 0xFF, 0, written);
    written = blocks::Pack(low, (bits >> 8) & 0xFF, 8, written);
    written = blocks::Pack(high, (bits >> 16) & 0xFF, 0, written);
    return blocks::Pack(high, bits >> 24, 8, written);
  }
};

}  // namespace

BlockProgress DecodeWideBlocks(const unsigned char* at, const unsigned char* end, char* written) {
  return blocks::DecodeBlocksOf<Wide>(at, end, written);
}

}  // namespace storage

#endif
