#pragma once

#include <cstdint>
#include <string>

#include "core/DialogPub.h"

// The daily login gift: seven day boxes with today's highlighted and one booster reward per day
// (two on day 7), taken as it is or, when a video is ready, the player never bought anything
// and plays level set "001", doubled for a rewarded video. The record keeps the day claimed last
// and its date: consecutive days walk 1 to 7, a missed day starts again at 1. It reports no code
// and closes itself 2.1 s after the grant; a dialog grants once.
class DialogSevenDayGift : public DialogPub, public DialogListener {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/ui_7day/dialog_7day.csb";
    static constexpr const char* award_show_file = "vekt_ui_csb/ui_7day/node_7day_award_show.csb";
    static constexpr const char* open_bomb_file = "vekt_ui_csb/ui_7day/node_effect_7day_open_bomb.csb";
    static constexpr const char* open_light_file = "vekt_ui_csb/ui_7day/node_effect_7day_open_light.csb";
    static constexpr const char* box_timeline_prefix = "vekt_ui_csb/ui_7day/node_effect_7day_box_";
    static constexpr const char* record = "vekt_qitian_DialogSevenDayGift_saved";
    static constexpr const char* old_record = "DialogSevenDayGift_saved";
    static constexpr const char* count_key = "sevenday_count";
    static constexpr const char* lastday_key = "sevenday_lastday";

    // The day due today (1 to 8), or 0 when today's gift was claimed (or the last claim lies in
    // the future); reads the dates and the record.
    static std::int64_t of_get_seven_day_number();
    // The same rule over a record text already checked (empty: never claimed) and the two
    // dates. A number beyond the 64-bit range reads as missing, with a log line; nothing else
    // is read or written.
    static std::int64_t of_seven_day_number(const std::string& text, std::int64_t today, std::int64_t yesterday);
    // Today's and yesterday's yyyymmdd dates: the Java side's, 20000101 on a tiny screen.
    static std::int64_t of_today();
    static std::int64_t of_yesterday();
    // The award text of a day (1 to 7), plain or doubled.
    static std::string of_award_text(std::int64_t day, bool doubled);

    static DialogSevenDayGift* make(plat::Layer* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_getit();
    void on_double();
    void on_double_post();
    void of_award_do(bool doubled);
    void of_play_effect_open_bomb(plat::Node* node);
    void of_close_this();
    void doDialogAction(DialogPub* from, DialogAction action) override;

    std::int64_t il_day = 1;
    plat::Node* root_node = nullptr;
    // The grant ran: a dialog grants once, whichever button or video asked.
    bool ib_awarded = false;

protected:
    ~DialogSevenDayGift() override = default;
};
