#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/RefCounted.h"

namespace plat {

// A skeleton's description, loaded once and shared: its animations with their nominal
// lengths in seconds, and its skins. The stand-in reads our description ("file.json":
// {"animations": {name: seconds}, "skins": [names]}) and records the atlas name.
class SkeletonData : public RefCounted {
public:
    // A made record (in the release pool). A missing or broken description gives an empty
    // record (logged, listed as missing).
    static SkeletonData* load(const std::string& json_file, const std::string& atlas_file, float scale = 1);
    // Reads the description; false with the error named (file, line, key).
    static bool read(const std::string& text, const std::string& file, SkeletonData& out);

    const std::string& json_file() const { return json_; }
    const std::string& atlas_file() const { return atlas_; }
    float scale() const { return scale_; }
    bool empty() const { return animations_.empty(); }
    const std::map<std::string, double>& animations() const { return animations_; }
    const std::vector<std::string>& skins() const { return skins_; }
    // The animation's length in seconds, or a negative value when it has none of that name.
    double length(const std::string& animation) const;
    bool has_skin(const std::string& skin) const;

    SkeletonData() = default;

private:
    std::string json_;
    std::string atlas_;
    float scale_ = 1;
    std::map<std::string, double> animations_;
    std::vector<std::string> skins_;
};

}  // namespace plat
