/*
 * Text becomes placed lines in two steps: BreakLines cuts it into strings with measured widths,
 * and PlaceLines gives each one a top left corner in a rectangle. BreakLines splits at line breaks
 * first, then feeds each paragraph's words to a Wrapper of its own, which appends finished lines
 * to the common result. Widths and line heights come from the TextMeasure, so both steps need the
 * same pixel size and measure.
 */
#include "engine/ui/TextLayout.hpp"

#include "engine/ui/UiPainter.hpp"

namespace engine {

// The index must be below text.size(), since the lead byte is read unchecked. That byte proposes
// the length; a sequence cut off by the end or lacking its continuation bytes counts as one byte,
// so callers always move forward.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead < 0xF0 ? 3 : 1;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

namespace {

std::vector<std::string_view> SplitParagraphs(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The end of the text closes a paragraph too, so an empty text gives one empty paragraph and
    // "a\n" gives two.
    if (i == text.size() || text[i] == '\n') {
      std::string_view line = text.substr(start, i - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      out.push_back(line);
      start = i + 1;
    }
  }
  return out;
}

std::vector<std::string_view> SplitWords(std::string_view paragraph) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < paragraph.size()) {
    while (i < paragraph.size() && paragraph[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < paragraph.size() && paragraph[i] != ' ') ++i;
    if (i > start) words.push_back(paragraph.substr(start, i - start));
  }
  return words;
}

// Builds the lines of one paragraph. The unfinished line in current_ reaches the result only
// through Flush, so Flush must follow the last word.
class Wrapper {
 public:
  Wrapper(float pixel_size, float max_width, const TextMeasure& measure, std::vector<TextLine>& out)
      : size_(pixel_size), max_(max_width), measure_(measure), out_(out) {}

  void Word(std::string_view word) {
    std::string candidate =
        current_.empty() ? std::string(word) : current_ + " " + std::string(word);
    if (Width(candidate) <= max_) {
      current_ = std::move(candidate);
      return;
    }
    // The current line must go out before the word is placed, or the word would overwrite it.
    Flush();
    if (Width(word) <= max_) {
      current_ = std::string(word);
      return;
    }
    BreakLongWord(word);
  }

  void Flush() {
    if (current_.empty()) return;
    out_.push_back({current_, Width(current_)});
    current_.clear();
  }

  void EmptyLine() { out_.push_back({"", 0}); }

 private:
  // Characters go on a line while they fit; each line takes at least one character.
  void BreakLongWord(std::string_view word) {
    // With characters 10 pixels wide and a limit of 30, "abcdefgh" gives the lines "abc" and "def"
    // and leaves "gh" in current_.
    std::size_t i = 0;
    while (i < word.size()) {
      std::size_t end = i + Utf8SequenceLength(word, i);
      while (end < word.size()) {
        const std::size_t next = end + Utf8SequenceLength(word, end);
        if (Width(word.substr(i, next - i)) > max_) break;
        end = next;
      }
      const std::string_view piece = word.substr(i, end - i);
      if (end < word.size()) {
        out_.push_back({std::string(piece), Width(piece)});
      } else {
        current_ = std::string(piece);  // the tail may share its line with the next word
      }
      i = end;
    }
  }

  float Width(std::string_view s) const { return measure_.TextWidth(s, size_); }

  float size_;
  float max_;
  const TextMeasure& measure_;
  std::vector<TextLine>& out_;
  std::string current_;
};

}  // namespace

std::vector<TextLine> BreakLines(std::string_view text, float pixel_size, float max_width,
                                 const TextMeasure& measure) {
  std::vector<TextLine> lines;
  for (std::string_view paragraph : SplitParagraphs(text)) {
    // Without a width the paragraph stays as written; wrapping joins words by one space, so runs
    // of spaces survive only here.
    if (max_width <= 0) {
      lines.push_back({std::string(paragraph), measure.TextWidth(paragraph, pixel_size)});
      continue;
    }
    const std::vector<std::string_view> words = SplitWords(paragraph);
    Wrapper wrapper(pixel_size, max_width, measure, lines);
    // Flush drops an empty line, so a blank paragraph adds its own to keep its height in the
    // block.
    if (words.empty()) {
      wrapper.EmptyLine();
      continue;
    }
    for (std::string_view word : words) wrapper.Word(word);
    wrapper.Flush();
  }
  return lines;
}

std::vector<PlacedLine> PlaceLines(const std::vector<TextLine>& lines, const ScreenRect& rect,
                                   float pixel_size, TextAlignment alignment, float line_spacing,
                                   const TextMeasure& measure) {
  const int a = static_cast<int>(alignment);
  const int column = a % 3;  // left, centre, right
  const int row = a / 3;     // upper, middle, lower
  const float step = measure.LineHeight(pixel_size) * line_spacing;
  const float block = step * static_cast<float>(lines.size());
  float top = rect.y;
  // Two lines with a step of 30 in a rectangle at y 10 and 100 high make a block of 60: the middle
  // row starts at 30, the lower at 50. A block taller than the rectangle starts above it in both
  // cases.
  if (row == 1) top = rect.y + (rect.h - block) * 0.5f;
  if (row == 2) top = rect.bottom() - block;
  std::vector<PlacedLine> placed;
  placed.reserve(lines.size());
  for (const TextLine& line : lines) {
    float left = rect.x;
    if (column == 1) left = rect.x + (rect.w - line.width) * 0.5f;
    if (column == 2) left = rect.right() - line.width;
    placed.push_back({line.text, {left, top}});
    top += step;
  }
  return placed;
}

}  // namespace engine
