/*
 * Builds a JsonValue tree from nlohmann's SAX events, so that each value can carry a line number
 * and duplicate keys can be refused. parse() checks the size, then runs the reader over a
 * CountingIterator that counts line breaks into an int shared with TreeBuilder. The builder
 * attaches each value to the container on top of its stack, or to the root when the stack is
 * empty. A handler that returns false stops the reader, and parse() then clears the output, so
 * callers get either a whole tree or an empty value with an error.
 */
#include "platform/JsonValue.h"

#include <cmath>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

namespace plat {

namespace {

// Walks the text for the JSON reader and counts the line breaks it has consumed, so events can
// be given the line they were met on.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The counter sits behind a pointer because iterators are passed by value: copies made by the
    // reader go on adding to the same total that the builder reads.
    CountingIterator(const char* p, int* lines) : p_(p), lines_(lines) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        // Counted on leaving the character, so a line break itself still belongs to the line it
        // ends.
        if (*p_ == '\n') ++*lines_;
        ++p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p_ == b.p_; }

private:
    const char* p_;
    int* lines_;
};

class TreeBuilder {
public:
    using json = nlohmann::json;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    TreeBuilder(JsonValue& root, JsonValue::Error& error, const int* lines, int max_depth)
        : root_(root), error_(error), lines_(lines), max_depth_(max_depth) {}

    bool null() { return put(JsonValue{}); }
    bool boolean(bool b) {
        JsonValue v;
        v.type = JsonValue::Type::boolean;
        v.boolean = b;
        return put(std::move(v));
    }
    // Integers are stored as double, exact up to 2^53: 9007199254740993 becomes 9007199254740992,
    // with integral still true.
    bool number_integer(number_integer_t n) { return number(static_cast<double>(n), true); }
    bool number_unsigned(number_unsigned_t n) { return number(static_cast<double>(n), true); }
    bool number_float(number_float_t d, const string_t&) { return number(d, false); }
    bool string(string_t& s) {
        JsonValue v;
        v.type = JsonValue::Type::string;
        v.text = std::move(s);
        return put(std::move(v));
    }
    bool binary(binary_t&) { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) {
        JsonValue v;
        v.type = JsonValue::Type::object;
        return open(std::move(v));
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        JsonValue v;
        v.type = JsonValue::Type::array;
        return open(std::move(v));
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool key(string_t& k) {
        // The reader reports keys only inside an object, so the stack is not empty and its top is
        // that object.
        JsonValue* obj = stack_.back();
        // A linear scan, so the cost of an object grows with the square of its key count; the byte
        // limit in parse() bounds it.
        for (const auto& m : obj->members) {
            if (m.key == k) {
                error_.key = k;
                return fail("duplicate key");
            }
        }
        // The member is added with a null value first; the next value or container event fills it
        // in through place().
        obj->members.push_back({std::move(k), line(), JsonValue{}});
        pending_key_ = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 4: ..." keeps only the reason.
        const auto colon = what.rfind(": ");
        if (colon != std::string::npos) what = what.substr(colon + 2);
        if (!token.empty() && token.size() < 40) what += " near '" + token + "'";
        return fail(what);
    }

    bool failed() const { return failed_; }

private:
    int line() const { return *lines_ + 1; }

    bool fail(const std::string& message) {
        // The first failure wins, so a later report cannot replace the line and message nearest
        // the cause.
        if (!failed_) {
            failed_ = true;
            error_.line = line();
            error_.message = message;
        }
        return false;
    }

    bool number(double d, bool integral) {
        if (!std::isfinite(d)) return fail("number out of range");
        JsonValue v;
        v.type = JsonValue::Type::number;
        v.number = d;
        v.integral = integral;
        return put(std::move(v));
    }

    // Places a finished value where it belongs; returns the stored copy.
    JsonValue* place(JsonValue&& v) {
        // Stamped before storing, as the value is moved away below. A container gets the line of
        // its opening bracket.
        v.line = line();
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        JsonValue* parent = stack_.back();
        if (parent->is_array()) {
            parent->items.push_back(std::move(v));
            return &parent->items.back();
        }
        pending_key_ = false;
        auto& m = parent->members.back();
        // A member's value takes its key's line, even when the value is written further down.
        v.line = m.line;
        m.value = std::move(v);
        return &m.value;
    }
    bool put(JsonValue&& v) {
        place(std::move(v));
        return true;
    }
    bool open(JsonValue&& v) {
        // The stack holds the containers already open, so with a limit of 140 the 140th level
        // opens and the 141st is refused.
        if (static_cast<int>(stack_.size()) >= max_depth_) return fail("nested too deeply");
        stack_.push_back(place(std::move(v)));
        return true;
    }

    JsonValue& root_;
    JsonValue::Error& error_;
    const int* lines_;
    int max_depth_;
    // Open containers, outermost first, as pointers into the tree. They stay valid because only
    // the top container gains elements: a parent's vector cannot grow, and so move its children,
    // until the child is closed and popped. For {"a":[1]} the root is pushed, then the list stored
    // in member a, and 1 lands in that list's items.
    std::vector<JsonValue*> stack_;
    bool pending_key_ = false;
    bool failed_ = false;
};

}  // namespace

const JsonValue* JsonValue::find(std::string_view key) const {
    // Values other than objects have no members, so looking up a key in them gives null too.
    for (const auto& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

const char* JsonValue::type_name(Type type) {
    switch (type) {
        case Type::null: return "null";
        case Type::boolean: return "a boolean";
        case Type::number: return "a number";
        case Type::string: return "a text";
        case Type::array: return "a list";
        case Type::object: return "an object";
    }
    return "?";
}

bool JsonValue::parse(std::string_view text, JsonValue& out, Error& error, const Limits& limits) {
    // Both outputs are reset first, so nothing from an earlier parse survives, even on the early
    // refusals below.
    out = JsonValue{};
    error = Error{};
    if (text.size() > limits.max_bytes) {
        error.line = 1;
        error.message = "larger than " + std::to_string(limits.max_bytes) + " bytes";
        return false;
    }
    if (text.empty()) {
        error.line = 1;
        error.message = "empty text";
        return false;
    }
    int lines = 0;
    TreeBuilder builder(out, error, &lines, limits.max_depth);
    bool ok = false;
    // Exceptions from the reader or from the builder's allocations end here and become an ordinary
    // error.
    try {
        // The parse is iterative (no recursion), so nesting is bounded only by max_depth.
        ok = nlohmann::json::sax_parse(CountingIterator(text.data(), &lines),
                                       CountingIterator(text.data() + text.size(), &lines), &builder,
                                       nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {
        ok = false;
        // A failure already reported by the builder is more exact and is kept.
        if (!builder.failed()) {
            error.line = lines + 1;
            error.message = e.what();
        }
    }
    if (!ok) {
        if (error.message.empty()) {
            error.line = lines + 1;
            error.message = "malformed JSON";
        }
        // Drops the part of the tree built before the failure.
        out = JsonValue{};
        return false;
    }
    return true;
}

}  // namespace plat
