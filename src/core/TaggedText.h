#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The tags "[key]" of one tagged text, found in one pass, so that a reader that asks for many
// keys scans the text once instead of once a key. key() and key_format() give exactly what
// PF::key and PF::key_format give on the same text. The text is not copied: it must outlive
// the index and stay unchanged.
class TaggedText {
public:
    explicit TaggedText(const std::string& text);

    const std::string& text() const { return text_; }
    // Value of the first pair with this key; "" when the tag is missing or occurs once.
    std::string key(std::string_view name) const;
    // key(), then PF::format_string() on the value.
    std::string key_format(std::string_view name) const;

private:
    // One "[name]" in the text: a hash of its name, and where its '[' stands.
    struct Tag {
        std::uint64_t hash;
        std::size_t at;
        std::string_view name;
    };
    static std::uint64_t hash_of(std::string_view name);

    const std::string& text_;
    // Every tag, by hash and within a hash in text order.
    std::vector<Tag> tags_;
};
