#pragma once

#include <functional>
#include <string>

namespace plat {

// Writes one line "tag: text" to stderr, or to the sink a test installed. Safe from any thread.
void log(const std::string& tag, const std::string& text);

using LogSink = std::function<void(const std::string& tag, const std::string& text)>;

// Replaces the sink (an empty one restores stderr) and returns the previous one.
LogSink set_log_sink(LogSink sink);

}  // namespace plat
