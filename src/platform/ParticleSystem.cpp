/*
 * Keeps a particle emitter's settings and running time; nothing here simulates or draws particles.
 * A description goes from JSON text through a table of per-key setters into a Settings, is cached
 * by asset name, and is copied into the system being created. From construction to destruction a
 * system is registered with the director as a frame client, and frame_step() advances the
 * microsecond clock from which finished() is worked out. The setter table and the cache are
 * function-local statics shared by all systems.
 */
#include "platform/ParticleSystem.h"

#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/JsonValue.h"
#include "platform/TextureCache.h"

namespace plat {

// Registers for the object's whole life, not just its time in a tree; the destructor must undo it,
// or the director would keep a client that no longer exists.
ParticleSystem::ParticleSystem() {
    set_anchor_point({0.5f, 0.5f});
    Director::instance().add_frame_client(this);
}

ParticleSystem::~ParticleSystem() { Director::instance().remove_frame_client(this); }

bool ParticleSystem::init_with_total_particles(int total) {
    set_total_particles(total);
    return true;
}

// Follows the steps of make<T>() but runs init_with_total_particles() in place of init(). On
// failure release() gives back the reference from new, which deletes the object.
ParticleSystem* ParticleSystem::create_with_total_particles(int total) {
    auto* p = new ParticleSystem();
    if (!p->init_with_total_particles(total)) {
        p->release();
        return nullptr;
    }
    p->drop_later();
    return p;
}

namespace {
using Setter = std::function<bool(const JsonValue&, ParticleSystem::Settings&)>;

// Both bounds are inclusive. NaN fails the comparisons, so it is refused too.
bool number_in(const JsonValue& v, double lo, double hi) { return v.is_number() && v.number >= lo && v.number <= hi; }

// Builds a setter for one numeric field. The lambda captures by value because it outlives this
// call. The range check comes before the cast, so each field's bounds must fit its type; for an
// int field a fraction is cut off, 12.7 giving 12.
template <class T>
Setter num(T ParticleSystem::Settings::*field, double lo, double hi) {
    return [=](const JsonValue& v, ParticleSystem::Settings& s) {
        if (!number_in(v, lo, hi)) return false;
        s.*field = static_cast<T>(v.number);
        return true;
    };
}

// Takes exactly two numbers, and checks both before it writes, so a refused value leaves the field
// as it was.
Setter vec(Pt ParticleSystem::Settings::*field) {
    return [=](const JsonValue& v, ParticleSystem::Settings& s) {
        if (!v.is_array() || v.items.size() != 2 || !number_in(v.items[0], -1e6, 1e6) ||
            !number_in(v.items[1], -1e6, 1e6)) {
            return false;
        }
        s.*field = {static_cast<float>(v.items[0].number), static_cast<float>(v.items[1].number)};
        return true;
    };
}

// Takes exactly four channels from 0 to 1; alpha cannot be left out.
Setter color(ParticleSystem::Color ParticleSystem::Settings::*field) {
    return [=](const JsonValue& v, ParticleSystem::Settings& s) {
        if (!v.is_array() || v.items.size() != 4) return false;
        for (const auto& c : v.items) {
            if (!number_in(c, 0, 1)) return false;
        }
        s.*field = {static_cast<float>(v.items[0].number), static_cast<float>(v.items[1].number),
                    static_cast<float>(v.items[2].number), static_cast<float>(v.items[3].number)};
        return true;
    };
}

const std::map<std::string, Setter>& setters() {
    using S = ParticleSystem::Settings;
    // Each key a description may hold, with its type and range; a key missing here makes
    // read_settings() refuse the whole description. Built once, at first use.
    static const std::map<std::string, Setter> table = {
        {"duration", [](const JsonValue& v, S& s) {
             // -1 (forever) is the one negative length allowed; -0.5 is refused.
             if (!v.is_number() || !(v.number == -1 || number_in(v, 0, 1e6))) return false;
             s.duration = v.number;
             return true;
         }},
        {"life", num(&S::life, 0, 1e6)},
        {"life_var", num(&S::life_var, 0, 1e6)},
        {"total_particles", num(&S::total_particles, 0, 100000)},
        {"emission_rate", num(&S::emission_rate, 0, 1e6)},
        {"start_size", num(&S::start_size, 0, 1e6)},
        {"start_size_var", num(&S::start_size_var, 0, 1e6)},
        {"end_size", [](const JsonValue& v, S& s) {
             // -1 is let through beside the normal range because it stands for the start size.
             if (!v.is_number() || !(v.number == -1 || number_in(v, 0, 1e6))) return false;
             s.end_size = static_cast<float>(v.number);
             return true;
         }},
        {"end_size_var", num(&S::end_size_var, 0, 1e6)},
        {"speed", num(&S::speed, -1e6, 1e6)},
        {"speed_var", num(&S::speed_var, 0, 1e6)},
        {"gravity", vec(&S::gravity)},
        {"position_var", vec(&S::position_var)},
        {"angle", num(&S::angle, -1e6, 1e6)},
        {"angle_var", num(&S::angle_var, 0, 1e6)},
        {"radial_accel", num(&S::radial_accel, -1e6, 1e6)},
        {"radial_accel_var", num(&S::radial_accel_var, 0, 1e6)},
        {"start_color", color(&S::start_color)},
        {"end_color", color(&S::end_color)},
        {"texture", [](const JsonValue& v, S& s) {
             if (!v.is_string() || v.text.size() > 200) return false;
             s.texture = v.text;
             return true;
         }},
        {"additive", [](const JsonValue& v, S& s) {
             if (!v.is_bool()) return false;
             s.additive = v.boolean;
             return true;
         }},
    };
    return table;
}
}  // namespace

// Fills a local Settings and copies it out only after the last member passed, so a failure leaves
// `out` untouched. Keys that are absent keep their defaults, and an empty object is valid. The
// first bad member ends the reading, so one error is reported per call.
bool ParticleSystem::read_settings(const std::string& text, const std::string& file, Settings& out) {
    JsonValue root;
    JsonValue::Error error;
    if (!JsonValue::parse(text, root, error)) {
        report_bad_asset(file, error.line, error.key, error.message);
        return false;
    }
    if (!root.is_object()) {
        report_bad_asset(file, root.line, "", "expected an object of particle settings");
        return false;
    }
    Settings s;
    for (const auto& m : root.members) {
        auto it = setters().find(m.key);
        if (it == setters().end()) {
            report_bad_asset(file, m.line, m.key, "unknown key");
            return false;
        }
        if (!it->second(m.value, s)) {
            report_bad_asset(file, m.line, m.key, "wrong type or out of range");
            return false;
        }
    }
    out = s;
    return true;
}

namespace {
// Parsed descriptions by asset name, for the asset root they were read under; one that cannot
// be read is not kept.
struct ParsedCache {
    std::string root;
    std::unordered_map<std::string, ParticleSystem::Settings> by_name;
};

ParsedCache& parsed_cache() {
    static ParsedCache cache;
    return cache;
}

// Looks up by name without the ".json" suffix, and reads the asset on a miss. The pointer survives
// later insertions, since unordered_map does not move its elements, but not clear_parsed() or a
// change of asset root, so callers should copy at once. Null when the description cannot be read.
const ParticleSystem::Settings* parsed(const std::string& file) {
    ParsedCache& cache = parsed_cache();
    // The same name may mean another file under a new root, so the old entries go before the
    // lookup.
    if (cache.root != Files::instance().asset_root()) {
        cache.by_name.clear();
        cache.root = Files::instance().asset_root();
    }
    if (auto it = cache.by_name.find(file); it != cache.by_name.end()) return &it->second;
    const std::string name = file + ".json";
    std::string text;
    ParticleSystem::Settings s;
    if (!read_asset(name, text) || !ParticleSystem::read_settings(text, name, s)) return nullptr;
    return &cache.by_name.emplace(file, std::move(s)).first->second;
}
}  // namespace

// Systems already created are unaffected, as they hold their own copy of the settings.
void ParticleSystem::clear_parsed() { parsed_cache().by_name.clear(); }

// Never returns null. The settings are copied, so changing them through settings() does not reach
// the cache or other systems made from the same file.
ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto* p = new ParticleSystem();
    p->file_ = file;
    if (const Settings* s = parsed(file)) p->settings_ = *s;
    if (!p->settings_.texture.empty()) p->texture_ = TextureCache::instance().load(p->settings_.texture);
    p->drop_later();
    return p;
}

