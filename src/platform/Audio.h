#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The audio engine stand-in: nothing sounds; every call is recorded so tests and the host can
// see what would have played.
class Audio {
public:
    struct Effect {
        int id = 0;
        std::string file;
        bool loop = false;
        float pitch = 1;
        float pan = 0;
        float gain = 1;
    };

    // One recorded call: its kind ("effect", "preload", "stop_effect", "stop_all_effects",
    // "music", "pause_music", "resume_music", "stop_music"), the file it names (if any), and
    // for effects their settings.
    struct Call {
        std::string kind;
        std::string file;
        Effect effect;
        bool loop = false;
    };

    static Audio& instance();

    // Starts a sound effect; returns its id (1, 2, ...).
    int play_effect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void preload_effect(const std::string& file);
    void stop_effect(int id);
    void stop_all_effects();
    // Effects started and not stopped, oldest first (one-shot effects count as playing: the
    // stand-in has no lengths for them).
    const std::vector<Effect>& playing_effects() const { return effects_; }

    // Background music: one file at a time, looping by default.
    void play_music(const std::string& file, bool loop = true);
    void pause_music();
    // Resumes paused music; nothing when none is paused.
    void resume_music();
    void stop_music();
    const std::string& music_file() const { return music_; }
    bool music_looping() const { return music_loop_; }
    bool music_playing() const { return !music_.empty() && !music_paused_; }
    bool music_paused() const { return !music_.empty() && music_paused_; }
    const std::vector<std::string>& preloaded() const { return preloaded_; }

    const std::vector<Call>& calls() const { return calls_; }
    // Files of the recorded calls of one kind, in order.
    std::vector<std::string> files_of(const std::string& kind) const;
    void clear_calls() { calls_.clear(); }
    // Forgets everything: calls, effects, music, preloads; ids restart at 1.
    void reset();

private:
    Audio() = default;

    std::vector<Call> calls_;
    std::vector<Effect> effects_;
    std::vector<std::string> preloaded_;
    std::string music_;
    bool music_loop_ = false;
    bool music_paused_ = false;
    int next_id_ = 1;
};

}  // namespace plat
