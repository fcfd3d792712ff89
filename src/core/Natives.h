#pragma once

#include <string>

// The four natives of the app's activity as plain functions, callable from any thread. Each
// copies its argument and hands the call over to the engine thread (Director::post), where the
// economy acts on it at the start of the next frame; before the first frame and while the loop
// is stopped the calls wait. A store product id is first written to the pending purchase
// record, before the function returns, so a paid purchase survives a kill before that frame.
void native_buy_item_ok(const std::string& text);
void native_buy_item_fail();
void native_show_gdpr();
void native_no_show_gdpr();
