/*
 * Points the platform's file layer at a writable folder and a developer folder for as long as the
 * object lives. The writable folder is set first and the developer folder second; the destructor
 * resets the paths it has to and deletes the temporary folders.
 */
#include "HostRecords.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/Files.h"

namespace {
// A new folder under the system's temporary folder; "" with an error line naming `what` when
// it cannot be made.
std::string make_temporary(const char* stem, const char* what) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp replaces the X's inside the string itself, so pattern holds the real path
    // afterwards.
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "error: cannot make a temporary %s folder\n", what);
        return "";
    }
    return pattern;
}
}  // namespace

HostRecords::~HostRecords() {
    std::error_code ec;
    if (!developer_.empty()) {
        // The path is reset before the folder is deleted, so the file layer does not keep pointing
        // at a removed folder.
        plat::Files::instance().set_developer_dir("");
        std::filesystem::remove_all(developer_, ec);
    }
    if (!temporary_) return;
    plat::Files::instance().set_writable_dir("");
    std::filesystem::remove_all(folder_, ec);
}

bool HostRecords::use_temporary_developer() {
    const std::string pattern = make_temporary("host-developer", "developer");
    if (pattern.empty()) return false;
    developer_ = pattern;
    plat::Files::instance().set_developer_dir(pattern);
    return true;
}

bool HostRecords::use(const std::string& dir) {
    std::error_code ec;
    if (dir.empty() || !std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "error: records folder \"%s\" is not a folder\n", dir.c_str());
        return false;
    }
    folder_ = dir;
    plat::Files::instance().set_writable_dir(dir);
    return use_temporary_developer();
}

bool HostRecords::use_temporary() {
    const std::string pattern = make_temporary("host-records", "records");
    if (pattern.empty()) return false;
    folder_ = pattern;
    // Set before the developer folder is tried, so that the records folder is removed even if that
    // step fails.
    temporary_ = true;
    plat::Files::instance().set_writable_dir(pattern);
    return use_temporary_developer();
}
