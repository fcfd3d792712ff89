/*
 * Swaps in a log sink that stores each line under a mutex, and hands the previous sink back on
 * destruction. The sink holds `this`, so the object must stay where it was built.
 */
#include "LogCapture.h"

LogCapture::LogCapture() {
    previous_ = plat::set_log_sink([this](const std::string& tag, const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(tag + ": " + text);
    });
}

LogCapture::~LogCapture() { plat::set_log_sink(std::move(previous_)); }

// Returns a copy, so callers can read it without the lock.
std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}
