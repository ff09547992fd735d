// Reads a downloaded save text as a document that is exactly one well-formed "DATA" element:
// anything else (a second root after the first, text outside it, a NUL byte, an attribute
// given twice) is a failed load rather than a game rebuilt from part of it.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace farm {

// Parses `text` into `document`; "" when its one root is "DATA" (document_element() then is
// it), otherwise what is wrong and where.
std::string ParseSaveDocument(std::string_view text, pugi::xml_document& document);

}  // namespace farm
