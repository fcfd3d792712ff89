#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DialogPub.h"
#include "dialogs/AwardBoxEntry.h"
#include "dialogs/AwardBoxType.h"
#include "platform/Pt.h"

// The awards of an opened star chest: light balls fly from the box, one per award, each
// revealing a tile with the award's picture and count; a tap shows everything, a second tap
// sends the tiles up and closes. The opener grants the awards first and hands their text over
// in the manager's tag. Closing with a listener first offers the same awards again for a video
// (when one is ready), then reports AWARD_BOX_CLOSE; the listener closes the chest.
class DialogAwardBox : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/ui_awardbox/dialog_awardbox.csb";
    static constexpr const char* tile_file = "vekt_ui_csb/ui_awardbox/node_all_award.csb";
    static constexpr const char* ball_file = "vekt_effect_csb/effect_qiu_fly.csb";
    static constexpr int reveal_tag = 11;
    static constexpr std::int32_t max_shown = 8;

    // The count of each kind an award text names, by kind value; none for a kind not named.
    using AwardCounts = std::array<std::optional<std::int32_t>, 10>;
    // Items "name,count" joined by ";": an item without exactly two fields or with an unknown
    // name is skipped, a name given twice keeps its last count; a negative count is 0, one
    // above the 32-bit range the 32-bit maximum. Pure.
    static AwardCounts of_parse_award(const std::string& text);

    static DialogAwardBox* make(plat::Layer* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void of_award_by_string(const std::string& text);
    void of_set_award_coin_big(int count);
    void of_set_award_coin_normal(int count);
    void of_set_award_coin_little(int count);
    void of_set_award_life_unlimited(int count);
    void of_set_award_beforebombbomb(int count);
    void of_set_award_beforelineline(int count);
    void of_set_award_beforesame(int count);
    void of_set_award_hammer(int count);
    void of_set_award_bome(int count);
    void of_set_award_same(int count);
    void of_create_lightball(int i);
    void of_show_award_node(int i);
    void of_set_play_stage(int stage);
    void on_touch();
    void on_close();

    plat::Node* root_node = nullptr;
    std::map<AwardBoxType, std::unique_ptr<AwardBoxEntry>> award_entries;
    std::vector<AwardBoxType> shown_types;
    std::int32_t ii_award_count = 0;
    std::string str_award;
    std::vector<plat::Pt> award_positions;
    std::vector<plat::Node*> award_nodes;
    plat::Node* ball_layer = nullptr;
    std::int32_t ii_play_stage = 0;

protected:
    ~DialogAwardBox() override = default;

private:
    void of_set_award(AwardBoxType type, int count);
    AwardBoxEntry& entry(AwardBoxType type);
};
