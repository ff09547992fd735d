#include "game/persistence/SaveText.hpp"

#include <sstream>

namespace farm {

std::string PrintSaveDocument(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

}  // namespace farm
