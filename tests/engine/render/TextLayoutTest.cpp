// Line breaking of interface texts, with a stand-in font where every character is 10 pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextLayout.hpp"

namespace engine {
namespace {

float TenPerCharacter(std::string_view text) {
  float w = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) w += 10;  // count characters, not UTF-8 bytes
  }
  return w;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtSpaces) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 100, {}},
      {"Урожай", 0, {"Урожай"}},
      {"один\nдва", 0, {"один", "два"}},
      {"a\n\nb\n", 0, {"a", "", "b", ""}},
      {"строка\r\nещё", 0, {"строка", "ещё"}},
      {"Соберите 5 моркови", 100, {"Соберите 5", "моркови"}},
      {"Соберите 5 моркови", 90, {"Соберите", "5 моркови"}},
      {"Соберите 5 моркови", 60, {"Собери", "те 5", "морков", "и"}},
      {"ab cd ef", 50, {"ab cd", "ef"}},
      {"ab  cd", 100, {"ab cd"}},  // runs of spaces fold into one
      {"ab cd\nef gh", 30, {"ab", "cd", "ef", "gh"}},
      {"Привет", 25, {"Пр", "ив", "ет"}},  // never inside a letter
      {"x", 5, {"x"}},                     // at least one letter a line
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakLines(c.text, c.width, TenPerCharacter), c.lines)
        << "\"" << c.text << "\" in " << c.width;
  }
}

TEST(TextLayout, WrappedLinesFitTheWidth) {
  const std::string text = "Для постройки нужен уровень 5 и ещё немного денег на счету";
  for (float width : {40.0f, 75.0f, 130.0f, 300.0f}) {
    for (const std::string& line : BreakLines(text, width, TenPerCharacter)) {
      EXPECT_LE(TenPerCharacter(line), width) << line;
      EXPECT_FALSE(line.empty());
    }
  }
}

}  // namespace
}  // namespace engine
