// The bulk of a form field decoded a block at a time, in the widest blocks the processor has.
#include "server/FormBlocks.hpp"

namespace storage {

#if defined(__x86_64__)

// In files of their own, compiled for the instructions they need.
BlockProgress DecodeNarrowBlocks(const unsigned char* at, const unsigned char* end, char* written);
BlockProgress DecodeWideBlocks(const unsigned char* at, const unsigned char* end, char* written);
BlockProgress DecodeWidestBlocks(const unsigned char* at, const unsigned char* end, char* written);

BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char* end, char* written,
                           BlockWidth width) {
  static const bool narrow = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  static const bool wide = narrow && __builtin_cpu_supports("avx2");
  static const bool widest = wide && __builtin_cpu_supports("avx512f") &&
                             __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi2");
  if (width == BlockWidth::Widest && widest) return DecodeWidestBlocks(at, end, written);
  if (width == BlockWidth::Wide && wide) return DecodeWideBlocks(at, end, written);
  if (width == BlockWidth::Narrow && narrow) return DecodeNarrowBlocks(at, end, written);
  return {at, written, false};
}

#else

BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char*, char* written,
                           BlockWidth) {
  return {at, written, false};
}

#endif

BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char* end, char* written) {
  // Each width leaves fewer bytes than its block and two, of which narrower ones may still
  // take some.
  const BlockProgress widest = DecodeBlocks(at, end, written, BlockWidth::Widest);
  const BlockProgress wide = DecodeBlocks(widest.at, end, widest.written, BlockWidth::Wide);
  const BlockProgress rest = DecodeBlocks(wide.at, end, wide.written, BlockWidth::Narrow);
  return {rest.at, rest.written, widest.malformed || wide.malformed || rest.malformed};
}

}  // namespace storage
