/*
 * Works out which of seven daily gifts is due from the stored record of the last claim, shows it,
 * and grants it once, plain or doubled after a rewarded video. The due day comes from comparing
 * the record's date with the numbers for today and yesterday, and il_day holds it from building to
 * granting. Both ways of claiming end in of_award_do, which reports the items, stores the claim,
 * grants the gift and plays a closing show. The video path gets there by polling the shared video
 * state.
 */
#include "dialogs/DialogSevenDayGift.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "core/RecordCheck.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyTask.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "sevenday";

// An award text lists name,count items parted by semicolons. The doubled text is written out and
// not computed, so changing a gift means changing both texts and the pictures.
struct DayReward {
    const char* award;
    const char* doubled;
    std::vector<const char*> pictures;
};

const DayReward& reward(std::int64_t day) {
    static const DayReward rewards[7] = {
        {"beforelineline,1", "beforelineline,2", {"magic_beforelineline.png"}},
        {"beforesame,1", "beforesame,2", {"magic_beforesame.png"}},
        {"beforebombbomb,1", "beforebombbomb,2", {"magic_beforebombbomb.png"}},
        {"hammer,1", "hammer,2", {"magic_hammer.png"}},
        {"same,1", "same,2", {"magic_same.png"}},
        {"bomb,1", "bomb,2", {"magic_bomb.png"}},
        {"hammer,1;bomb,1", "hammer,2;bomb,2", {"magic_bomb.png", "magic_hammer.png"}},
    };
    // A day outside the range takes the nearest end, so 0 gives the first gift and 12 the seventh.
    // The table is static, which keeps the returned reference valid.
    return rewards[std::clamp<std::int64_t>(day, 1, 7) - 1];
}

// A number of the record as atol reads it (blanks, a sign, digits; 0 without digits); a number
// beyond the 64-bit range is missing (0), with a log line.
std::int64_t record_number(const std::string& text, const char* key) {
    const std::string value = PF::key(text, key);
    std::size_t at = value.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string::npos) return 0;
    // std::from_chars takes a minus sign but no plus and skips no blanks, so both are handled by
    // hand before it runs.
    if (value[at] == '+') ++at;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data() + at, value.data() + value.size(), number);
    if (error == std::errc::result_out_of_range) {
        plat::log(kTag, std::string("\"") + key + "\" beyond the 64-bit range; read as missing");
        return 0;
    }
    // Text without digits is an error and reads as 0. Trailing characters are not, so 12ab reads
    // as 12.
    return error == std::errc() ? number : 0;
}
}  // namespace

std::int64_t DialogSevenDayGift::of_seven_day_number(const std::string& text, std::int64_t today,
                                                     std::int64_t yesterday) {
    // No record means no claim yet, so the count starts at day 1.
    if (text.empty()) return 1;
    const std::int64_t count = record_number(text, count_key);
    const std::int64_t last = record_number(text, lastday_key);
    // A last claim dated after today also counts as claimed, so a date that moves back yields no
    // second gift. This test must come before the next one, since today and yesterday can be the
    // same number on a tiny screen.
    if (last >= today) return 0;
    // An unbroken run goes on: count 3 claimed yesterday gives 4. An older claim falls through and
    // starts again at 1. The result is not capped at 7 here.
    if (last == yesterday) return count < 1 ? 1 : sat_add(count, 1);
    return 1;
}

std::int64_t DialogSevenDayGift::of_today() {
    // The tiny screen uses one fixed number for both days, so a claim stored there reads as
    // already claimed from then on.
    return g != nullptr && g->is_tiny_screen() ? CandyTask::tiny_screen_day : PFJava::of_get_today_number();
}

std::int64_t DialogSevenDayGift::of_yesterday() {
    return g != nullptr && g->is_tiny_screen() ? CandyTask::tiny_screen_day : PFJava::of_get_yesterday_number();
}

std::int64_t DialogSevenDayGift::of_get_seven_day_number() {
    const std::int64_t today = of_today();
    const std::int64_t yesterday = of_yesterday();
    // A torn or corrupt record reads as never claimed; the day count is the only count key (the
    // date is a yyyymmdd number, far above the counts' range).
    const CheckedRecord saved = read_checked_record(kTag, record, old_record, {count_key, lastday_key}, {count_key});
    return of_seven_day_number(saved.text, today, yesterday);
}

