#pragma once

#include <cstdint>
#include <string>

#include "platform/Box.h"
#include "platform/Director.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Texture.h"

namespace plat {

// A particle emitter. The stand-in records its settings and its clock: a system has finished
// once duration + life + life variance have passed since it entered the running scene (never
// for a duration of -1, which emits forever); an auto-removing system then removes itself.
// Game code derives from it to set its own settings.
class ParticleSystem : public Node, public FrameClient {
public:
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };
    struct Settings {
        double duration = -1;
        double life = 1;
        double life_var = 0;
        int total_particles = 0;
        double emission_rate = 0;
        float start_size = 0;
        float start_size_var = 0;
        // -1: as the start size.
        float end_size = -1;
        float end_size_var = 0;
        float speed = 0;
        float speed_var = 0;
        Pt gravity;
        Pt position_var;
        float angle = 0;
        float angle_var = 0;
        float radial_accel = 0;
        float radial_accel_var = 0;
        Color start_color;
        Color end_color;
        std::string texture;
        bool additive = false;
    };
    static constexpr double forever = -1;

    ParticleSystem();
    ~ParticleSystem() override;

    // A made system from the description `file` + ".json", read and parsed at the file's first
    // use and kept by name while the asset root stays; a missing or broken description gives a
    // default system (logged, listed, and read again at the next call).
    static ParticleSystem* create(const std::string& file);
    // Forgets every parsed description (a director reset does).
    static void clear_parsed();
    static ParticleSystem* create_with_total_particles(int total);

    // Engine start-up for a particle count; subclasses add their settings after calling it.
    virtual bool init_with_total_particles(int total);

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    const std::string& file() const { return file_; }
    int total_particles() const { return settings_.total_particles; }
    void set_total_particles(int n) { settings_.total_particles = n < 0 ? 0 : n; }
    Texture* texture() const { return texture_.get(); }
    // A region of a texture (a frame of a shared atlas).
    void set_texture(Texture* texture, Box rect);
    void set_texture(Texture* texture);
    Box texture_rect() const { return rect_; }
    bool auto_remove() const { return auto_remove_; }
    void set_auto_remove(bool on) { auto_remove_ = on; }

    // Seconds it has run in the running scene.
    double elapsed() const { return static_cast<double>(elapsed_) / 1e6; }
    bool finished() const;
    // Stops emitting: it finishes once the particles out have lived.
    void stop_system();
    // Starts emitting again from its beginning, as if just made.
    void reset_system();

    void frame_step(std::int64_t dt) override;
    Node* frame_node() override { return this; }

    // Reads a description's settings; false with the error named (file, line, key).
    static bool read_settings(const std::string& text, const std::string& file, Settings& out);

private:
    Settings settings_;
    std::string file_;
    Handle<Texture> texture_;
    Box rect_;
    bool auto_remove_ = false;
    bool stopped_ = false;
    std::int64_t elapsed_ = 0;
    std::int64_t stopped_at_ = 0;
};

}  // namespace plat
