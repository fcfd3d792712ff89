// window_shot_check WIDTHxHEIGHT FIRST.png SECOND.png: fails unless each screenshot has that size
// and shows a picture (at least 8 colours, at least 5 % of its pixels unlike its most common
// colour), and the two differ in at least 5 % of their pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Rows are stored top to bottom with no padding, so pixel (x, y) sits at y * w + x and two
// pictures of equal size can be compared index by index.
struct Picture {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;  // RGBA8888
};

// Fills out only on success; on failure it prints the reason and leaves out untouched. Converting
// to one format makes each pixel a single 32-bit value, comparable whatever format the image was
// stored in.
bool load(const char* path, Picture& out) {
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        std::fprintf(stderr, "%s: cannot read: %s\n", path, IMG_GetError());
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) {
        std::fprintf(stderr, "%s: cannot convert: %s\n", path, SDL_GetError());
        return false;
    }
    out.w = s->w;
    out.h = s->h;
    out.pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        // pitch is the row length in bytes and may exceed w * 4, so the row offset is added to a
        // byte pointer before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) out.pixels[static_cast<std::size_t>(y * s->w + x)] = row[x];
    }
    SDL_FreeSurface(s);
    return true;
}

bool check(const char* path, const Picture& p, int w, int h) {
    if (p.w != w || p.h != h) {
        std::fprintf(stderr, "%s: %dx%d, not %dx%d\n", path, p.w, p.h, w, h);
        return false;
    }
    std::unordered_map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    // Only the count just raised can become the new maximum, so one pass is enough.
    for (std::uint32_t px : p.pixels) most = std::max(most, ++counts[px]);
    // At 800x600, 460000 of 480000 pixels in one colour gives about 0.042, which fails below.
    const double unlike = 1.0 - static_cast<double>(most) / static_cast<double>(p.pixels.size());
    std::printf("%s: %dx%d, %zu colours, %.1f %% unlike the most common\n", path, p.w, p.h, counts.size(), unlike * 100);
    if (counts.size() < 8 || unlike < 0.05) {
        std::fprintf(stderr, "%s: too plain to be a drawn scene\n", path);
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    // Requiring positive sizes also keeps the later divisions by the pixel count away from zero.
    if (argc != 4 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: window_shot_check WIDTHxHEIGHT FIRST.png SECOND.png\n");
        return 2;
    }
    Picture a, b;
    if (!load(argv[2], a) || !load(argv[3], b)) return 1;
    bool ok = check(argv[2], a, w, h);
    // check comes before ok so that the second picture is reported even when the first has failed.
    ok = check(argv[3], b, w, h) && ok;
    if (!ok) return 1;
    std::size_t differ = 0;
    // Both pictures passed check against the same w and h, so i is valid in both; each comparison
    // adds 0 or 1.
    for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
    const double part = static_cast<double>(differ) / static_cast<double>(a.pixels.size());
    std::printf("the shots differ in %.1f %% of their pixels\n", part * 100);
    if (part < 0.05) {
        std::fprintf(stderr, "the two shots are nearly the same picture\n");
        return 1;
    }
    return 0;
}
