#pragma once

#include <string>

// The host's writable folder: one given on the command line (kept), or a fresh temporary
// folder removed when this object goes. Either way the developer folder (level overrides read
// at a level start, the board view's cell positions written) is a fresh temporary folder,
// removed when this object goes.
class HostRecords {
public:
    HostRecords() = default;
    ~HostRecords();
    HostRecords(const HostRecords&) = delete;
    HostRecords& operator=(const HostRecords&) = delete;

    // Uses an existing folder; prints an error and returns false when it is not one.
    bool use(const std::string& dir);
    // Makes and uses a temporary folder; prints an error and returns false when that fails.
    bool use_temporary();
    const std::string& folder() const { return folder_; }

private:
    // Makes and uses the temporary developer folder; prints an error and returns false when
    // that fails.
    bool use_temporary_developer();

    std::string folder_;
    bool temporary_ = false;
    std::string developer_;
};
