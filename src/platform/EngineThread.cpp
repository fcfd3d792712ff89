/*
 * Keeps the first caller's thread id in a static, initialised once even under concurrent calls.
 */
#include "platform/EngineThread.h"

#include <atomic>
#include <thread>

namespace plat {

bool on_engine_thread() {
    static const std::thread::id engine = std::this_thread::get_id();
    return std::this_thread::get_id() == engine;
}

}  // namespace plat
