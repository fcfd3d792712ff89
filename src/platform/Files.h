#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace plat {

enum class ReadStatus { missing, read, failed };

struct ReadResult {
    std::string text;
    ReadStatus status = ReadStatus::missing;
};

// The engine's file utilities: where assets and writable records live, and whole-file reads.
// One instance per process; its folders are set before other threads start.
class Files {
public:
    static constexpr std::size_t max_file_size = 16u * 1024u * 1024u;
    static constexpr std::size_t max_name_length = 200;

    static Files& instance();

    // A folder setting gets a trailing "/" unless empty.
    void set_asset_root(const std::string& dir);
    const std::string& asset_root() const { return asset_root_; }
    // Empty means no writable folder: writes are refused and reads give "".
    void set_writable_dir(const std::string& dir);
    const std::string& writable_dir() const { return writable_dir_; }
    void set_developer_dir(const std::string& dir);
    const std::string& developer_dir() const { return developer_dir_; }

    // Full path of an asset; "" when the name is not a plain relative path.
    std::string full_path(const std::string& asset) const;

    // Whole file as text; "" when missing or unreadable.
    std::string read_text(const std::string& path);
    // Whole file with what happened: missing (no log), read, or failed (logged).
    ReadResult read(const std::string& path);
    bool exists(const std::string& path) const;

    // 1 to 200 characters of letters, digits, '_', '-' and '.', never "." nor containing "..".
    static bool is_plain_name(std::string_view name);
    // Plain names joined by "/": not absolute, no empty, "." or ".." segment.
    static bool is_plain_path(std::string_view path);

    // Test hook: the next read or write of this name (the whole path or its last segment)
    // fails as an I/O error would.
    void fail_next(const std::string& name);
    // Consumes a pending failure for this path; true when one was pending.
    bool consume_failure(const std::string& path);

private:
    Files();

    std::string asset_root_;
    std::string writable_dir_;
    std::string developer_dir_;
    std::mutex hook_mutex_;
    std::multiset<std::string> pending_failures_;
};

}  // namespace plat
