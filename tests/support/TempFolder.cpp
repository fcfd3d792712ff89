/*
 * Creates a uniquely named folder, makes it the writable folder that plat::Files reports, and
 * undoes both on destruction. Its own file access goes straight to the disk, so tests can plant or
 * inspect raw bytes.
 */
#include "TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/Files.h"

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
    previous_ = plat::Files::instance().writable_dir();
    plat::Files::instance().set_writable_dir(path_);
}

TempFolder::~TempFolder() {
    plat::Files::instance().set_writable_dir(previous_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void TempFolder::write(const std::string& name, const std::string& text) const {
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    // Stream-buffer iterators keep whitespace and line ends as they are.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
