/*
 * Decides how a file request is answered from two header values: which encoding to send, and
 * whether the client's copy is still current. Both decisions split their header with the same
 * comma walker, which hands over trimmed elements. For encodings, each element becomes a name and
 * an integer weight, and the offered names are then scored against that list. A null header
 * pointer means the header was absent. No state is kept between calls.
 */
#include "server/FileNegotiation.hpp"

#include <optional>

namespace storage {

namespace {

std::string_view Trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Only ASCII letters change, whatever the locale, which is enough for coding names.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Calls `each` with every element of a comma-separated header list, trimmed, empty ones left
// out.
template <class Each>
void ForEachElement(std::string_view list, Each each) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view element = Trim(list.substr(0, comma));
    if (!element.empty()) each(element);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

// A weight "0" to "1" with at most three decimals, in thousandths; none when malformed.
std::optional<int> ReadWeight(std::string_view text) {
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  int thousandths = (text[0] - '0') * 1000;
  text.remove_prefix(1);
  if (text.empty()) return thousandths;
  // Four characters are the point and three decimals. "0.25" starts at 0, then adds 2 * 100 and 5
  // * 10, giving 250.
  if (text[0] != '.' || text.size() > 4) return std::nullopt;
  int scale = 100;
  for (const char c : text.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    thousandths += (c - '0') * scale;
    scale /= 10;
  }
  // A leading 1 allows only zeros after it: "1.5" reaches 1500 and is rejected.
  return thousandths <= 1000 ? std::optional<int>(thousandths) : std::nullopt;
}

// One element of Accept-Encoding: its coding and weight (1000 when none is given).
struct Coding {
  std::string name;
  int weight = 1000;
};

std::optional<Coding> ReadCoding(std::string_view element) {
  const std::size_t semicolon = element.find(';');
  Coding coding{Lower(Trim(element.substr(0, semicolon))), 1000};
  // The older alias is folded into the name that callers offer, so one comparison serves both.
  if (coding.name == "x-gzip") coding.name = "gzip";
  if (semicolon == std::string_view::npos) return coding;
  const std::string_view parameter = Trim(element.substr(semicolon + 1));
  // The parameter is read in pieces, so blanks around "=" are tolerated; anything but a q weight
  // makes the whole element malformed.
  if (parameter.size() < 2 || (parameter[0] != 'q' && parameter[0] != 'Q')) return std::nullopt;
  const std::string_view value = Trim(parameter.substr(1));
  if (value.empty() || value[0] != '=') return std::nullopt;
  const std::optional<int> weight = ReadWeight(Trim(value.substr(1)));
  if (!weight) return std::nullopt;
  coding.weight = *weight;
  return coding;
}

}  // namespace

std::string ChooseEncoding(const std::string* accept_encoding,
                           const std::vector<std::string_view>& offered) {
  if (accept_encoding == nullptr) return {};
  std::vector<Coding> codings;
  ForEachElement(*accept_encoding, [&](std::string_view element) {
    // A malformed element counts as not said at all.
    if (const std::optional<Coding> coding = ReadCoding(element)) codings.push_back(*coding);
  });
  std::string best;
  int best_weight = 0;
  for (const std::string_view name : offered) {
    std::optional<int> named;
    std::optional<int> any;
    for (const Coding& coding : codings) {
      if (coding.name == name) named = coding.weight;
      if (coding.name == "*") any = coding.weight;
    }
    // An explicit entry beats "*", even with weight 0: "gzip;q=0, *" rules out gzip but gives br
    // 1000. A coding covered by neither gets 0.
    const int weight = named.value_or(any.value_or(0));
    // Strictly greater, so a tie keeps the earlier offer and weight 0 never wins.
    if (weight > best_weight) {
      best = std::string(name);
      best_weight = weight;
    }
  }
  return best;
}

bool NoneMatchNames(const std::string* if_none_match, std::string_view etag) {
  if (if_none_match == nullptr) return false;
  if (Trim(*if_none_match) == "*") return true;
  bool found = false;
  ForEachElement(*if_none_match, [&](std::string_view tag) {
    // Dropping the weak mark makes W/"a" equal to "a"; the quotes stay part of the comparison.
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == etag) found = true;
  });
  return found;
}

}  // namespace storage
