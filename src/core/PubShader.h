#pragma once

namespace plat {
class ShaderState;
}

// The two picture effects of the game as shader program states: a blur and a sepia tone.
class PubShader {
public:
    // The blur over "pub_shader/example_Blur.fsh" with its resolution, radius and sample
    // count set; null when the program cannot be built (source missing or empty).
    static plat::ShaderState* createBlurGLProgramState();
    // The sepia tone over "pub_shader/example_Sepia.fsh"; null when it cannot be built.
    static plat::ShaderState* createSepiaGLProgramState();
};
