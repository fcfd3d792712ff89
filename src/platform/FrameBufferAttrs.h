#pragma once

namespace plat {

// What an application asks of the drawing surface: bits per channel, depth, stencil, samples.
struct FrameBufferAttrs {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int samples = 0;

    friend bool operator==(const FrameBufferAttrs&, const FrameBufferAttrs&) = default;
};

}  // namespace plat
