#pragma once

#include <string>
#include <string_view>

namespace window {

// The text with every byte that is not part of a well-formed UTF-8 sequence (stray continuation
// bytes, overlong forms, surrogates, code points past U+10FFFF, cut sequences) shown as "?".
std::string utf8_or_question(std::string_view text);

}  // namespace window
