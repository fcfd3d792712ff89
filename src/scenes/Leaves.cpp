/*
 * Loads the same layout file twice, once for the node and once for its timeline, and hands back
 * plain pointers to both, leaving the caller to play the timeline.
 */
#include "scenes/Leaves.h"

#include "platform/Director.h"
#include "platform/Layout.h"
#include "platform/Timeline.h"
#include "state/CandyManager.h"

Leaves Leaves::make(plat::Node* parent, const std::string& name, int z) {
    Leaves leaves;
    leaves.node = plat::layout::load(file);
    leaves.node->set_name(name);
    // Without g both scales stay at 1.
    leaves.node->set_scale(g != nullptr ? g->scale_x : 1, g != nullptr ? g->scale_y : 1);
    leaves.node->set_anchor_point({0.5f, 0.5f});
    const plat::Extent visible = plat::Director::instance().visible_size();
    leaves.node->set_position(visible.width / 2, visible.height / 2);
    parent->add_child(leaves.node, z);
    leaves.timeline = plat::layout::load_timeline(file);
    leaves.node->run_action(leaves.timeline);
    return leaves;
}
