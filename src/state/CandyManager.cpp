#include "state/CandyManager.h"

#include <cmath>
#include <cstdlib>

#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/AtomicWrite.h"
#include "core/PF.h"
#include "core/PendingBuyResults.h"
#include "core/PFJava.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Handle.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/SkeletonData.h"
#include "state/CandyMagic.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"
#include "state/CandyTask.h"
#include "state/SafeNumbers.h"

CandyManager* g = nullptr;
CandyManager* pub_game = nullptr;

namespace {
// Made while the library loads and never deleted: scenes and callbacks may reach `g` until the
// process ends.
struct InstallManager {
    InstallManager() { g = pub_game = new CandyManager(); }
};
InstallManager install_manager;

constexpr const char* kTag = "manager";

// The stored text of a setting under its name, or the older name when that is empty.
std::string read_setting(const char* name, const char* old_name) {
    std::string text = PF::read_string(name);
    if (text.empty()) text = PF::read_string(old_name);
    return text;
}

// "app_same_bomb_type": 2 and 3 are kept, anything else gives 1; a value that is there but not
// 1, 2 or 3 is logged.
std::int32_t same_bomb_type(const std::string& text) {
    const CheckedNumber n = read_checked(text, 0, 3);
    if (n.in_range && (n.value == 2 || n.value == 3)) return static_cast<std::int32_t>(n.value);
    if (!text.empty() && !(n.in_range && n.value == 1)) {
        plat::log(kTag, std::string(CandyManager::config_asset) + ": app_same_bomb_type = " + log_text(text) +
                            " is not 1, 2 or 3; 1 is used");
    }
    return 1;
}

// The seed of the random generator: the engine's wall clock in whole seconds.
unsigned clock_seed() {
    const double seconds = plat::Clock::instance().wall_seconds();
    constexpr double limit = 9.0e18;  // inside int64
    if (!(std::fabs(seconds) < limit)) return 0;
    return static_cast<unsigned>(static_cast<std::int64_t>(std::trunc(seconds)));
}

bool ends_with(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// The model objects are made unloaded here (in the order of the fields); of_init_app_data loads
// them.
CandyManager::CandyManager()
    : magic(new CandyMagic()),
      task(new CandyTask()),
      rush_lv(new CandyRushLv()),
      star_box(new CandyStarBox()),
      track(new CandyQuiroTrack()) {}

CandyManager::~CandyManager() {
    delete stage;
    delete screen;
    delete target;
    delete radio;
    delete radio_egg;
    delete radio_egg_good;
    delete magic;
    delete task;
    delete rush_lv;
    delete star_box;
    delete track;
    for (plat::SkeletonData* data : longmap_skeletons) {
        if (data != nullptr) data->release();
    }
    for (plat::SkeletonData* data : {skeleton_symbol_tool, skeleton_loading, skeleton_symbol_bomb}) {
        if (data != nullptr) data->release();
    }
}

void CandyManager::of_init_app_data() {
    // 1. Counters of the run.
    ii_dialog_count = 0;
    ii_pause_count = 0;

    // 2. Screen scales against the 480 x 800 design size.
    const plat::Extent size = plat::Director::instance().visible_size();
    scale_x = size.width / 480;
    scale_y = size.height / 800;
    scale = scale_x;
    visible_size = size;

    // 3 to 5. Application switches; a missing file (logged) or key gives the defaults.
    std::string config;
    plat::read_asset(config_asset, config);
    ib_use_line_movie = PF::key_format(config, "ib_use_line_movie") == "true";
    ii_app_same_bomb_type = same_bomb_type(PF::key(config, "app_same_bomb_type"));

    // 6. Sound and music stay on unless their setting is exactly "false".
    ib_sound = ib_music = true;
    if (read_setting(music_record, music_old_record) == "false") ib_music = false;
    if (read_setting(sound_record, sound_old_record) == "false") ib_sound = false;

    // 7. One seed per run; the daily task draws its target from it.
    std::srand(clock_seed());

    // 8. The model objects' records, in this order. Each keeps its defaults in memory and
    // writes nothing when its record is there but cannot be read. Temporary files of saves cut
    // short by an earlier end of the process go first.
    remove_temp_leftovers(plat::Files::instance().writable_dir());
    magic->of_load();
    task->of_load();
    rush_lv->of_load_config();
    star_box->of_load_info();
    track->of_load_track_info();

    // Purchase results the Java side reported that a kill kept from being credited: those above
    // the economy's applied number, in order; none while the economy's record is unreadable.
    PendingBuyResults::instance().of_replay(*magic);

    // 9. The last run ended inside a new level: that counts as a failed level of the rush event.
    // While the rush record cannot be read, the flag stays for the next start-up.
    if (of_level_progress_is_dong()) {
        if (rush_lv->ib_load_failed) {
            plat::log(kTag, std::string("level left in progress kept: record ") + CandyRushLv::record +
                                " could not be read");
        } else {
            rush_lv->of_fail();
            of_level_progress_save(2);
        }
    }

    // 10. The country picks the layout variants; "en" without the Java method.
    str_country = PFJava::of_get_country();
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
        plat::log(kTag, std::string("level-in-progress flag not saved: ") + level_progress_record);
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
