/*
 * Gives a new scene the director's visible size at that moment.
 */
#include "platform/Scene.h"

#include "platform/Director.h"

namespace plat {

Scene::Scene() { set_content_size(Director::instance().visible_size()); }

}  // namespace plat
