#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A JSON value read from an asset description, with the line each value starts on, so that
// readers can name the line of a bad entry. Reading never throws: it refuses malformed text,
// duplicate keys, too deep nesting and oversized input with one error.
class JsonValue {
public:
    enum class Type { null, boolean, number, string, array, object };
    struct Member;

    struct Limits {
        std::size_t max_bytes = 1024 * 1024;
        int max_depth = 140;
    };
    struct Error {
        int line = 0;
        std::string key;  // the key the error is about, when there is one
        std::string message;
    };

    Type type = Type::null;
    bool boolean = false;
    double number = 0;
    // The number was written without fraction or exponent.
    bool integral = false;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<Member> members;
    int line = 0;

    bool is_object() const { return type == Type::object; }
    bool is_array() const { return type == Type::array; }
    bool is_number() const { return type == Type::number; }
    bool is_string() const { return type == Type::string; }
    bool is_bool() const { return type == Type::boolean; }
    // The member of that key in an object, or null.
    const JsonValue* find(std::string_view key) const;
    static const char* type_name(Type type);

    // Reads a whole text; false with the error filled in when it is refused.
    static bool parse(std::string_view text, JsonValue& out, Error& error, const Limits& limits);
    static bool parse(std::string_view text, JsonValue& out, Error& error) { return parse(text, out, error, Limits{}); }
};

struct JsonValue::Member {
    std::string key;
    int line = 0;
    JsonValue value;
};

}  // namespace plat
