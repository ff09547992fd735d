// The interface's font (DejaVu Sans, which has Cyrillic) opened once per pixel size.
#pragma once

#include <map>
#include <string>

#include "engine/render/Status.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  // The known path of DejaVu Sans, else what fontconfig names for it; empty when neither.
  static std::string FindSystemFont();

  explicit FontCache(std::string font_path = FindSystemFont());
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  const std::string& path() const { return path_; }
  // The font at `size` pixels (clamped to 1..512); none when it cannot be opened.
  TTF_Font* Get(int size);
  // Why the last font could not be opened; ok otherwise.
  const Status& status() const { return status_; }

 private:
  std::string path_;
  bool started_ = false;
  std::map<int, TTF_Font*> fonts_;
  Status status_;
};

}  // namespace engine
