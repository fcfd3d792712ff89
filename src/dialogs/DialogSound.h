#pragma once

#include "state/CandyManager.h"

// Sounds the dialogs play, through the manager (which keeps the sound switch).
inline constexpr const char* click_sound = "music/sound_button_clicked.mp3";

inline void dialog_sound(const char* file) {
    if (g != nullptr) g->play_sound(file);
}
