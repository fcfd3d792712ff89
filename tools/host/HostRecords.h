#pragma once

#include <string>

// The host's writable folder: one given on the command line (kept), or a fresh temporary
// folder removed when this object goes.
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
    std::string folder_;
    bool temporary_ = false;
};
