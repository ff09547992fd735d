/*
 * BreakLines cuts the text at newlines into paragraphs and, given a width, passes each to
 * WrapParagraph, which fills lines greedily, word by word. A word too wide for a line of its own
 * goes to BreakWord, whose last piece becomes the start of the next line. Widths come from the
 * caller's width_of, which is asked about whole candidate lines rather than summed letters.
 */
#include "engine/render/TextLayout.hpp"

#include <algorithm>

namespace engine {

namespace {

// Length of the UTF-8 character that starts with `lead`.
std::size_t CharLength(unsigned char lead) {
  // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte stands alone
}

// Splits `word` into pieces no wider than `max_width` (at least one character each).
void BreakWord(std::string_view word, float max_width, const TextWidth& width_of,
               std::vector<std::string>& out) {
  std::size_t start = 0;
  while (start < word.size()) {
    std::size_t end = start;
    while (end < word.size()) {
      // The length is capped at the word's end, in case its last character is cut short.
      const std::size_t next =
          std::min(word.size(), end + CharLength(static_cast<unsigned char>(word[end])));
      // The first character is taken whatever its width, or the loop would never move on. At 10 px
      // a letter and a width of 25, "abcde" becomes "ab", "cd", "e".
      if (end > start && width_of(word.substr(start, next - start)) > max_width) break;
      end = next;
    }
    out.emplace_back(word.substr(start, end - start));
    start = end;
  }
}

void WrapParagraph(std::string_view paragraph, float max_width, const TextWidth& width_of,
                   std::vector<std::string>& out) {
  std::string line;
  bool any_word = false;
  std::size_t pos = 0;
  while (pos <= paragraph.size()) {
    std::size_t space = paragraph.find(' ', pos);
    if (space == std::string_view::npos) space = paragraph.size();
    const std::string_view word = paragraph.substr(pos, space - pos);
    pos = space + 1;
    // Runs of spaces give empty words, so wrapping shrinks them to one space and drops leading and
    // trailing ones.
    if (word.empty()) continue;
    any_word = true;
    if (line.empty()) {
      if (width_of(word) <= max_width) {
        line = word;
        continue;
      }
    } else {
      std::string candidate = line + ' ';
      candidate += word;
      if (width_of(candidate) <= max_width) {
        line = std::move(candidate);
        continue;
      }
      out.push_back(std::move(line));
      line.clear();
      if (width_of(word) <= max_width) {
        line = word;
        continue;
      }
    }
    // The word alone is too wide: all its pieces but the last are lines of their own.
    std::vector<std::string> pieces;
    BreakWord(word, max_width, width_of, pieces);
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) out.push_back(std::move(pieces[i]));
    // The last piece stays open so that the next word can join it. There is always one, since the
    // word is not empty.
    line = std::move(pieces.back());
  }
  // A paragraph without words still gives one empty line, which keeps blank lines in the text.
  if (!line.empty() || !any_word) out.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, float max_width,
                                    const TextWidth& width_of) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    // Lets "\r\n" end a line as "\n" does.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    if (max_width > 0) {
      WrapParagraph(paragraph, max_width, width_of, lines);
    } else {
      // Without wrapping, the paragraph keeps its spaces as they are.
      lines.emplace_back(paragraph);
    }
    // Checked after the paragraph is added, so "a\n" gives "a" and an empty line.
    if (last) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
