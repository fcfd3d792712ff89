#pragma once

#include <string>

class LayerGame;

namespace plat {
class JavaRegistry;
}

// What a level's result shows and what it stored, as text for the host: the dialog with its
// level and score labels, the stars shown, each goal's mark, the chest's bar and label and the
// rocket's picture; the video offers and coin events sent to the Java side so far (one a line);
// then coins, the
// daily-task counters, the highest passed and last finished levels and lives. "result: none"
// while no result dialog stands.
std::string host_result_text(LayerGame& layer, const plat::JavaRegistry& java);
