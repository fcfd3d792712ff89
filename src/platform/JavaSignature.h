#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat {

// The argument and result kinds of a JNI signature this side understands: "(" then any of I, J
// and Ljava/lang/String; then ")" and one of V, J and Ljava/lang/String;.
struct JavaSignature {
    enum class Kind { none, int32, int64, text };
    std::vector<Kind> args;
    Kind result = Kind::none;

    // No value for a signature outside that shape.
    static std::optional<JavaSignature> parse(const std::string& signature);
};

}  // namespace plat
