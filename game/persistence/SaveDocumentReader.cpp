#include "game/persistence/SaveDocumentReader.hpp"

#include <algorithm>
#include <vector>

namespace farm {

namespace {

// The first attribute named twice in one element of `root`'s tree, or an empty attribute.
// XML forbids it and pugixml does not check; the rebuild would read the first of the two.
struct Repeated {
  pugi::xml_node element;
  std::string name;
};

Repeated FindRepeatedAttribute(const pugi::xml_node& root) {
  std::vector<std::string_view> names;
  // Every element in document order, without recursion: a deep tree must not exhaust the stack.
  for (pugi::xml_node node = root; node;) {
    if (node.type() == pugi::node_element && node.first_attribute() != node.last_attribute()) {
      names.clear();
      for (const pugi::xml_attribute& a : node.attributes()) names.emplace_back(a.name());
      std::sort(names.begin(), names.end());
      if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
        return {node, std::string(*twice)};
      }
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return {};
}

}  // namespace

std::string ParseSaveDocument(std::string_view text, pugi::xml_document& document) {
  // The parser stops at a NUL as at the end, which would hide whatever follows it.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
    return "not well-formed: a NUL byte at " + std::to_string(nul);
  // As a fragment, text outside the root is kept where it can be seen (and refused).
  const pugi::xml_parse_result parsed = document.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  if (!parsed) {
    return std::string("not well-formed: ") + parsed.description() + " at " +
           std::to_string(parsed.offset);
  }
  pugi::xml_node root;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
      return "not well-formed: text outside the root element";
    if (node.type() != pugi::node_element) continue;
    if (root) {
      return std::string("not well-formed: a second root element \"") + node.name() +
             "\" after \"" + root.name() + "\"";
    }
    root = node;
  }
  if (!root) return "no \"DATA\" element";
  if (std::string_view(root.name()) != "DATA")
    return std::string("no \"DATA\" element: the root is \"") + root.name() + "\"";
  if (const Repeated repeated = FindRepeatedAttribute(root); repeated.element) {
    return "not well-formed: \"" + repeated.name + "\" given twice in \"" +
           repeated.element.name() + "\"";
  }
  return "";
}

}  // namespace farm
