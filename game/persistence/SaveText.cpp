#include "game/persistence/SaveText.hpp"

#include <cstddef>

namespace farm {

namespace {

// The printed text goes straight into the string, without a stream and its copy.
class StringWriter final : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

}  // namespace

std::string PrintSaveDocument(const pugi::xml_document& document) {
  std::string text;
  StringWriter writer(text);
  document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration,
                pugi::encoding_utf8);
  return text;
}

}  // namespace farm
