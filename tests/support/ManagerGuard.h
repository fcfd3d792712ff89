#pragma once

#include "state/CandyManager.h"

// Points `g` and `pub_game` at a test's own manager for the guard's life, then restores both.
class ManagerGuard {
public:
    explicit ManagerGuard(CandyManager& manager) : previous_g_(g), previous_pub_(pub_game) {
        g = &manager;
        pub_game = &manager;
    }
    ~ManagerGuard() {
        g = previous_g_;
        pub_game = previous_pub_;
    }
    ManagerGuard(const ManagerGuard&) = delete;
    ManagerGuard& operator=(const ManagerGuard&) = delete;

private:
    CandyManager* previous_g_;
    CandyManager* previous_pub_;
};
