/*
 * Paints a DrawList in an SDL window in two stages: onto a texture of the design's size, then
 * scaled from there into the window with bars around it. open() must succeed before anything else
 * is used. save_png() reads the same texture, so it saves the last drawn picture at design size,
 * whatever the window's size. Rendered texts are cached as textures of the renderer and have to be
 * released before it.
 */
#include "SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "HostKeys.h"
#include "Utf8Text.h"

namespace window {

static_assert(sdl_key::escape == SDLK_ESCAPE && sdl_key::backspace == SDLK_BACKSPACE && sdl_key::p == SDLK_p &&
                  sdl_key::f1 == SDLK_F1 && sdl_key::f12 == SDLK_F12 && sdl_key::android_back == SDLK_AC_BACK,
              "the host's key codes are SDL's");

namespace {
constexpr int max_side = 8192;
}

// Returns null with error filled in when a needed step fails. Text is optional: without a font the
// window still opens and text items are skipped.
std::unique_ptr<SdlWindow> SdlWindow::open(const Settings& s, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; those only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A driver that shows nothing is accepted only if this variable names exactly the one SDL
    // picked.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string current = driver != nullptr ? driver : "";
    if ((current == "offscreen" || current == "dummy" || current == "evdev") && (asked == nullptr || current != asked)) {
        SDL_Quit();
        error = "no display (set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
    // From here the destructor undoes whatever has been set up, so the failing returns below need
    // no cleanup of their own.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->design_ = s.design;
    // Scaled to fit the desktop's usable area.
    float scale = s.scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The requested scale is among the candidates, so the window can only shrink. A 480x800
        // design at scale 2 on a usable area of 1920x1000 gets 1.25 and opens at 600x1000.
        scale = std::min({scale, static_cast<float>(usable.w) / s.design.width, static_cast<float>(usable.h) / s.design.height});
    }
    const int ww = std::clamp(static_cast<int>(std::lround(s.design.width * scale)), 1, max_side);
    const int wh = std::clamp(static_cast<int>(std::lround(s.design.height * scale)), 1, max_side);
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // The second try gives up only the vsync request; drawing into a texture is needed either way.
    if (w->renderer_ == nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (w->renderer_ == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Records what the renderer reports, which can differ from what was asked for.
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // SDL reads this hint when a texture is created, so it has to come before the target and the
    // text textures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    w->target_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   static_cast<int>(s.design.width), static_cast<int>(s.design.height));
    if (w->target_ == nullptr) {
        error = std::string("cannot make the render target: ") + SDL_GetError();
        return nullptr;
    }
    // Lets the alpha of lines and fills mix with what is below; otherwise translucent shapes would
    // overwrite it.
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "window: no text: %s\n", TTF_GetError());
    } else {
        w->font_ = TTF_OpenFont(s.font.c_str(), 16);
        if (w->font_ == nullptr) std::fprintf(stderr, "window: no text, font \"%s\": %s\n", s.font.c_str(), TTF_GetError());
    }
    return w;
}

// The order matters: textures go before the renderer that owns them, the font before TTF_Quit, the
// renderer before its window, and SDL itself last. The null checks cover an open() that stopped
// halfway.
SdlWindow::~SdlWindow() {
    texts_.clear();
    if (font_ != nullptr) TTF_CloseFont(font_);
    if (TTF_WasInit()) TTF_Quit();
    if (target_ != nullptr) SDL_DestroyTexture(target_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

std::uint32_t SdlWindow::window_id() const { return SDL_GetWindowID(window_); }

void SdlWindow::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

// Measured in window units, whereas draw() fits to the renderer's output pixels; on a high-density
// display the two differ.
Letterbox SdlWindow::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::fit({static_cast<float>(w), static_cast<float>(h)}, design_);
}

// Texts are rendered in white and tinted when drawn, so one cached texture per string and size
// serves every colour.
const SdlWindow::Text* SdlWindow::text(const std::string& s, int size) {
    if (Text* hit = texts_.find(s, size)) return hit;
    Text made;
    if (font_ != nullptr && TTF_SetFontSize(font_, size) == 0) {
        // The replaced string is only for rendering; the cache is keyed by the string as given, so
        // the lookup above finds it next time.
        const std::string shown = utf8_or_question(s);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, shown.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface != nullptr) {
            made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface), SDL_DestroyTexture);
            made.w = surface->w;
            made.h = surface->h;
            SDL_FreeSurface(surface);
        }
    }
    // A text that cannot be drawn is remembered as such, so it is not tried again each frame.
    return &texts_.put(s, size, std::move(made));
}

