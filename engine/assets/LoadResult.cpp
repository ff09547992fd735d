/*
 * Joins the known parts of a load error into one line, leaving out an empty entry or field.
 */
#include "engine/assets/LoadResult.hpp"

namespace engine {

std::string LoadError::Description() const {
  std::string out = file.empty() ? std::string("(no file)") : file;
  if (!entry.empty()) out += ": entry \"" + entry + "\"";
  if (!field.empty()) out += ": field \"" + field + "\"";
  out += ": " + message;
  return out;
}

}  // namespace engine
