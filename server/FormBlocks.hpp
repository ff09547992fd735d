// The bulk of a form field decoded a block of bytes at a time: a save escapes every few bytes
// (its spaces, quotes, angle brackets and line feeds), which a byte-by-byte reading pays for
// in guesses the processor gets wrong; here each block is decoded without a branch.
#pragma once

namespace storage {

struct BlockProgress {
  // Where the byte-by-byte reading goes on, in the text and in the output.
  const unsigned char* at;
  char* written;
  // True when an escape of the blocks was malformed: the field is.
  bool malformed;
};

// Blocks of sixteen bytes (SSSE3 and POPCNT), thirty-two (AVX2 besides) or sixty-four
// (AVX-512 BW and VBMI2 besides).
enum class BlockWidth { Narrow, Wide, Widest };

// Decodes whole blocks of [at, end), while a block and the two bytes after it are in the text,
// into `written` (which never runs ahead of the text's own bytes), in the widest blocks the
// processor has. Decodes nothing where it has none (not x86-64, or without SSSE3 and POPCNT).
BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char* end, char* written);

// The same in blocks of one width only; nothing where the processor lacks it.
BlockProgress DecodeBlocks(const unsigned char* at, const unsigned char* end, char* written,
                           BlockWidth width);

}  // namespace storage
