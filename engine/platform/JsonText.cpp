#include "engine/platform/JsonText.hpp"

namespace engine {

namespace {

struct TooDeep {};

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says it.
std::string WithoutTag(const char* what) {
  const std::string_view text = what;
  if (text.substr(0, 1) == "[") {
    if (const std::size_t end = text.find("] "); end != std::string_view::npos)
      return std::string(text.substr(end + 2));
  }
  return std::string(text);
}

}  // namespace

std::string ParseJsonText(std::string_view text, nlohmann::json& out) {
  // The parser itself keeps its nesting on the heap; the depth is checked as it goes so that
  // no deeper document is ever built.
  const nlohmann::json::parser_callback_t bound = [](int depth, nlohmann::json::parse_event_t,
                                                     nlohmann::json&) {
    if (depth >= kMaxJsonDepth) throw TooDeep{};
    return true;
  };
  try {
    out = nlohmann::json::parse(text, bound);
  } catch (const TooDeep&) {
    out = nullptr;
    return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  } catch (const nlohmann::json::parse_error& e) {
    out = nullptr;
    return WithoutTag(e.what());
  } catch (const nlohmann::json::out_of_range& e) {
    out = nullptr;
    return "a number out of range: " + WithoutTag(e.what());
  } catch (const nlohmann::json::exception& e) {
    out = nullptr;
    return WithoutTag(e.what());
  }
  return "";
}

}  // namespace engine
