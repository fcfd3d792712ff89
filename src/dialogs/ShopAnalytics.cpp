/*
 * Puts the user id and rush flag at the head of shop payloads and hands events on through PFJava.
 */
#include "dialogs/ShopAnalytics.h"

#include "core/PFJava.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"

std::string ShopAnalytics::head() {
    // Without manager or rush state the flag is 0.
    const bool rush = g != nullptr && g->rush_lv != nullptr && g->rush_lv->of_is_doing();
    return "U:" + PFJava::of_get_guid_current() + ";M:" + (rush ? "1;" : "0;");
}

void ShopAnalytics::send(const std::string& event, const std::string& payload) {
    PFJava::of_static_of_PemuAnalysis_more_log(event, payload);
}
