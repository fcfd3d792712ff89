/*
 * Turns a JSON description into a table of animation lengths and a list of skin names, which
 * length and has_skin then search. load fills a new record through read, and read checks the whole
 * document before it touches the record, stopping at the first entry it rejects.
 */
#include "platform/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/JsonValue.h"

namespace plat {

bool SkeletonData::read(const std::string& text, const std::string& file, SkeletonData& out) {
    JsonValue root;
    JsonValue::Error error;
    if (!JsonValue::parse(text, root, error)) {
        report_bad_asset(file, error.line, error.key, error.message);
        return false;
    }
    if (!root.is_object()) {
        report_bad_asset(file, root.line, "", "expected an object");
        return false;
    }
    // Collected in locals and moved into out only at the end, so a failure halfway leaves out as
    // it was. Both keys are optional: an empty object is accepted and gives no animations and no
    // skins.
    std::map<std::string, double> animations;
    std::vector<std::string> skins;
    for (const auto& m : root.members) {
        if (m.key == "animations") {
            if (!m.value.is_object()) {
                report_bad_asset(file, m.line, m.key, "expected an object of animation lengths");
                return false;
            }
            for (const auto& a : m.value.members) {
                // Refusing negative lengths keeps -1 free as the answer of length() for an unknown
                // name; zero is a valid length.
                if (!a.value.is_number() || a.value.number < 0 || a.value.number > 1e6 || a.key.size() > 128) {
                    report_bad_asset(file, a.line, a.key, "expected a length of 0 to 1000000 seconds");
                    return false;
                }
                animations[a.key] = a.value.number;
            }
        } else if (m.key == "skins") {
            if (!m.value.is_array()) {
                report_bad_asset(file, m.line, m.key, "expected a list of skin names");
                return false;
            }
            for (const auto& s : m.value.items) {
                if (!s.is_string() || s.text.size() > 128) {
                    report_bad_asset(file, s.line, m.key, "expected skin names");
                    return false;
                }
                skins.push_back(s.text);
            }
        } else {
            report_bad_asset(file, m.line, m.key, "unknown key");
            return false;
        }
    }
    out.animations_ = std::move(animations);
    out.skins_ = std::move(skins);
    return true;
}

SkeletonData* SkeletonData::load(const std::string& json_file, const std::string& atlas_file, float scale) {
    auto* d = new SkeletonData();
    d->json_ = json_file;
    d->atlas_ = atlas_file;
    // NaN or infinity becomes 1; zero and negative scales pass through.
    d->scale_ = std::isfinite(scale) ? scale : 1;
    std::string text;
    // If either call fails the tables stay empty and the record is still returned, so callers get
    // no null.
    if (read_asset(json_file, text)) read(text, json_file, *d);
    d->drop_later();
    return d;
}

double SkeletonData::length(const std::string& animation) const {
    auto it = animations_.find(animation);
    return it == animations_.end() ? -1 : it->second;
}

bool SkeletonData::has_skin(const std::string& skin) const {
    return std::find(skins_.begin(), skins_.end(), skin) != skins_.end();
}

}  // namespace plat