void ParticleSystem::set_texture(Texture* texture, Box rect) {
    texture_ = texture;
    rect_ = rect;
}

// Uses the whole texture, from its origin to its size; null clears the texture and leaves an empty
// region.
void ParticleSystem::set_texture(Texture* texture) { set_texture(texture, {{0, 0}, texture ? texture->size() : Extent{}}); }

// The last particle out can live for life + life_var, so that time is added to the end of
// emission. With duration 2, life 1 and life_var 0.5 the system finishes at 3.5 s; stopped at 1 s,
// it finishes at 2.5 s. The stop is tested first, so that a system with duration -1 can finish as
// well.
bool ParticleSystem::finished() const {
    const std::int64_t lives = Clock::to_micros(settings_.life + settings_.life_var);
    if (stopped_) return elapsed_ >= stopped_at_ + lives;
    if (settings_.duration < 0) return false;
    return elapsed_ >= Clock::to_micros(settings_.duration) + lives;
}

// Further calls keep the first stop time; moving it would put off the finish.
void ParticleSystem::stop_system() {
    if (stopped_) return;
    stopped_ = true;
    stopped_at_ = elapsed_;
}

// Rewinds only the clock and the stop; settings, texture and place in the tree stay as they are.
void ParticleSystem::reset_system() {
    stopped_ = false;
    stopped_at_ = 0;
    elapsed_ = 0;
}

// The clock stands still once the system has finished. Auto-removal happens in the step that
// crosses the end; the last reference goes through the release pool, so this object outlives the
// call.
void ParticleSystem::frame_step(std::int64_t dt) {
    if (finished()) return;
    elapsed_ += dt;
    if (auto_remove_ && finished()) remove_from_parent(true);
}

}  // namespace plat
