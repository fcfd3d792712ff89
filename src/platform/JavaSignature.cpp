/*
 * Parses a JNI signature in one left-to-right pass, with read_kind() moving a shared position that
 * parse() checks for brackets and the end. In "(ILjava/lang/String;)J" the position goes 1, 2, 20
 * at the bracket, then 21 and 22, which equals the length, so the text is accepted.
 */
#include "platform/JavaSignature.h"

#include <string_view>

namespace plat {

namespace {
constexpr std::string_view kString = "Ljava/lang/String;";

using Kind = JavaSignature::Kind;

// Reads one type code at `at`; advances past it.
std::optional<Kind> read_kind(const std::string& s, std::size_t& at) {
    if (at >= s.size()) return std::nullopt;
    switch (s[at]) {
        case 'I':
            ++at;
            return Kind::int32;
        case 'J':
            ++at;
            return Kind::int64;
        case 'V':
            ++at;
            return Kind::none;
        case 'L':
            // compare() shortens the range at the end of the text, so a cut-off class name is
            // unequal instead of read past the end.
            if (s.compare(at, kString.size(), kString) == 0) {
                at += kString.size();
                return Kind::text;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<JavaSignature> JavaSignature::parse(const std::string& signature) {
    JavaSignature parsed;
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    std::size_t at = 1;
    while (at < signature.size() && signature[at] != ')') {
        auto kind = read_kind(signature, at);
        // V reads as a valid code but is only allowed as a result.
        if (!kind || *kind == Kind::none) return std::nullopt;
        parsed.args.push_back(*kind);
    }
    if (at >= signature.size()) return std::nullopt;
    ++at;  // ')'
    auto result = read_kind(signature, at);
    // An int result is refused because JavaValue has no alternative for it; text left after the
    // result is refused too.
    if (!result || *result == Kind::int32 || at != signature.size()) return std::nullopt;
    parsed.result = *result;
    return parsed;
}

}  // namespace plat
