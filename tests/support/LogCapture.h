#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

// Collects log lines as "tag: text" while alive, instead of printing them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line contains the text.
    bool contains(const std::string& text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    plat::LogSink previous_;
};
