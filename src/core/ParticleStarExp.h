#pragma once

#include "platform/ParticleSystem.h"

// A short burst of large warm stars rising from near the bottom centre of the window.
class ParticleStarExp : public plat::ParticleSystem {
public:
    static constexpr int default_particles = 250;
    // Where the star picture lives in the texture cache; our own soft dot is added under this
    // name when the cache does not hold it.
    static constexpr const char* texture_name = "pic/particle_explode1.png";

    // A made system of 250 particles (in the release pool), or null.
    static ParticleStarExp* create();
    // The same with `total` particles.
    static ParticleStarExp* createWithTotalParticles(int total);

    bool init() override;
    bool init_with_total_particles(int total) override;
};
