#pragma once

// A scratch folder for fuzz targets that read and write records: one per process, in memory
// where /dev/shm is writable, removed at exit. Log lines are dropped, since bad input makes
// many and the fuzzer's own output must stay readable.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"

inline const std::string& fuzz_scratch(const char* name) {
    static const std::string folder = [name] {
        std::string pattern =
            (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/fuzz-") + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        plat::set_log_sink([](const std::string&, const std::string&) {});
        return pattern;
    }();
    static const bool removed_at_exit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        });
        return true;
    }();
    (void)removed_at_exit;
    return folder;
}

// Removes everything inside the folder, keeping the folder.
inline void fuzz_empty(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}
