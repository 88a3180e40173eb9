#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/material_instance.h"
#include "engine/render/shader_library.h"

namespace engine {
namespace {

// googletest builds a new fixture for each test, so a shader added to the library in one test is
// not there in the next.
class MaterialTest : public ::testing::Test {
  protected:
    ShaderLibrary library;
};

TEST_F(MaterialTest, StartsFromTheShaderDefaultsAndKnowsItsProperties) {
    const Material sky(library.find(shader_names::kSkyboxGradient));
    for (const char* name : {"_Tiling", "_Offset", "_PreOffset", "_TopColor", "_MainTex"}) {
        EXPECT_TRUE(sky.hasProperty(name)) << name;
    }
    EXPECT_FALSE(sky.hasProperty("_EmissionColor"));
    EXPECT_EQ(sky.GetVector("_Tiling"), glm::vec4(1, 1, 0, 0));
    EXPECT_EQ(sky.GetVector("_Offset"), glm::vec4(0.0f));
    EXPECT_EQ(sky.GetVector("_Nope"), glm::vec4(0.0f));

    const Material outline(library.find(shader_names::kOutlineDepth));
    EXPECT_FLOAT_EQ(outline.GetFloat("_Width"), 16.0f);
    EXPECT_FLOAT_EQ(outline.GetFloat("_DepthThreshold"), 1.0f);
    EXPECT_FLOAT_EQ(outline.GetFloat("_ThresholdScale"), 4.0f);
    EXPECT_LT(outline.GetFloat("_FadeStart"), outline.GetFloat("_FadeEnd"));
}

TEST_F(MaterialTest, SettersKeepTheDeclaredTypeAndBumpTheRevision) {
    Material lit(library.find(shader_names::kLit));
    const std::uint64_t before = lit.revision();
    lit.SetVector("_EmissionColor", {1, 0, 0, 1});
    EXPECT_NE(lit.revision(), before);
    EXPECT_EQ(lit.GetColor("_EmissionColor"), glm::vec4(1, 0, 0, 1));
    for (const MaterialProperty& p : lit.properties()) {
        if (p.name == "_EmissionColor") {
            EXPECT_EQ(p.type, PropertyType::Color);
        }
    }
    // Undeclared names are kept but do not become shader properties.
    lit.SetFloat("_Custom", 2.0f);
    EXPECT_FLOAT_EQ(lit.GetFloat("_Custom"), 2.0f);
    EXPECT_FALSE(lit.hasProperty("_Custom"));
}

TEST_F(MaterialTest, CopiesAreIndependent) {
    Material original(library.find(shader_names::kSkyboxGradient));
    Material copy = original;
    copy.SetVector("_Offset", {0.5f, 0.25f, 0, 0});
    EXPECT_EQ(original.GetVector("_Offset"), glm::vec4(0.0f));
    EXPECT_EQ(copy.shaderName(), original.shaderName());
    EXPECT_NE(copy.revision(), original.revision());
}

TEST_F(MaterialTest, ChangingTheShaderKeepsSharedValues) {
    Material m(library.find(shader_names::kLit));
    m.SetColor("_Color", {0, 1, 0, 1});
    m.SetColor("_EmissionColor", {1, 1, 0, 1});
    m.SetShader(library.find(shader_names::kUnlit));
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(m.hasProperty("_EmissionColor"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(1, 1, 0, 1)) << "kept for a later switch back";
}

TEST_F(MaterialTest, RenderQueueOverrideAndRestore) {
    Material m(library.find(shader_names::kLit));
    EXPECT_EQ(m.renderQueue(), render_queue::kGeometry);
    m.SetRenderQueue(3100);
    EXPECT_EQ(m.renderQueue(), 3100);
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), render_queue::kGeometry);
}

TEST_F(MaterialTest, InstanceCopiesTheSharedMaterialOnFirstEditOnly) {
    auto shared = std::make_shared<Material>(library.find(shader_names::kLit));
    MaterialInstance carA(shared);
    MaterialInstance carB(shared);
    EXPECT_EQ(carA.current(), shared);
    EXPECT_FALSE(carA.hasInstance());

    Material* own = carA.instance();
    ASSERT_NE(own, nullptr);
    own->SetColor("_EmissionColor", {1, 0, 0, 1});
    EXPECT_EQ(carA.instance(), own) << "the copy is made once";
    EXPECT_EQ(carA.current()->GetColor("_EmissionColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(carB.current()->GetColor("_EmissionColor"), glm::vec4(0.0f)) << "other renderers are untouched";
    EXPECT_EQ(shared->GetColor("_EmissionColor"), glm::vec4(0.0f));

    carA.SetShared(std::make_shared<Material>(library.find(shader_names::kUnlit)));
    EXPECT_FALSE(carA.hasInstance());
    EXPECT_EQ(carA.current()->shaderName(), "Unlit");
    EXPECT_EQ(MaterialInstance().instance(), nullptr);
}

TEST_F(MaterialTest, LibraryFindsBuiltinsAndAcceptsNewShaders) {
    for (std::string_view name :
         {shader_names::kLit, shader_names::kUnlit, shader_names::kSkyboxGradient,
          shader_names::kParticlesAdditive, shader_names::kParticlesAlpha, shader_names::kTrail,
          shader_names::kSprite, shader_names::kOutlineDepth, shader_names::kPostProcess}) {
        EXPECT_NE(library.find(name), nullptr) << name;
    }
    EXPECT_EQ(library.find("Nope"), nullptr);
    Shader custom;
    custom.name = "Custom/Thing";
    library.add(custom);
    EXPECT_NE(library.find("Custom/Thing"), nullptr);
    // An unknown name gives a null shader above, and a null shader is refused here at
    // construction.
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
