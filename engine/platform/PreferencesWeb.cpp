// The preferences store of the browser build: the same JSON text as the desktop's file, kept
// in the page's local storage under one entry, so the token ("Token") outlives a reload.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/JsonText.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Preferences.hpp"

namespace {

constexpr const char* kStorageKey = "farm.preferences";

// A malloc'ed copy of the entry, or none when there is no entry or no local storage.
EM_JS(char*, FarmReadLocalStorage, (const char* key), {
  let text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    text = null;
  }
  if (text == null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});

EM_JS(int, FarmWriteLocalStorage, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

namespace engine {

std::filesystem::path Preferences::DefaultDirectory() {
  return "/local-storage";
}

void Preferences::Load() {
  char* stored = FarmReadLocalStorage(kStorageKey);
  if (stored == nullptr) return;
  const std::string text = stored;
  std::free(stored);
  nlohmann::json parsed;
  if (ParseJsonText(text, parsed).empty() && parsed.is_object()) {
    values_ = std::move(parsed);
    return;
  }
  Log::Line("Preferences: the page's stored preferences are damaged; starting empty");
}

bool Preferences::WriteFile(const std::string& text) {
  if (FarmWriteLocalStorage(kStorageKey, text.c_str()) != 0) return true;
  Log::Line("Preferences: can't save to the page's local storage");
  return false;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
