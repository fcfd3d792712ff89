#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "DrawList.h"
#include "Letterbox.h"
#include "TextCache.h"
#include "platform/Extent.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace window {

// The SDL side of the window host: a window, its renderer, a render target of the design size
// that each frame is drawn into (and screenshots are read from), shown scaled into the window,
// and the rendered texts.
class SdlWindow {
public:
    struct Settings {
        plat::Extent design{480, 800};
        float scale = 1;  // of the window over the design size, before fitting the desktop
        std::string font;
        std::string title = "window_host";
    };

    // Null, with the reason in `error`, when there is no display or SDL cannot make a window.
    static std::unique_ptr<SdlWindow> open(const Settings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Draws the list into the render target (texts of kind `name` only when `names`) and shows it.
    void draw(const DrawList& list, bool names);
    // Saves the render target's last picture as PNG.
    bool save_png(const std::string& path, std::string& error);
    void set_title(const std::string& title);
    // How the picture sits in the window, in window coordinates (those of mouse events).
    Letterbox letterbox() const;
    bool vsync() const { return vsync_; }
    std::uint32_t window_id() const;

private:
    struct Text {
        std::shared_ptr<SDL_Texture> texture;
        int w = 0;
        int h = 0;
    };

    SdlWindow() = default;
    const Text* text(const std::string& text, int size);

    plat::Extent design_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    TTF_Font* font_ = nullptr;
    bool vsync_ = false;
    TextCache<Text> texts_{512};
};

}  // namespace window
