#include "core/TaggedText.h"

#include <algorithm>

#include "core/PF.h"

TaggedText::TaggedText(const std::string& text) : text_(text) {
    // Every '[' with a ']' after it opens a tag named by what lies between: "[key]" found by a
    // search of the text stands at such a '[' (a key holds no bracket).
    // A '[' inside a name opens a tag of its own that ends at the same ']', which is found once.
    tags_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '[')));
    std::size_t close = 0;
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        if (close <= open) close = text.find(']', open + 1);
        if (close == std::string::npos) break;
        const std::string_view name = std::string_view(text).substr(open + 1, close - open - 1);
        tags_.push_back(Tag{hash_of(name), open, name});
    }
    std::sort(tags_.begin(), tags_.end(),
              [](const Tag& a, const Tag& b) { return a.hash != b.hash ? a.hash < b.hash : a.at < b.at; });
}

// FNV-1a, as key() computes it on the way.
std::uint64_t TaggedText::hash_of(std::string_view name) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string TaggedText::key(std::string_view name) const {
    // A name with a bracket cannot be told from the tags around it: the plain search.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        if (c == '[' || c == ']') return PF::key(text_, std::string(name));
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    auto it = std::lower_bound(tags_.begin(), tags_.end(), hash, [](const Tag& t, std::uint64_t h) { return t.hash < h; });
    // The first two tags of the name, in text order (another name may share the hash).
    const Tag* found[2] = {nullptr, nullptr};
    for (int n = 0; it != tags_.end() && it->hash == hash && n < 2; ++it) {
        if (it->name == name) found[n++] = &*it;
    }
    if (found[1] == nullptr) return "";
    // Two tags of a name lie at least a whole tag apart, as the search after the first finds.
    const std::size_t start = found[0]->at + name.size() + 2;
    return text_.substr(start, found[1]->at - start);
}

std::string TaggedText::key_format(std::string_view name) const {
    std::string value = key(name);
    PF::format_string(value);
    return value;
}