std::string DialogSevenDayGift::of_award_text(std::int64_t day, bool doubled) {
    const DayReward& r = reward(day);
    return doubled ? r.doubled : r.award;
}

DialogSevenDayGift* DialogSevenDayGift::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogSevenDayGift>(parent, z, listener);
}

void DialogSevenDayGift::of_init_ui() {
    root_node = PUI::of_create_dialog(this, layout_file, 0, g != nullptr ? g->scale : 1.0f, 120);
    if (g != nullptr) g->of_set_ui_by_country(root_node);
    root_node->set_name("csb_dialog_sevenday");
    const DialogLayout layout(root_node, layout_file);
    layout.bind("button_getit_two", [this] { on_getit(); });
    layout.bind("button_getit_one", [this] { on_getit(); });
    layout.bind("button_double", [this] { on_double(); });

    AnalyticsPayload::of_set_page(VideoPlacement::DAILY_BONUS);
    bool two = false;
    if (PFJava::of_vedio_can_play()) {
        AnalyticsPayload::send_video_offer(VideoPlacement::DAILY_BONUS);
        if (g != nullptr) g->of_track_function("n_video_dailyBonus_button");
        // The double button needs a playable video, a pub_money_buyed_total not above 0 and the
        // model 001. In other cases the single-button arrangement stays.
        two = g != nullptr && g->magic != nullptr && !(g->magic->pub_money_buyed_total > 0) && g->str_model == "001";
    }
    layout.show("node_button_two_pos", two);
    layout.show("node_button_one_pos", !two);

    // Holds a longer run at the last gift: a stored 7 claimed yesterday gives 8, which becomes 7,
    // so that gift repeats while the run is unbroken.
    il_day = std::clamp<std::int64_t>(of_get_seven_day_number(), 1, 7);
    for (int i = 1; i <= 7; ++i) {
        plat::Node* box = layout.find("node_box" + std::to_string(i));
        if (box == nullptr) continue;
        layout.show("node_effect", i == il_day, box);
        layout.show("sp_checked", i == il_day, box);
        layout.show("sp_lock", i >= il_day, box);
        if (i != il_day) continue;
        // Lifts the due box over its neighbours, so they do not cover its opening effects.
        box->set_local_z_order(999);
        DialogLayout::play_timeline(box, box_timeline_prefix + std::to_string(i) + ".csb");
        for (const char* light : {"node_light_1", "node_light_2"}) {
            DialogLayout::play_timeline(PUI::of_find_by_name(box, light), open_light_file, true);
        }
        plat::Node* effect = PUI::of_find_by_name(box, "node_effect");
        // The handler keeps a plain pointer, so the effect node must stay in the layout until the
        // delay has passed.
        if (effect != nullptr) DialogLayout::after(this, 0.8, [this, effect] { of_play_effect_open_bomb(effect); });
    }
    dialog_sound("music/sound_daily_reward.mp3");
}

void DialogSevenDayGift::of_play_effect_open_bomb(plat::Node* node) {
    PUI::of_create_movie_by_csb_once(node, open_bomb_file, 0, 0, 1, 1);
}

void DialogSevenDayGift::on_getit() {
    PUI::of_set_buttons_disabled(this);
    of_award_do(false);
    dialog_sound(click_sound);
}

void DialogSevenDayGift::on_double() {
    // A tap during a running video is ignored, so no second video or second poll starts.
    if (g == nullptr || g->magic == nullptr || g->magic->il_video_state == VideoPlayState::PLAYING) return;
    PFJava::of_vedio_play();
    AnalyticsPayload::send_video_start(VideoPlacement::DAILY_BONUS);
    g->of_track_function("n_video_all");
    g->of_track_function("n_video_7days_double");
    // Looks at the state at once: unless of_vedio_play has already set it to PLAYING, the poll
    // ends on this first look.
    on_double_post();
    dialog_sound(click_sound);
}

void DialogSevenDayGift::on_double_post() {
    if (g == nullptr || g->magic == nullptr) return;
    // A reference, so setting it to idle below changes the shared state and not a copy.
    std::int64_t& state = g->magic->il_video_state;
    if (state == VideoPlayState::PLAYING) {
        DialogLayout::after(this, 0.1, [this] { on_double_post(); });
        return;
    }
    // The poll ends: the state goes back to idle, so a later tap starts a video of its own.
    const bool rewarded = state == VideoPlayState::SUCC;
    state = VideoPlayState::IDLE;
    // After an unrewarded end nothing is granted and this path has disabled no buttons, so the
    // player can still take the plain gift or try another video.
    if (rewarded) DialogLayout::after(this, 0.1, [this] { of_award_do(true); });
}

