#include "platform/Director.h"

#include "platform/EngineThread.h"

namespace plat {

Director& Director::instance() {
    static Director director;
    return director;
}

void Director::configure(const Config& config) {
    PLAT_ENGINE_THREAD();
    visible_ = config.visible;
    window_ = config.window;
    if (config.epoch) clock().set_epoch(*config.epoch);
}

void Director::reset() {
    PLAT_ENGINE_THREAD();
    visible_ = Config{}.visible;
    window_ = Config{}.window;
    clock().reset();
}

}  // namespace plat