void SdlWindow::draw(const DrawList& list, bool names) {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 24, 26, 34, 255);
    SDL_RenderClear(renderer_);
    // The clip last set on the renderer, starting at none to match the reset above. Neighbouring
    // items with the same clip then cause no further call.
    int clip = -1;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> line;
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawKind::name && !names) continue;
        if (item.clip != clip) {
            clip = item.clip;
            if (clip < 0) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const PixelBox& b = list.clips[static_cast<std::size_t>(clip)];
                const SDL_Rect r{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                                 static_cast<int>(std::ceil(b.w)), static_cast<int>(std::ceil(b.h))};
                SDL_RenderSetClipRect(renderer_, &r);
            }
        }
        const plat::Pt* p = list.points.data() + item.first;
        const SDL_Color col{item.color.r, item.color.g, item.color.b, item.color.a};
        switch (item.kind) {
            case DrawKind::fill: {
                if (item.count < 3) break;
                vertices.clear();
                indices.clear();
                for (std::uint32_t k = 0; k < item.count; ++k) vertices.push_back({{p[k].x, p[k].y}, col, {0, 0}});
                // A fan around point 0: four points give the triangles 0 1 2 and 0 2 3. It fills
                // correctly only if every part of the shape can be seen from that point.
                for (int k = 1; k + 1 < static_cast<int>(item.count); ++k) {
                    indices.insert(indices.end(), {0, k, k + 1});
                }
                SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                                   static_cast<int>(indices.size()));
                break;
            }
            case DrawKind::outline:
            case DrawKind::line: {
                line.clear();
                for (std::uint32_t k = 0; k < item.count; ++k) line.push_back({p[k].x, p[k].y});
                // Repeating the first point closes the loop, so four corners become five points.
                // Two points stay a single stroke.
                if (item.kind == DrawKind::outline && item.count > 2) line.push_back({p[0].x, p[0].y});
                SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                SDL_RenderDrawLinesF(renderer_, line.data(), static_cast<int>(line.size()));
                break;
            }
            case DrawKind::text:
            case DrawKind::name: {
                // The cache and the font take whole sizes, so 15.6 is rendered at 16.
                const int size = std::clamp(static_cast<int>(std::lround(item.size)), 1, 256);
                const Text* t = text(std::string(list.text(item)), size);
                if (t == nullptr || !t->texture) break;
                float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
                // Both sides shrink by the same factor to keep the letters' shape: 200x20 with a
                // limit of 100 becomes 100x10.
                if (item.max_width > 0 && w > item.max_width) {
                    h *= item.max_width / w;
                    w = item.max_width;
                }
                const SDL_FRect dst = item.kind == DrawKind::name ? SDL_FRect{item.at.x + 1, item.at.y, w, h}
                                                                  : SDL_FRect{item.at.x - w / 2, item.at.y - h / 2, w, h};
                // Set before every copy, because the texture is shared and still carries the tint
                // of the item that used it last.
                SDL_SetTextureColorMod(t->texture.get(), col.r, col.g, col.b);
                SDL_SetTextureAlphaMod(t->texture.get(), col.a);
                SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
                break;
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);

    // The picture, scaled to fit the window's pixels.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Letterbox fit = Letterbox::fit({static_cast<float>(ow), static_cast<float>(oh)}, design_);
    const SDL_FRect dst{fit.x, fit.y, design_.width * fit.scale, design_.height * fit.scale};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::save_png(const std::string& path, std::string& error) {
    const int w = static_cast<int>(design_.width), h = static_cast<int>(design_.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Reading pixels takes them from the current render target, so the design texture has to be
    // bound first. The window is made the target again before the result is examined.
    SDL_SetRenderTarget(renderer_, target_);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    bool ok = read && IMG_SavePNG(surface, path.c_str()) == 0;
    // The message comes from the step that failed: reading the pixels or writing the file.
    if (!ok) error = read ? IMG_GetError() : SDL_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace window
