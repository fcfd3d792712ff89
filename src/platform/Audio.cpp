/*
 * Models audio purely as state: one music slot, a list of started effects, the preloaded names and
 * a log of calls. Each operation passes the engine-thread check, updates the state and appends a
 * record, even when the state did not change. The log grows until clear_calls or reset empties it.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/EngineThread.h"

namespace plat {

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

int Audio::play_effect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    PLAT_ENGINE_THREAD();
    Effect e{next_id_++, file, loop, pitch, pan, gain};
    effects_.push_back(e);
    calls_.push_back({"effect", file, e, loop});
    return e.id;
}

void Audio::preload_effect(const std::string& file) {
    PLAT_ENGINE_THREAD();
    // A file preloaded twice is listed once but recorded twice.
    if (std::find(preloaded_.begin(), preloaded_.end(), file) == preloaded_.end()) preloaded_.push_back(file);
    calls_.push_back({"preload", file, {}, false});
}

void Audio::stop_effect(int id) {
    PLAT_ENGINE_THREAD();
    // An unknown id removes nothing, yet the call is still recorded. The record carries only the
    // id, with default settings and no file.
    std::erase_if(effects_, [id](const Effect& e) { return e.id == id; });
    calls_.push_back({"stop_effect", "", Effect{id, "", false, 1, 0, 1}, false});
}

void Audio::stop_all_effects() {
    PLAT_ENGINE_THREAD();
    effects_.clear();
    calls_.push_back({"stop_all_effects", "", {}, false});
}

void Audio::play_music(const std::string& file, bool loop) {
    PLAT_ENGINE_THREAD();
    music_ = file;
    music_loop_ = loop;
    // New music replaces the old and starts unpaused, even if the old music was paused.
    music_paused_ = false;
    calls_.push_back({"music", file, {}, loop});
}

void Audio::pause_music() {
    PLAT_ENGINE_THREAD();
    // With no music the flag stays off, so a pause made now does not carry over.
    if (!music_.empty()) music_paused_ = true;
    calls_.push_back({"pause_music", music_, {}, music_loop_});
}

void Audio::resume_music() {
    PLAT_ENGINE_THREAD();
    music_paused_ = false;
    calls_.push_back({"resume_music", music_, {}, music_loop_});
}

void Audio::stop_music() {
    PLAT_ENGINE_THREAD();
    // Recorded before the slot is cleared, because the record needs the name and loop flag of the
    // music being stopped.
    calls_.push_back({"stop_music", music_, {}, music_loop_});
    music_.clear();
    music_loop_ = false;
    music_paused_ = false;
}

std::vector<std::string> Audio::files_of(const std::string& kind) const {
    std::vector<std::string> files;
    for (const Call& c : calls_) {
        // Repeats are kept, and a call that names no file contributes an empty string.
        if (c.kind == kind) files.push_back(c.file);
    }
    return files;
}

void Audio::reset() {
    calls_.clear();
    effects_.clear();
    preloaded_.clear();
    music_.clear();
    music_loop_ = false;
    music_paused_ = false;
    // Ids start over, so an id kept from before the reset may match a new effect.
    next_id_ = 1;
}

}  // namespace plat
