/*
 * Brings the game up on its first screen and leads on to the level map. init starts the manager,
 * fits the layout to the screen and fills two queues of names; of_load_buf then takes one name per
 * timed call until both are empty, loads the shared skeleton data and leads through
 * of_load_buf_end to init_post, which reveals the play button. The consent poll runs beside that
 * chain on its own timer. A press goes through on_play_post, which starts the closing leaves, to
 * on_play, which prepares the model and pushes the map.
 */
#include "scenes/LayerMenu.h"

#include "core/ConfigSections.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogGDPR.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "platform/Actions.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/KeyListener.h"
#include "platform/Layout.h"
#include "platform/LoadingBar.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SkeletonData.h"
#include "platform/Timeline.h"
#include "scenes/LayerStageMap.h"
#include "scenes/Leaves.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStage.h"

namespace {
// Pauses between loading steps, in seconds. With 20 sounds and 5 sheets they add up to 20 * 0.03 +
// 5 * 0.2 + 0.5 = 2.1 s, on top of the loading itself.
constexpr double sound_step = 0.03;
constexpr double sheet_step = 0.2;
constexpr double skeleton_step = 0.5;
constexpr double gdpr_poll = 0.1;
constexpr double play_delay = 1.0;
constexpr int leaves_close_frame = 35;

// Skeleton data kept by the manager: one reference of its own.
plat::SkeletonData* keep_skeleton(const std::string& base) {
    plat::SkeletonData* data = plat::SkeletonData::load(base + ".json", base + ".atlas", 1);
    data->retain();
    return data;
}

// Takes the slot by reference so that it is null once released; a second call then does nothing
// instead of releasing twice.
void drop_skeleton(plat::SkeletonData*& data) {
    if (data != nullptr) data->release();
    data = nullptr;
}

// Preload and sheet names come from outside text: only plain asset paths are used.
bool plain_asset(const std::string& name, const char* what) {
    if (plat::Files::is_plain_path(name)) return true;
    plat::log("home", std::string(what) + " \"" + name + "\" is not a plain asset path; skipped");
    return false;
}
}  // namespace

plat::Scene* LayerMenu::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerMenu* layer = plat::make<LayerMenu>()) scene->add_child(layer);
    return scene;
}

bool LayerMenu::init() {
    if (!plat::Layer::init()) return false;
    // The manager's start-up comes before anything reads or saves the economy: a purchase
    // credited on unloaded defaults would save them over the player's record.
    if (g != nullptr) g->of_init_app_data();

    node_root = plat::layout::load(layout_file);
    node_root->set_position(0, 0);
    add_child(node_root, 3);
    const DialogLayout layout(node_root, layout_file);

    const plat::Extent visible = plat::Director::instance().visible_size();
    const bool wide = visible.height > 0 && visible.width / visible.height > wide_ratio;
    layout.show("sp_back_fat", wide);
    layout.show("sp_back_normal", !wide);
    if (wide) {
        const float s = g != nullptr ? g->scale_y : 1;
        node_root->set_scale(s);
        // Centres the scaled layout: one 500 wide at scale 2 on a 1536 wide screen gets x = (1536
        // - 1000) / 2 = 268.
        node_root->set_x((visible.width - node_root->content_size().width * s) / 2);
    } else {
        node_root->set_scale(g != nullptr ? g->scale_x : 1);
        node_root->set_x(0);
    }
    if (plat::Node* up = layout.find("node_up"); up != nullptr && up->parent() != nullptr) {
        float top = visible.height;
        // On very tall screens the upper group hangs below the real top edge: at 1080 x 2400 the
        // ratio is 2.22, so it goes to 1.9 * 1080 = 2052. to_local is needed because the group's
        // parent lies inside the scaled layout.
        if (visible.width > 0 && visible.height / visible.width > tall_ratio) top = tall_ratio * visible.width;
        up->set_y(up->parent()->to_local({0, top}).y);
    }
    layout.show("button_play", false);

    of_init_buf_list();
    of_load_buf();

    if (g != nullptr) {
        g->of_pub_cal_date_used(0);
        if (g->track != nullptr) g->track->str_page = "home";
    }
    of_load_video_config();

    // Answers of the Java side are applied at the start of a tick, and this runs inside the
    // launch before any tick: an answer given before the first frame still counts.
    if (g != nullptr && g->magic != nullptr) g->magic->ii_gdpr_state = GdprState::UNKNOWN;
    DialogLayout::after(this, gdpr_poll, [this] { on_gdpr_wait(); });
    return true;
}

