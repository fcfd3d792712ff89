/*
 * Picks the group's picture from its open flag, afresh on each call.
 */
#include "state/CandyStageGroup.h"

std::string CandyStageGroup::of_get_tex() const { return ib_opened ? str_tex_opened : str_tex_locked; }
