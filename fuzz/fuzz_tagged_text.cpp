// Tagged-text reader, its one-pass index and the normaliser on any bytes: the first line is the
// key, the rest the text.
#include <cstdint>
#include <string>

#include "core/PF.h"
#include "core/TaggedText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string key = cut == std::string::npos ? "" : input.substr(0, cut);
    const std::string text = cut == std::string::npos ? input : input.substr(cut + 1);

    const std::string value = PF::key(text, key);
    if (value.size() > text.size()) __builtin_trap();
    // The one-pass index reads what the search reads.
    const TaggedText index(text);
    if (index.key(key) != value || index.key_format(key) != PF::key_format(text, key)) __builtin_trap();
    std::string formatted = PF::key_format(text, key);
    if (formatted.find(' ') != std::string::npos || formatted.find('\t') != std::string::npos) __builtin_trap();
    if (formatted.find("\n\n") != std::string::npos) __builtin_trap();
    PF::format_string(formatted);
    const std::string pair = PF::create_key(key, value);
    if (key.find('[') == std::string::npos && key.find(']') == std::string::npos &&
        value.find("[" + key + "]") == std::string::npos && PF::key(pair, key) != value) {
        __builtin_trap();
    }
    std::string replaced = text;
    PF::replaceall(replaced, key, value);
    PF::spilt(text, key);
    return 0;
}
