// A failure description with SDL's own reason appended, when it gave one.
#pragma once

#include <SDL_error.h>

#include <string>

namespace engine {

inline std::string SdlError(const std::string& what) {
  const char* detail = SDL_GetError();
  return detail != nullptr && *detail != '\0' ? what + ": " + detail : what;
}

}  // namespace engine
