/*
 * Gives every new layer the director's visible size as of its construction.
 */
#include "platform/Layer.h"

#include "platform/Director.h"

namespace plat {

Layer::Layer() { set_content_size(Director::instance().visible_size()); }

}  // namespace plat
