/*
 * Builds shader program states by joining one built-in vertex stage with a fragment source read
 * from the assets; the blur also gets fixed settings.
 */
#include "core/PubShader.h"

#include <string>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/ShaderState.h"

namespace {
// The standard vertex stage for textured, coloured quads given in clip space already (no
// model-view-projection transform).
constexpr const char* quad_vertex_source = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Null when the asset cannot be read or no program comes of it; only the second case is logged
// here.
plat::ShaderState* state_from(const char* fragment_file) {
    std::string fragment;
    if (!plat::read_asset(fragment_file, fragment)) return nullptr;
    plat::ShaderState* state = plat::ShaderState::create(quad_vertex_source, fragment);
    if (!state) plat::log("shader", std::string("no program from \"") + fragment_file + "\"");
    return state;
}
}  // namespace

plat::ShaderState* PubShader::createBlurGLProgramState() {
    plat::ShaderState* state = state_from("pub_shader/example_Blur.fsh");
    if (!state) return nullptr;
    // The uniform names must match those declared in the fragment source. The values are fixed,
    // whatever the size of the sprite drawn.
    state->set_uniform("resolution", plat::Pt{85, 121});
    state->set_uniform("blurRadius", 10.0f);
    state->set_uniform("sampleNum", 5.0f);
    return state;
}

// No uniforms are set here, so null needs no test and goes straight to the caller.
plat::ShaderState* PubShader::createSepiaGLProgramState() { return state_from("pub_shader/example_Sepia.fsh"); }
