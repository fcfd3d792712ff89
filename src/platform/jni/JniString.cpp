/*
 * Carries text between C++ strings and Java's modified UTF-8. Text bound for Java is rewritten one
 * character at a time into a form without zero bytes, so a plain C string can hand it over whole.
 */
#include "platform/jni/JniString.h"

#include "platform/Log.h"
#include "platform/jni/JniEnv.h"

namespace plat::jni {

namespace {
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Spreads 16 bits over three bytes as 4, 6 and 6 bits: 0xD83D becomes ED A0 BD.
void put_three(std::string& out, unsigned unit) {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}
}  // namespace

std::optional<std::string> to_text(JNIEnv* env, jstring text) {
    if (text == nullptr) return std::string();
    const jsize length = env->GetStringUTFLength(text);
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return std::nullopt;
    std::string copy(chars, static_cast<std::size_t>(length));
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::string to_modified_utf8(const std::string& text, bool* repaired) {
    std::string out;
    out.reserve(text.size());
    bool bad = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Reading past the end gives 0, which is no continuation byte, so a character cut off at
        // the end falls through to the repair branch.
        const auto at = [&](std::size_t k) { return i + k < n ? static_cast<unsigned char>(text[i + k]) : 0u; };
        if (c == 0) {
            out += "\xC0\x80";
            i += 1;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            i += 1;
        } else if (c >= 0xC2 && c <= 0xDF && continuation(at(1))) {
            // Lead bytes C0 and C1 are kept out of this branch because they could only spell
            // overlong forms of ASCII.
            out.append(text, i, 2);
            i += 2;
        } else if (c == 0xC0 && at(1) == 0x80) {
            out.append(text, i, 2);  // modified UTF-8's own NUL
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && continuation(at(1)) && continuation(at(2)) &&
                   (c != 0xE0 || at(1) >= 0xA0)) {
            out.append(text, i, 3);  // surrogate halves included: that is how Java spells pairs
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && continuation(at(1)) && continuation(at(2)) && continuation(at(3)) &&
                   (c != 0xF0 || at(1) >= 0x90) && (c != 0xF4 || at(1) < 0x90)) {
            const unsigned code = ((c & 0x07u) << 18) | ((at(1) & 0x3Fu) << 12) | ((at(2) & 0x3Fu) << 6) |
                                  (at(3) & 0x3Fu);
            // U+1F600 leaves 0xF600 here: the top ten bits give D83D, the low ten DE00. The bounds
            // on the second byte above keep the code within 0x10000 to 0x10FFFF, so the
            // subtraction cannot wrap.
            const unsigned v = code - 0x10000;
            put_three(out, 0xD800 | (v >> 10));
            put_three(out, 0xDC00 | (v & 0x3FF));
            i += 4;
        } else {
            out += '?';
            bad = true;
            // Skips a single byte, so a good character after a bad lead survives: E2 41 becomes
            // "?A".
            i += 1;
        }
    }
    if (repaired != nullptr) *repaired = bad;
    return out;
}

jstring to_java(JNIEnv* env, const std::string& text) {
    bool repaired = false;
    const std::string utf = to_modified_utf8(text, &repaired);
    if (repaired) plat::log("jni", "text for Java was not valid UTF-8; bad bytes sent as \"?\"");
    jstring made = env->NewStringUTF(utf.c_str());
    if (made == nullptr) clear_exception(env);
    return made;
}

}  // namespace plat::jni