void LayerMenu::of_init_buf_list() {
    PUI::of_add_cache("tex/particle_tex");
    std::string config;
    // A missing configuration is logged by the reader and leaves both lists empty.
    plat::read_asset(preload_file, config);
    for (const std::string& name : config_lines(config, "sound")) sound_list.push_back("music/" + name);
    picture_list = config_lines(config, "picture");
    // The starting sizes are kept because of_load_buf empties the queues and needs the full count
    // as the bar's 100 percent.
    sound_total = static_cast<float>(sound_list.size());
    picture_total = static_cast<float>(picture_list.size());
}

// One call handles one name and schedules the next, so the screen can be drawn between items.
// Sounds go first, then sheets; the call that finds both queues empty loads the skeletons and ends
// the chain.
void LayerMenu::of_load_buf() {
    const float total = sound_total + picture_total;
    if (total > 0) {
        if (auto* bar = PUI::of_find_by_name(node_root, "loadingbar_percent")) {
            if (auto* loading = bar->as<plat::LoadingBar>()) {
                // Counted before this call takes its name: 25 names with 10 left show 60, and the
                // final call shows 100. A total of 0 skips the bar, which avoids dividing by zero.
                const auto left = static_cast<float>(sound_list.size() + picture_list.size());
                loading->set_percent(100 - left * 100 / total);
            }
        }
    }
    if (!sound_list.empty()) {
        const std::string sound = sound_list.front();
        sound_list.pop_front();
        // A rejected name is already off the queue and the next step is still scheduled, so a bad
        // entry does not stall the loading.
        if (plain_asset(sound, "sound")) plat::Audio::instance().preload_effect(sound);
        steps_.run_after(this, sound_step, [this] { of_load_buf(); });
        return;
    }
    if (!picture_list.empty()) {
        const std::string sheet = picture_list.front();
        picture_list.pop_front();
        if (plain_asset(sheet, "sprite sheet")) PUI::of_add_cache(sheet);
        steps_.run_after(this, sheet_step, [this] { of_load_buf(); });
        return;
    }
    if (g != nullptr) {
        // References held from an earlier load are given back before the slots are filled again.
        // The order of the nine longmap entries matters: LayerStageMap uses entry 0 for
        // "background_0" and entry j + 1 for the nodes named "sp_longmap" + j.
        for (plat::SkeletonData*& data : g->longmap_skeletons) drop_skeleton(data);
        g->longmap_skeletons.clear();
        for (int i = 0; i <= 8; ++i) {
            g->longmap_skeletons.push_back(keep_skeleton("spine/longmap/longmap" + std::to_string(i)));
        }
        drop_skeleton(g->skeleton_loading);
        g->skeleton_loading = keep_skeleton("spine/loading");
        g->loading_animations = {"rabbitcheering", "rabbitsmile", "rocket", "toy"};
        drop_skeleton(g->skeleton_symbol_bomb);
        g->skeleton_symbol_bomb = keep_skeleton("spine/spine_symbol_bomb");
        drop_skeleton(g->skeleton_symbol_tool);
        g->skeleton_symbol_tool = keep_skeleton("spine/symbol_tool");
    }
    steps_.run_after(this, skeleton_step, [this] { of_load_buf_end(); });
}

void LayerMenu::of_load_buf_end() {
    PFJava::of_oriad_hide();
    init_post();
}

