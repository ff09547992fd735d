// What a GET of a file asks for in its head: the encodings the client can read
// (Accept-Encoding) and the copy it already holds (If-None-Match).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace storage {

// The best of `offered` (in order of preference, such as {"br", "gzip"}) that
// `accept_encoding` allows with a weight above 0, or "" for the file as it is. An explicit
// "identity;q=0" is not honoured: the file as it is can always be sent. No header: "".
std::string ChooseEncoding(const std::string* accept_encoding,
                           const std::vector<std::string_view>& offered);

// True when `if_none_match` ("*" or a list of entity tags, weak or strong) names `etag`
// (a quoted strong tag), compared weakly as a GET's condition is.
bool NoneMatchNames(const std::string* if_none_match, std::string_view etag);

}  // namespace storage
