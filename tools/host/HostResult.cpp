/*
 * Describes the finish dialog of a level as text, by reading what its nodes show, and adds the
 * analytics calls and the saved progress. The values above the event lines come from the scene,
 * looked up by node name under the dialog, while the coins, lives and day counts come from the
 * global manager g and the last two from stored records. A part that is missing is written as "-"
 * or left out, so the text can be compared between runs.
 */
#include "HostResult.h"

#include <cstdio>
#include <string_view>

#include "core/PF.h"
#include "core/PUI.h"
#include "core/RecordNames.h"
#include "level/LayerGame.h"
#include "level/PanelFinish.h"
#include "platform/JavaRegistry.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/Sprite.h"
#include "state/AnalyticsEvent.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyTask.h"

namespace {
// Gives "-" both when no node has the name and when the node is not a label.
std::string label_text(plat::Node* root, const char* name) {
    plat::Node* node = PUI::of_find_by_name(root, name);
    const plat::Label* label = node != nullptr ? node->as<plat::Label>() : nullptr;
    return label != nullptr ? label->text() : "-";
}

bool shown(plat::Node* root, const char* name) {
    plat::Node* node = PUI::of_find_by_name(root, name);
    return node != nullptr && node->visible();
}

// The marks of the goal panel (z 4), in their order.
std::string goal_marks(const plat::Node* panel) {
    // Children at other depths, or that are not sprites, are skipped. Any frame but
    // "target_back_right.png" counts as "fail". A null panel and a panel without marks both give
    // "-".
    std::string out;
    if (panel == nullptr) return "-";
    for (const plat::Node* child : panel->children()) {
        const auto* mark = child->as<plat::Sprite>();
        if (mark == nullptr || child->local_z_order() != 4) continue;
        out += std::string(out.empty() ? "" : " ") + (mark->frame_name() == "target_back_right.png" ? "right" : "fail");
    }
    return out.empty() ? "-" : out;
}

// The payloads of one analytics event, one line each under its heading.
std::string events(const plat::JavaRegistry& java, AnalyticsEvent event, const char* heading) {
    std::string out;
    for (const auto& call : java.calls()) {
        // The name and argument count are tested first because std::get throws on an argument that
        // is not a string.
        if (call.name != "of_PemuAnalysis_more_log" || call.args.size() != 2) continue;
        if (std::get<std::string>(call.args[0]) != of_text(event)) continue;
        out += std::string("  ") + heading + " " + std::get<std::string>(call.args[1]) + "\n";
    }
    return out;
}
}  // namespace

// Without a finish panel or its dialog the answer is "result: none" and nothing else is read. Past
// that point g->magic must be set, while g->task may be null.
std::string host_result_text(LayerGame& layer, const plat::JavaRegistry& java) {
    const PanelFinish* panel = layer.panel_finish;
    plat::Node* dialog = panel != nullptr ? panel->dialog_node : nullptr;
    if (dialog == nullptr) return "result: none\n";
    std::string out = "result: " + dialog->name() + ", level " + label_text(dialog, "label_level") + ", score " +
                      label_text(dialog, "label_score") + "\n";
    int stars = 0;
    // Counts the visible star nodes, so the number is what the player sees, from 0 to 3, and not
    // the score's own star count.
    for (const char* star : {"xx1", "xx2", "xx3"}) stars += shown(dialog, star) ? 1 : 0;
    out += "  stars shown " + PF::tostring(stars) + ", goals " + goal_marks(panel->target_panel) + "\n";
    plat::Node* bar = PUI::of_find_by_name(dialog, "chest_bar2");
    const plat::LoadingBar* loading = bar != nullptr ? bar->as<plat::LoadingBar>() : nullptr;
    char percent[16];
    // %g drops trailing zeros: 50 prints as "50" and 62.5 as "62.5". A missing bar prints as 0.
    std::snprintf(percent, sizeof percent, "%g", loading != nullptr ? loading->percent() : 0.0);
    out += std::string("  chest ") + percent + "%, " + label_text(dialog, "label_star");
    if (shown(dialog, "node_rushlv")) {
        plat::Node* icon = PUI::of_find_by_name(dialog, "rushlv_icon");
        const plat::Sprite* sprite = icon != nullptr ? icon->as<plat::Sprite>() : nullptr;
        out += ", rocket " + (sprite != nullptr ? sprite->file() : std::string("-"));
    } else {
        out += ", no rocket";
    }
    out += "\n";
    out += events(java, AnalyticsEvent::VIDEO_OFFER, "video offer");
    out += events(java, AnalyticsEvent::COINS, "coin event");
    const CandyTask* task = g->task;
    out += "  coins " + PF::tostring(g->magic->pub_money1) + ", lives " + PF::tostring(g->magic->pub_life);
    // Without a task object the day's counts are left out of the line, not printed as 0.
    if (task != nullptr) {
        out += ", today played " + PF::tostring(task->today_real_play) + " won " + PF::tostring(task->today_real_succ) +
               " three stars " + PF::tostring(task->today_real_3star);
    }
    // An empty record, as before any level has been passed, prints as "-".
    const std::string passed = PF::read_string(record_names::passed_level);
    const std::string last = PF::read_string(record_names::last_finish);
    out += ", highest passed " + (passed.empty() ? std::string("-") : passed) + ", last finished " +
           (last.empty() ? std::string("-") : last) + "\n";
    return out;
}
