#pragma once

#include <string>

// The analytics events of the shops: the payload head and the send.
class ShopAnalytics {
public:
    // "U:" + user id + ";M:" + the rush flag ("1;" while the rush event runs, else "0;").
    static std::string head();
    static void send(const std::string& event, const std::string& payload);
};
