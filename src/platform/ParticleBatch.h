#pragma once

#include <string>

#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Texture.h"
#include "platform/TextureCache.h"

namespace plat {

// A parent for particle systems that share one texture.
class ParticleBatch : public Node {
public:
    static ParticleBatch* create(const std::string& texture) {
        ParticleBatch* b = make<ParticleBatch>();
        b->texture_ = TextureCache::instance().load(texture);
        return b;
    }
    Texture* texture() const { return texture_.get(); }

private:
    Handle<Texture> texture_;
};

}  // namespace plat