void LayerMenu::init_post() {
    const DialogLayout layout(node_root, layout_file);
    layout.show("sprite_loading_frame", false);
    if (auto* play = dialog_widget<plat::Button>(layout, "button_play")) {
        play->set_visible(true);
        play->add_click_listener([this](plat::Widget*) { on_play_post(); });
        // One cycle lasts 2 s and ends at scale 1, where the next begins, so the pulse repeats
        // without a jump.
        play->run_action(plat::action::repeat_forever(plat::action::sequence(
            {plat::action::scale_to(0.5, 1.03f, 0.97f), plat::action::scale_to(1, 0.97f, 1.03f),
             plat::action::scale_to(0.5, 1, 1)})));
    }
    plat::KeyListener* keys = plat::KeyListener::attach(this);
    keys->on_released = [this](int code) { onKey(code); };
    if (g != nullptr) {
        g->play_music(menu_music);
        g->of_track_function("n_event_home");
    }
}

void LayerMenu::of_load_video_config() {
    std::string config;
    plat::read_asset(video_config_file, config);
    const auto hand_over = [&config](const char* section, auto write) {
        const PlacementRead read = read_placements(config, section, video_config_file);
        for (const std::string& message : read.skipped) plat::log("home", message);
        for (const PlacementLine& line : read.lines) write(line.name, line.values[0], line.values[1], line.values[2]);
    };
    hand_over("video_names", PFJava::of_write_video_info);
    hand_over("ad_names", PFJava::of_write_interstitial_info);
}

void LayerMenu::on_gdpr_wait() {
    // Without a manager the state counts as NO_SHOW, which ends the poll instead of repeating it
    // for good.
    const std::int32_t state = g != nullptr && g->magic != nullptr ? g->magic->ii_gdpr_state : GdprState::NO_SHOW;
    if (state == GdprState::UNKNOWN) {
        DialogLayout::after(this, gdpr_poll, [this] { on_gdpr_wait(); });
        return;
    }
    if (state != GdprState::SHOW) return;
    if (PF::read_string(DialogGDPR::shown_record) == "true") {
        PFJava::of_loadad();
    } else {
        DialogPub::make<DialogGDPR>(this, 998, nullptr);
    }
}

void LayerMenu::on_play_post() {
    const Leaves leaves = Leaves::make(this, "csb_leaves_loading_gaming", 2000);
    leaves.timeline->play(0, leaves_close_frame, false);
    // The map waits 1 s behind the closing leaves. The button is disabled in the meantime, since a
    // second press would schedule a second push.
    DialogLayout::after(this, play_delay, [this] { on_play(); });
    dialog_sound(click_sound);
    if (auto* play = PUI::of_find_by_name(node_root, "button_play")) {
        if (auto* button = play->as<plat::Button>()) button->set_enabled(false);
    }
}

void LayerMenu::on_play() {
    PFJava::of_iconad_hide();
    if (g == nullptr) return;
    // The model is prepared before createScene, because the map's init reads the manager's level
    // number.
    g->of_init_model("001");
    if (g->stage != nullptr) g->stage->ib_from_menu = true;
    plat::Director::instance().push(LayerStageMap::createScene());
    PFJava::of_static_call_submit_score(0, g->stage != nullptr ? g->stage->il_max_stage_index : 0, false);
    g->of_track_function("n_event_home_play_button");
    std::string passed = PF::read_string("vekt_tongguo_passed_lv");
    // The second key is read when the first holds nothing; if both are empty, an empty amount is
    // sent.
    if (passed.empty()) passed = PF::read_string("passed_lv");
    AnalyticsPayload()
        .add(AnalyticsKey::BALANCE, g->magic != nullptr ? g->magic->pub_money1 : 0)
        .add(AnalyticsKey::AMOUNT, passed)
        .add(AnalyticsKey::EXTRA, PFJava::of_get_lumtar_level())
        .add(AnalyticsKey::CHANGE, g->stage != nullptr ? g->stage->of_get_star_count_all() : 0)
        .send(AnalyticsEvent::HOME_PLAY);
}

void LayerMenu::onKey(int code) {
    if (code == plat::key::back || code == plat::key::backspace) PFJava::of_static_call_pubfun_void("of_exit");
}