void DialogSevenDayGift::of_award_do(bool doubled) {
    // Two claims can meet here, as when the claim button is tapped during the 0.1 s before the
    // doubled award. The first to arrive wins and the other does nothing.
    if (ib_awarded) return;
    ib_awarded = true;
    PUI::of_set_buttons_disabled(this);
    if (g == nullptr || g->magic == nullptr) return;
    CandyMagic& magic = *g->magic;
    const std::string award = of_award_text(il_day, doubled);

    const std::string level = AnalyticsPayload::of_last_finish_level();
    for (const std::string& item : PF::spilt(award, ";")) {
        const std::vector<std::string> fields = PF::spilt(item, ",");
        if (fields.size() != 2) continue;
        const std::int64_t count = PF::read_long(fields[1]);
        // Reported before the grant, because the balance is worked out as the present count plus
        // the gift. With 4 hammers in stock, a doubled day 4 reports 6; after the grant the gift
        // would be counted twice.
        AnalyticsPayload::economy(level)
            .change(AnalyticsChange::SEVEN_DAY)
            .add(AnalyticsKey::ITEM, CandyMagic::of_get_magic_itemid(fields[0]))
            .add(AnalyticsKey::AMOUNT, count)
            .add(AnalyticsKey::BALANCE, sat_add(magic.of_get_magic(fields[0]).il_count, count))
            .add(AnalyticsKey::OUT, 0)
            .send(AnalyticsEvent::BOOSTERS);
    }

    // The claim is stored before the grant: a kill in between loses the gift, never doubles it.
    const std::string text = PF::create_key(count_key, il_day) + PF::create_key(lastday_key, of_today());
    if (!PF::save_string(record, text)) plat::log(kTag, std::string("record ") + record + " not saved; the gift goes on");
    magic.of_award_by_string(award);

    // The layout was a local of of_init_ui, so it is built again over the kept root node.
    const DialogLayout layout(root_node, layout_file);
    if (plat::Node* box = layout.find("node_box" + std::to_string(il_day))) {
        for (plat::Node* child : box->children()) child->set_visible(false);
    }
    const plat::Extent visible = plat::Director::instance().visible_size();
    plat::Node* show = PUI::of_create_movie_by_csb_once(this, award_show_file, visible.width * 0.5f,
                                                        visible.height * 0.6f, 99, g->scale);
    const std::vector<const char*>& pictures = reward(il_day).pictures;
    // The gift is already granted, so a missing show or panel costs just the pictures; the closing
    // below still runs.
    plat::Node* panel = show != nullptr ? DialogLayout(show, award_show_file).find("panel_award") : nullptr;
    if (panel != nullptr) {
        // Doubled, each picture shows twice: bomb, hammer, bomb, hammer on day 7.
        std::vector<const char*> shown = pictures;
        if (doubled) shown.insert(shown.end(), pictures.begin(), pictures.end());
        const plat::Extent size = panel->content_size();
        const float n = static_cast<float>(shown.size());
        const float step = size.width / 3;
        // Centres the row with pictures a third of the panel apart. For a width of 300 the step is
        // 100: one picture stands at 150, two at 100 and 200, four at 0, 100, 200 and 300.
        const float x0 = size.width * 0.5f - (n - 1) * step * 0.5f;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            PUI::of_create_sprite_by_position_frame(panel, x0 + step * static_cast<float>(k), size.height * 0.5f,
                                                    shown[k], 9);
        }
    }
    layout.show("panel_pub", false);
    // The show is a child of this dialog, so closing waits to leave it time on screen.
    DialogLayout::after(this, 2.1, [this] { of_close_this(); });
    dialog_sound("music/sound_weekly_get.mp3");
}

void DialogSevenDayGift::of_close_this() { of_close_dialog(); }

void DialogSevenDayGift::doDialogAction(DialogPub* from, DialogAction) {
    // The code is not looked at: whichever dialog reports here is closed.
    if (from != nullptr) from->of_close_dialog();
}
