// Award texts on any bytes, granted on a fresh economy: never a lower balance, and nothing
// written but the economy record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"

namespace {
std::string& scratch() {
    static std::string folder;
    return folder;
}

void remove_scratch() {
    std::error_code ec;
    std::filesystem::remove_all(scratch(), ec);
}

// One scratch writable folder per process, emptied before each input, removed at exit.
void fresh_folder() {
    if (scratch().empty()) {
        std::string pattern =
            (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/fuzz-award-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        scratch() = pattern;
        std::atexit(remove_scratch);
        plat::set_log_sink([](const std::string&, const std::string&) {});
        plat::Files::instance().set_writable_dir(pattern);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fresh_folder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CandyMagic magic;
    magic.pub_life = 3;
    const CandyMagic before = magic;
    magic.of_award_by_string(text);

    if (magic.pub_money1 < before.pub_money1 || magic.pub_life < before.pub_life) __builtin_trap();
    if (magic.life_free_second < before.life_free_second) __builtin_trap();
    if (magic.map_magic.size() != before.map_magic.size()) __builtin_trap();
    for (const auto& [name, one] : before.map_magic) {
        if (magic.map_magic.at(name).il_count < one.il_count) __builtin_trap();
    }
    std::error_code ec;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec)) {
        if (entry.path().filename() != CandyMagic::record) __builtin_trap();
        ++files;
    }
    if (files != 1) __builtin_trap();  // saved once, also when nothing was granted
    return 0;
}
