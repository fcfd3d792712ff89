/*
 * Translates a released SDL key into a window action: escape and Android's back key both give the
 * game's back key, and a code without a case gives Action::none, which carries no game code.
 */
#include "HostKeys.h"

#include "platform/KeyListener.h"

namespace window {

HostKey HostKey::of_release(std::int32_t code) {
    switch (code) {
        case sdl_key::escape:
        case sdl_key::android_back:
            return {Action::game_key, plat::key::back};
        case sdl_key::backspace:
            return {Action::game_key, plat::key::backspace};
        case sdl_key::f1:
            return {Action::toggle_names};
        case sdl_key::f12:
            return {Action::screenshot};
        case sdl_key::p:
            return {Action::toggle_pause};
        default:
            return {};
    }
}

}  // namespace window
