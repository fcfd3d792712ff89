#pragma once

#include <string>

#include "platform/Extent.h"
#include "platform/RefCounted.h"

namespace plat {

// A picture known to the stand-in: its name and pixel size. A placeholder stands in for a
// picture that could not be found (128 x 128) and is never kept in the texture cache.
class Texture : public RefCounted {
public:
    Texture(std::string name, Extent size, bool placeholder = false)
        : name_(std::move(name)), size_(size), placeholder_(placeholder) {}

    const std::string& name() const { return name_; }
    Extent size() const { return size_; }
    bool placeholder() const { return placeholder_; }
    // Nearest-pixel ("alias") filtering instead of smoothing.
    bool nearest() const { return nearest_; }
    void set_nearest(bool on) { nearest_ = on; }

private:
    std::string name_;
    Extent size_;
    bool placeholder_;
    bool nearest_ = false;
};

}  // namespace plat
