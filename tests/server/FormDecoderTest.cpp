// The form decoder reads every form the game posts: escapes, plus signs, the bounds on the
// number of fields, and the same result as a plain byte-by-byte reading on arbitrary input.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>

#include "server/FormBlocks.hpp"
#include "server/FormDecoder.hpp"

namespace storage::testing {
namespace {

struct Case {
  const char* what;
  std::string body;
  std::optional<Form> expected;
};

TEST(FormDecoder, ReadsEscapesAndPlusSignsAndRefusesBrokenForms) {
  const std::string long_run(5000, 'x');
  const Case cases[] = {
      {"plain fields", "token=abc&key=Data", Form{{"token", "abc"}, {"key", "Data"}}},
      {"plus signs and escapes in either case", "data=a+b%3c%3E%25%2B", Form{{"data", "a b<>%+"}}},
      {"escapes in a name", "d%61ta=1", Form{{"data", "1"}}},
      {"a field without a value", "data&key=", Form{{"data", ""}, {"key", ""}}},
      {"empty pairs between fields", "&&a=1&&b=2&", Form{{"a", "1"}, {"b", "2"}}},
      {"specials only at the ends of a long run", "data=%3C" + long_run + "+",
       Form{{"data", "<" + long_run + " "}}},
      {"a long run after the last escape", "data=%20" + long_run, Form{{"data", " " + long_run}}},
      {"an escape cut short at the end", "data=abc%4", std::nullopt},
      {"a lone percent at the end", "data=abc%", std::nullopt},
      {"an escape that is not hexadecimal", "data=%zz", std::nullopt},
      {"half an escape that is not hexadecimal", "data=%4g" + long_run, std::nullopt},
      {"a field given twice", "key=a&key=b", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeForm(c.body), c.expected) << c.what;
  }
}

TEST(FormDecoder, CountsFieldsBeforeDecodingAny) {
  std::string at_limit = "f0=";
  for (int i = 1; i < 64; ++i) at_limit += "&f" + std::to_string(i) + "=";
  ASSERT_TRUE(DecodeForm(at_limit, 64));
  EXPECT_EQ(DecodeForm(at_limit, 64)->size(), 64u);
  EXPECT_FALSE(DecodeForm(at_limit + "&f64=", 64)) << "one field over the limit";
  // Empty fields count too, and the count comes before any broken escape is met.
  EXPECT_FALSE(DecodeForm(std::string(64, '&'), 64));
  EXPECT_TRUE(DecodeForm(std::string(63, '&'), 64));
  EXPECT_FALSE(DecodeForm("a=1&b=2&c=3", 2));
}

// What a form field means, read one byte at a time: the reference the decoder must match.
std::optional<std::string> DecodeByteByByte(const std::string& text) {
  const auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else if (i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Plain runs of any length (long ones, and a save's few bytes between escapes), with plus
// signs, escapes (some broken) and bytes of every value between them, so that escapes and
// their digits fall on every place of a block of bytes decoded at once. Without '&' and '=',
// so that the whole value is one field's.
std::string ArbitraryValue(std::mt19937& random, bool dense) {
  const std::string pieces[] = {"+",  "%", "%4", "%41", "%e9", "%ZZ",
                                "%%", "x", "&",  "=",   "%3C", "%2b"};
  std::string value;
  const int parts = static_cast<int>(random() % (dense ? 60 : 12));
  for (int i = 0; i < parts; ++i) {
    switch (random() % 3) {
      case 0:
        value += std::string(random() % (dense ? 6 : 300), static_cast<char>('a' + random() % 26));
        break;
      case 1:
        value += pieces[random() % std::size(pieces)];
        break;
      default:
        value += static_cast<char>(1 + random() % 255);
    }
  }
  std::string plain;
  for (const char c : value) {
    if (c != '&' && c != '=') plain += c;
  }
  return plain;
}

TEST(FormDecoder, MatchesAByteByByteReadingOnArbitraryValues) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 4000; ++round) {
    const std::string plain = ArbitraryValue(random, round % 2 == 1);
    const std::optional<std::string> expected = DecodeByteByByte(plain);
    const std::optional<Form> form = DecodeForm("data=" + plain);
    ASSERT_EQ(form.has_value(), expected.has_value()) << plain;
    if (expected) {
      ASSERT_EQ(form->at("data"), *expected) << plain;
    }
  }
}

// Each width of block on its own (the decoder takes the widest the processor has): what the
// blocks decode and the byte-by-byte reading of what they leave make the whole value's
// reading, and a broken escape among the blocks is found.
TEST(FormDecoder, EveryWidthOfBlockMatchesAByteByByteReading) {
  const bool ssse3 = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  const bool avx2 = ssse3 && __builtin_cpu_supports("avx2");
  const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") &&
                      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2");
  for (const auto& [width, present, size] :
       {std::tuple{BlockWidth::Narrow, ssse3, 16}, std::tuple{BlockWidth::Wide, avx2, 32},
        std::tuple{BlockWidth::Widest, avx512, 64}}) {
    if (!present) {
      std::printf("this processor decodes no blocks of %d bytes\n", size);
      continue;
    }
    std::mt19937 random(20261226);
    int decoded = 0;
    for (int round = 0; round < 4000; ++round) {
      const std::string plain = ArbitraryValue(random, round % 2 == 1);
      const std::optional<std::string> expected = DecodeByteByByte(plain);
      std::string out(plain.size(), '\0');
      const auto* begin = reinterpret_cast<const unsigned char*>(plain.data());
      const BlockProgress blocks = DecodeBlocks(begin, begin + plain.size(), out.data(), width);
      const auto taken = static_cast<std::size_t>(blocks.at - begin);
      ASSERT_LE(taken, plain.size()) << plain;
      if (blocks.malformed) {
        EXPECT_FALSE(expected) << "a broken escape the blocks saw: " << plain;
        continue;
      }
      // Whole blocks are decoded as long as they and the two bytes after them are there.
      EXPECT_LT(plain.size() - taken, static_cast<std::size_t>(size) + 2) << plain;
      decoded += taken > 0;
      out.resize(static_cast<std::size_t>(blocks.written - out.data()));
      const std::optional<std::string> rest = DecodeByteByByte(plain.substr(taken));
      ASSERT_EQ(rest.has_value(), expected.has_value()) << plain;
      if (expected) {
        ASSERT_EQ(out + *rest, *expected) << plain;
      }
    }
    EXPECT_GT(decoded, 800) << "most values are long enough for blocks";
  }
}

}  // namespace
}  // namespace storage::testing
