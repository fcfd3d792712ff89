#include "core/TaggedText.h"

#include <algorithm>

#include "core/PF.h"

TaggedText::TaggedText(const std::string& text) : text_(text) {
    // Every '[' with a ']' after it opens a tag named by what lies between: "[key]" found by a
    // search of the text stands at such a '[' (a key holds no bracket).
    // A '[' inside a name opens a tag of its own that ends at the same ']', which is found once.
    std::size_t close = 0;
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        if (close <= open) close = text.find(']', open + 1);
        if (close == std::string::npos) break;
        tags_.push_back(Tag{std::string_view(text).substr(open + 1, close - open - 1), open});
    }
    std::stable_sort(tags_.begin(), tags_.end(), [](const Tag& a, const Tag& b) { return a.name < b.name; });
}

std::string TaggedText::key(std::string_view name) const {
    // A name with a bracket cannot be told from the tags around it: the plain search.
    for (const char c : name) {
        if (c == '[' || c == ']') return PF::key(text_, std::string(name));
    }
    const auto first = std::lower_bound(tags_.begin(), tags_.end(), name,
                                        [](const Tag& t, std::string_view n) { return t.name < n; });
    if (first == tags_.end() || first->name != name) return "";
    const auto second = first + 1;
    if (second == tags_.end() || second->name != name) return "";
    // Two tags of a name lie at least a whole tag apart, as the search after the first finds.
    const std::size_t start = first->at + name.size() + 2;
    return text_.substr(start, second->at - start);
}

std::string TaggedText::key_format(std::string_view name) const {
    std::string value = key(name);
    PF::format_string(value);
    return value;
}
