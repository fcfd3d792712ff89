/*
 * Checks that PubShader builds its blur and sepia programs from source assets, that blur comes
 * with its uniforms set and sepia with none, and that a source which cannot be used gives null.
 * Each test sets up its own headless engine before asking for a program.
 */
#include "core/PubShader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/ShaderState.h"

TEST(PubShader, BlurHasItsThreeUniforms) {
    plat::testing::Headless h;
    plat::ShaderState* blur = PubShader::createBlurGLProgramState();
    ASSERT_NE(blur, nullptr);
    EXPECT_NE(blur->fragment_source().find("blurRadius"), std::string::npos);
    EXPECT_NE(blur->vertex_source().find("a_texCoord"), std::string::npos);
    EXPECT_EQ(blur->vector_uniforms().at("resolution"), (plat::Pt{85, 121}));
    EXPECT_FLOAT_EQ(blur->float_uniforms().at("blurRadius"), 10);
    EXPECT_FLOAT_EQ(blur->float_uniforms().at("sampleNum"), 5);
    // One vector and two floats; counting both maps makes an extra uniform fail the test.
    EXPECT_EQ(blur->float_uniforms().size() + blur->vector_uniforms().size(), 3u);
}

TEST(PubShader, SepiaSetsNoUniform) {
    plat::testing::Headless h;
    plat::ShaderState* sepia = PubShader::createSepiaGLProgramState();
    ASSERT_NE(sepia, nullptr);
    EXPECT_NE(sepia->fragment_source().find("gl_FragColor"), std::string::npos);
    EXPECT_TRUE(sepia->float_uniforms().empty());
    EXPECT_TRUE(sepia->vector_uniforms().empty());
}

TEST(PubShader, MissingOrEmptySourceGivesNull) {
    plat::testing::Headless h;
    // The asset root now points at the test's own folder, which holds no shaders, so the blur
    // source is not found.
    plat::Files::instance().set_asset_root(h.folder().path());
    h.allow_missing("pub_shader/example_Blur.fsh");
    EXPECT_EQ(PubShader::createBlurGLProgramState(), nullptr);

    // The subfolder is made before the write. An empty file that does exist must end in null just
    // like an absent one.
    std::filesystem::create_directories(h.folder().path() + "pub_shader");
    h.folder().write("pub_shader/example_Sepia.fsh", "");
    EXPECT_EQ(PubShader::createSepiaGLProgramState(), nullptr);
}
