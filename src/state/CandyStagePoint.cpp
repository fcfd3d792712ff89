/*
 * Maps a level's open flag and best stars to a picture and a status number; closed wins over stars
 * in both.
 */
#include "state/CandyStagePoint.h"

std::string CandyStagePoint::of_get_stage_a_tex() const {
    if (!ib_opened) return "level_locked.png";
    if (il_stars == 1) return "level_star1.png";
    if (il_stars == 2) return "level_star2.png";
    if (il_stars == 3) return "level_star3.png";
    return "level_star0.png";
}

int CandyStagePoint::of_get_stage_a_status() const {
    if (!ib_opened) return -1;
    if (il_stars >= 1 && il_stars <= 3) return static_cast<int>(il_stars);
    return 0;
}
