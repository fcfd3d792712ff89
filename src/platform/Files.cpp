/*
 * Checks asset names, builds their paths and reads whole files. full_path vets a name and puts
 * asset_root_ in front without looking at the disk; read takes a path as given and reports
 * missing, read or failed. It logs its failures and leaves their text empty. Failures asked for
 * through fail_next are used up inside read by consume_failure, under hook_mutex_.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"

#ifndef PLAT_DEFAULT_ASSET_ROOT
#define PLAT_DEFAULT_ASSET_ROOT "assets/"
#endif

namespace plat {

namespace {
std::string with_slash(const std::string& dir) {
    // An empty folder stays empty; adding the slash would turn it into the filesystem root.
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

bool plain_char(char c) {
    // Fixed ASCII ranges do not depend on the locale, as isalnum would.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}
}  // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

Files::Files()
    : asset_root_(with_slash(PLAT_DEFAULT_ASSET_ROOT)), developer_dir_("/sdcard/kestowin_candy/") {}

void Files::set_asset_root(const std::string& dir) { asset_root_ = with_slash(dir); }
void Files::set_writable_dir(const std::string& dir) { writable_dir_ = with_slash(dir); }
void Files::set_developer_dir(const std::string& dir) { developer_dir_ = with_slash(dir); }

bool Files::is_plain_name(std::string_view name) {
    if (name.empty() || name.size() > max_name_length || name == ".") return false;
    // Refuses two dots in a row anywhere, so "a..b" fails as well.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (!plain_char(c)) return false;
    }
    return true;
}

bool Files::is_plain_path(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? end : end - start);
        // A leading, trailing or doubled slash gives an empty segment, which is refused: "a//b"
        // splits into "a", "" and "b".
        if (!is_plain_name(segment)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::string Files::full_path(const std::string& asset) const {
    if (!is_plain_path(asset)) {
        log("files", "refused asset name \"" + asset + "\"");
        return "";
    }
    return asset_root_ + asset;
}

std::string Files::read_text(const std::string& path) { return read(path).text; }

ReadResult Files::read(const std::string& path) {
    ReadResult result;
    if (path.empty()) return result;
    // Asked before the disk, so a missing file can fail this way too.
    if (consume_failure(path)) {
        log("files", "cannot read " + path + ": injected I/O error");
        result.status = ReadStatus::failed;
        return result;
    }
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    // Tested ahead of ec, which can also be set when the file does not exist.
    if (st.type() == std::filesystem::file_type::not_found) return result;
    if (ec) {
        log("files", "cannot read " + path + ": " + ec.message());
        result.status = ReadStatus::failed;
        return result;
    }
    if (st.type() != std::filesystem::file_type::regular) {
        log("files", "cannot read " + path + ": not a regular file");
        result.status = ReadStatus::failed;
        return result;
    }
    auto size = std::filesystem::file_size(path, ec);
    // The size is checked before loading and once more after, as the file may grow in between.
    if (ec || size > max_file_size) {
        log("files", "cannot read " + path + (ec ? ": " + ec.message() : std::string(": larger than 16 MiB")));
        result.status = ReadStatus::failed;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("files", "cannot read " + path + ": " + std::strerror(errno));
        result.status = ReadStatus::failed;
        return result;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > max_file_size) {
        log("files", "cannot read " + path + ": read error");
        result.status = ReadStatus::failed;
        return result;
    }
    result.text = std::move(text);
    result.status = ReadStatus::read;
    return result;
}

bool Files::exists(const std::string& path) const {
    // With ec the call does not throw; an error counts as not existing.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

void Files::fail_next(const std::string& name) {
    std::lock_guard<std::mutex> lock(hook_mutex_);
    // The set keeps duplicates, so naming a file twice fails two operations.
    pending_failures_.insert(name);
}

bool Files::consume_failure(const std::string& path) {
    std::lock_guard<std::mutex> lock(hook_mutex_);
    if (pending_failures_.empty()) return false;
    auto slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // The whole path is tried first and one entry is used per call: after one fail_next("a.txt"),
    // reading "x/a.txt" fails once.
    for (const std::string& key : {path, last}) {
        auto it = pending_failures_.find(key);
        if (it != pending_failures_.end()) {
            pending_failures_.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace plat
