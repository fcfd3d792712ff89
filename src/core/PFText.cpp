// Tagged text and text helpers of PF.
#include "core/PF.h"

// The same tag opens and closes a value, so the first two occurrences count: in "[a]5[a][a]6[a]"
// the key "a" gives 5. A missing or unclosed tag gives an empty string.
std::string PF::key(const std::string& text, const std::string& key) {
    const std::string tag = "[" + key + "]";
    const std::size_t open = text.find(tag);
    if (open == std::string::npos) return "";
    const std::size_t start = open + tag.size();
    const std::size_t close = text.find(tag, start);
    if (close == std::string::npos) return "";
    return text.substr(start, close - start);
}

std::string PF::key_format(const std::string& text, const std::string& key) {
    std::string value = PF::key(text, key);
    format_string(value);
    return value;
}

void PF::format_string(std::string& text) {
    // Comes first so that the loop has to deal with LF alone; a CR without LF after it stays in
    // the text.
    replaceall(text, "\r\n", "\n");
    // Tabs and spaces out and runs of LF down to one, in place: every layer of a level passes
    // here at the level start.
    std::size_t kept = 0;
    for (const char c : text) {
        // Compares with the last character kept, not the last one read, so a line of blanks also
        // disappears: "1, 2\n \n3" becomes "1,2\n3". kept never passes the read position, so no
        // unread character is overwritten.
        if (c == '\t' || c == ' ' || (c == '\n' && kept > 0 && text[kept - 1] == '\n')) continue;
        text[kept++] = c;
    }
    text.resize(kept);
    // After the loop at most one LF is left at either end, so removing one is enough.
    if (!text.empty() && text.front() == '\n') text.erase(0, 1);
    if (!text.empty() && text.back() == '\n') text.pop_back();
}

void PF::replaceall(std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search would match at every position without moving on, and the loop would not end.
    if (search.empty()) return;
    std::string out;
    std::size_t from = 0;
    std::size_t at = text.find(search);
    if (at == std::string::npos) return;
    out.reserve(text.size());
    while (at != std::string::npos) {
        out.append(text, from, at - from);
        out += replacement;
        // Goes on behind the match in the source text, so the inserted text is not searched again
        // and may contain the search string.
        from = at + search.size();
        at = text.find(search, from);
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

// n separators give n+1 pieces, empty ones included, so empty text gives one empty piece. With an
// empty separator each character is a piece, and empty text gives none.
std::vector<std::string> PF::spilt(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.reserve(text.size());
        for (char c : text) pieces.emplace_back(1, c);
        return pieces;
    }
    std::size_t from = 0;
    std::size_t at = text.find(separator);
    while (at != std::string::npos) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
        at = text.find(separator, from);
    }
    pieces.push_back(text.substr(from));
    return pieces;
}
