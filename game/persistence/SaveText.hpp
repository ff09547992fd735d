// The text form of the save document: no declaration, two spaces per level, " />" for an
// element without content, a line feed after every line.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace farm {

std::string PrintSaveDocument(const pugi::xml_document& document);

}  // namespace farm
