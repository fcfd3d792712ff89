/*
 * Sends each log line to the installed sink or else to stderr, with one mutex guarding both the
 * writing and the swapping of sinks.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace plat {

namespace {
// Made at first use, so logging works even during static initialization.
std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}
LogSink& current_sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void log(const std::string& tag, const std::string& text) {
    // The lock is held while the sink runs, so a sink must not call log() or set_log_sink().
    std::lock_guard<std::mutex> lock(sink_mutex());
    if (current_sink()) {
        current_sink()(tag, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
}

LogSink set_log_sink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sink_mutex());
    LogSink previous = std::move(current_sink());
    current_sink() = std::move(sink);
    return previous;
}

}  // namespace plat
