/*
 * Replaces a file by filling a temporary one beside it, syncing that and renaming it over the
 * target, so a reader finds either the old text or the new. A failure up to the rename goes
 * through one helper, which deletes the temporary file if there is one and logs the reason. After
 * the rename the folder is synced and leftover temporary files of the same record are removed.
 */
#include "core/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/RecordNames.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
bool fail(const std::string& path, const std::string& why, const std::string& temp) {
    if (!temp.empty()) ::unlink(temp.c_str());
    plat::log("records", "cannot write " + path + ": " + why);
    return false;
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop moves on by what it took; a call
        // interrupted by a signal is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename changes the folder, which needs its own sync to outlast a power loss. Errors are
// ignored, as the file is already replaced.
void sync_folder(const std::string& path) {
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

bool write_file_atomic(const std::string& path, const std::string& text) {
    if (path.empty()) return fail(path, "empty path", "");
    if (plat::Files::instance().consume_failure(path)) return fail(path, "injected I/O error", "");

    std::vector<char> temp(path.begin(), path.end());
    const char suffix[] = ".tmp.XXXXXX";
    // sizeof counts the closing NUL, which mkstemp() needs; it overwrites the six X in place.
    temp.insert(temp.end(), suffix, suffix + sizeof suffix);
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(path, std::strerror(errno), "");
    const std::string temp_path(temp.data());

    const std::size_t size = ::strnlen(text.data(), text.size());
    if (!write_all(fd, text.data(), size)) {
        // Saved first, since close() may change errno.
        int err = errno;
        ::close(fd);
        return fail(path, std::strerror(err), temp_path);
    }
    ::fchmod(fd, 0644);
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail(path, std::strerror(err), temp_path);
    }
    if (::close(fd) != 0) return fail(path, std::strerror(errno), temp_path);
    if (::rename(temp_path.c_str(), path.c_str()) != 0) return fail(path, std::strerror(errno), temp_path);
    sync_folder(path);
    const auto slash = path.rfind('/');
    if (slash != std::string::npos) remove_temp_leftovers(path.substr(0, slash + 1), path.substr(slash + 1));
    return true;
}

void remove_temp_leftovers(const std::string& folder, const std::string& record) {
    if (folder.empty()) return;
    std::error_code ec;
    std::vector<std::filesystem::path> leftovers;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        const std::string name = it->path().filename().string();
        // The separate error code keeps a failed type check from ending the scan, whose loop stops
        // on ec.
        if (record_names::is_temp_file_of(name, record) && it->is_regular_file(type_ec)) {
            leftovers.push_back(it->path());
        }
    }
    for (const std::filesystem::path& leftover : leftovers) {
        if (std::filesystem::remove(leftover, ec)) plat::log("records", "removed leftover " + leftover.string());
    }
}
