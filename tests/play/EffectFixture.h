#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/ParticleBatch.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "play/EffectGame.h"
#include "play/SpriteCandy.h"

// Every particle frame the effect player names.
inline std::vector<std::string> effect_particle_frames() {
    std::vector<std::string> out = {"particle_line_01.png", "particle_jelly_paopao_exp.png", "par_fish_clear.png",
                                    "particle_lock1.png",   "particle_lock2.png",            "particle_oil1.png",
                                    "particle_oil2.png",    "particle_move_stone1.png",      "particle_move_stone2.png",
                                    "particle_chocolate1.png", "particle_stone_oil.png",     "particle_stone_color_pub.png",
                                    "particle_mushroom1.png", "particle_mushroom2.png"};
    for (int i = 1; i <= 5; ++i) {
        out.push_back("particle_hard_move_stone" + std::to_string(i) + ".png");
        out.push_back("particle_stone" + std::to_string(i) + ".png");
        out.push_back("particle_hardstone" + std::to_string(i) + ".png");
    }
    for (int c = 0; c < 8; ++c) {
        out.push_back("particle_f" + std::to_string(c) + ".png");
        out.push_back("particle_stone_color" + std::to_string(c) + ".png");
        out.push_back("particle_stone_color" + std::to_string(c) + "_leaf.png");
    }
    return out;
}

// A board panel over a small level, a seeded rand(), the clock well past 0 so that the sound
// gate lets the first sounds through, and helpers that read what the effects made.
class EffectTest : public PanelTest {
protected:
    PanelGame& board(const std::vector<std::string>& rows, const std::string& extra = "") {
        std::srand(7);
        start(rows, extra);
        PanelGame& panel = build();
        plat::Clock::instance().set_now(100);
        plat::Audio::instance().clear_calls();
        return panel;
    }
    EffectGame& effects() { return *layer->panel_game->effect_game; }
    PanelGame& panel() { return *layer->panel_game; }

    // A plain piece sprite on the cell, as the cell sprites would place it.
    // The cell's piece sprite replaced by a plain one.
    SpriteCandy* put_sprite(int row, int col) {
        PanelGame& p = panel();
        drop_sprite(row, col);
        auto* s = plat::make<SpriteCandy>();
        s->init_with_frame_name("wheel.png");
        s->set_position((col + 0.5f) * p.cell_width, (row + 0.5f) * p.cell_width);
        s->set_scale(p.piece_scale_x);
        p.layer_symbol_clip->add_child(s, 0);
        p.candy_sprites[row][col] = s;
        return s;
    }
    // The cell's piece sprite removed from the board and its table.
    void drop_sprite(int row, int col) {
        SpriteCandy*& s = panel().candy_sprites[row][col];
        if (s != nullptr) s->remove_from_parent(true);
        s = nullptr;
    }
    void drop_sprites() {
        for (int r = 0; r < screen().ii_rows; ++r) {
            for (int c = 0; c < screen().ii_cols; ++c) drop_sprite(r, c);
        }
    }
    void put_sprites() {
        for (int r = 0; r < screen().ii_rows; ++r) {
            for (int c = 0; c < screen().ii_cols; ++c) put_sprite(r, c);
        }
    }

    static std::vector<std::string> sounds() { return plat::Audio::instance().files_of("effect"); }

    // The particle frame whose rectangle the system draws, or "?".
    static std::string frame_of(const plat::ParticleSystem& p) {
        for (const std::string& name : effect_particle_frames()) {
            const plat::SpriteFrame* f = plat::SpriteFrameCache::shared().find(name);
            if (f != nullptr && f->rect == p.texture_rect()) return name;
        }
        return "?";
    }
    // "file frame total" of each particle system in the batch, in draw order.
    static std::vector<std::string> bursts(const plat::Node* batch) {
        std::vector<std::string> out;
        for (const plat::Node* n : batch->children()) {
            if (const auto* p = n->as<plat::ParticleSystem>()) {
                out.push_back(p->file() + " " + frame_of(*p) + " " + std::to_string(p->total_particles()));
            }
        }
        return out;
    }
    // What each child of the node shows: a sprite's frame, else the node's name.
    static std::vector<std::string> shown(const plat::Node* node) {
        std::vector<std::string> out;
        for (const plat::Node* n : node->children()) {
            const auto* s = n->as<plat::Sprite>();
            out.push_back(s != nullptr && !s->frame_name().empty() ? s->frame_name() : n->name());
        }
        return out;
    }
    std::vector<std::string> effect_layer() { return shown(panel().layer_effect_top); }

public:
    // One tick of exactly `seconds`.
    void advance(double seconds) { headless.director().tick_micros(plat::Clock::to_micros(seconds)); }
};
