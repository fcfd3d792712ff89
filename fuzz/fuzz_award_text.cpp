// Award texts on any bytes, granted on a fresh economy: never a lower balance, and nothing
// written but the economy record. The chest's reading of the same text gives counts from 0 up,
// and only for kinds whose names the text holds.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "dialogs/DialogAwardBox.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"

namespace {
const std::string& scratch() { return fuzz_scratch("award"); }

// The writable folder, emptied before each input.
void fresh_folder() {
    plat::Files::instance().set_writable_dir(scratch());
    fuzz_empty(scratch());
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

    const DialogAwardBox::AwardCounts counts = DialogAwardBox::of_parse_award(text);
    for (const AwardBoxKind& kind : award_box_kinds) {
        const auto& count = counts[static_cast<std::size_t>(kind.type)];
        if (!count) continue;
        if (*count < 0 || text.find(kind.award_name) == std::string::npos) __builtin_trap();
    }
    return 0;
}
