#include "state/CandyManager.h"

#include <cmath>

#include "core/PF.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "state/CandyMagic.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"

CandyManager* g = nullptr;
CandyManager* pub_game = nullptr;

namespace {
// Made while the library loads and never deleted: scenes and callbacks may reach `g` until the
// process ends.
struct InstallManager {
    InstallManager() { g = pub_game = new CandyManager(); }
};
InstallManager install_manager;

bool ends_with(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// The economy and the rush event are plain objects here; they are loaded at start-up.
CandyManager::CandyManager() : magic(new CandyMagic()), rush_lv(new CandyRushLv()) {}

CandyManager::~CandyManager() {
    delete stage;
    delete magic;
    delete rush_lv;
}

bool CandyManager::is_tiny_screen() const { return visible_size.width < 241 && visible_size.height < 321; }

void CandyManager::play_sound(const std::string& file) {
    if (!ib_sound) return;
    const auto found = sound_last_time.find(file);
    const double last = found == sound_last_time.end() ? 0.0 : found->second;
    if (std::fabs(plat::Clock::instance().now() - last) > 0.05) {
        plat::Audio::instance().play_effect(file, false, 1, 0, 1);
        sound_last_time[file] = plat::Clock::instance().now();
    }
}

void CandyManager::play_music(const std::string& file) {
    if (ib_music) plat::Audio::instance().play_music(file, true);
}

bool CandyManager::of_level_progress_is_dong() const {
    std::string text = PF::read_string(level_progress_record);
    if (text.empty()) text = PF::read_string(level_progress_old_record);
    return text == "true";
}

void CandyManager::of_level_progress_save(int state) {
    if (!PF::save_string(level_progress_record, state == 1 ? "true" : "false")) {
        plat::log("manager", std::string("level-in-progress flag not saved: ") + level_progress_record);
    }
}

void CandyManager::of_set_ui_by_country(plat::Node* node) const {
    if (node == nullptr) return;
    const bool zh = str_country == "zh";
    // Depth first, pre-order; each node's children are retained before they are walked, so one
    // removed meanwhile is still visited safely. A stack instead of recursion bounds the depth.
    std::vector<plat::Handle<plat::Node>> pending;
    pending.emplace_back(node);
    while (!pending.empty()) {
        plat::Handle<plat::Node> at = std::move(pending.back());
        pending.pop_back();
        const std::string& name = at->name();
        if (name.size() >= 4) {
            if (ends_with(name, "_zh")) {
                at->set_visible(zh);
            } else if (ends_with(name, "_en")) {
                at->set_visible(!zh);
            }
        }
        const auto& children = at->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it);
    }
}
