// Reads the URL-encoded forms (application/x-www-form-urlencoded) the game posts.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace storage {

using Form = std::map<std::string, std::string, std::less<>>;

// The fields of a form body, or nothing when the body is not a well-formed form: a broken
// percent escape ("%4", "%zz") or a field given twice (which of the two would count is
// anybody's guess), or more than `max_fields` fields (counted before any is decoded, empty
// ones included). "+" stands for a space; a pair without "=" is a field with an empty value.
std::optional<Form> DecodeForm(std::string_view body, std::size_t max_fields = 64);

// True when a Content-Type header names a URL-encoded form (parameters such as a charset
// are allowed).
bool IsFormContentType(std::string_view content_type);

}  // namespace storage
