/*
 * Loads asset text for the host's commands and explains each failure on stderr. host_read_level()
 * builds on host_read_asset() and then looks for at least one level key, so that some other text
 * file is not taken for a level.
 */
#include "HostAssets.h"

#include <cstdio>
#include <string_view>

#include "board/LevelFormat.h"
#include "platform/Files.h"

bool host_read_asset(const std::string& asset, std::string& text) {
    auto& files = plat::Files::instance();
    const std::string path = files.full_path(asset);
    if (path.empty()) {
        std::fprintf(stderr, "error: asset name \"%s\" is not a plain relative path\n", asset.c_str());
        return false;
    }
    plat::ReadResult result = files.read(path);
    // A missing file and an unreadable one get separate messages; in both cases text is left
    // unchanged.
    if (result.status == plat::ReadStatus::missing) {
        std::fprintf(stderr, "error: asset \"%s\" not found under %s\n", asset.c_str(), files.asset_root().c_str());
        return false;
    }
    if (result.status == plat::ReadStatus::failed) {
        std::fprintf(stderr, "error: asset \"%s\" could not be read\n", asset.c_str());
        return false;
    }
    text = std::move(result.text);
    return true;
}

bool host_read_level(const std::string& asset, std::string& text) {
    if (!host_read_asset(asset, text)) return false;
    const auto has_pair = [&](std::string_view key) {
        const std::string tag = "[" + std::string(key) + "]";
        const std::size_t open = text.find(tag);
        // A key counts only when its tag occurs twice, as in "[config]5[config]". The second
        // search starts behind the first tag, or it would find the same one again.
        return open != std::string::npos && text.find(tag, open + tag.size()) != std::string::npos;
    };
    for (const char* key : {"config", "radio", "target", "screen", "help", "row_count", "column_count", "color_count",
                            "moves_total", "time_total"}) {
        if (has_pair(key)) return true;
    }
    for (const level_format::Key& key : level_format::keys) {
        if (has_pair(key.name)) return true;
    }
    std::fprintf(stderr, "error: %s: not a level: no level keys\n", host_printable(asset).c_str());
    return false;
}

std::string host_printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
        // As unsigned they are kept, so UTF-8 text survives, while a newline becomes \x0a.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}
