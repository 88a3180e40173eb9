/*
 * Checks that particles with a canvas graphic on their object become quads in the canvas draw
 * list. A template builds a button image with an effect node under it, frames advance the
 * simulation, and the draw list is rebuilt before, during and after a burst. The particle settings
 * are chosen so that the number, size and place of the quads are known exactly.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_particles.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/render_system.h"
#include "tests/engine/canvas/canvas_fixture.h"

namespace engine::test {
namespace {

struct CanvasParticlesTest : CanvasFixture {};

TEST_F(CanvasParticlesTest, ABurstIsDrawnOnTheCanvasAboveItsNodeAndNotInTheScene) {
    RectTransform& root = MakeCanvas();
    // The template's lambda fills these pointers when `Instantiate` runs it, so they may be
    // followed only after that call.
    UiImage* faceP = nullptr;
    ParticleSystemComponent* psP = nullptr;
    CanvasParticles* graphicP = nullptr;
    // Built as a template, so the fields are set before the components' hooks run.
    Template t{"Button", [&](Object& o) {
                   RectTransform& button = RequireRectTransform(o);
                   button.Place({0.f, 0.f}, {540.f, 960.f}, {200.f, 120.f}, {0.5f, 0.5f});
                   faceP = &o.AddComponent<UiImage>();
                   RectTransform& fx = CreateUiObject(button, "ClickFX");
                   psP = &fx.object().AddComponent<ParticleSystemComponent>();
                   // Keeps the system silent until `Play` is called, so the first draw list can
                   // hold the face alone.
                   psP->playOnEnable = false;
                   psP->main().looping = false;
                   // One second outlasts the two frames of 1/60 s run after `Play`, so no particle
                   // has expired when they are counted.
                   psP->main().startLifetime = 1.f;
                   // With no speed the particles stay where they were born, which lets the test
                   // expect them at the node's centre.
                   psP->main().startSpeed = 0.f;
                   psP->main().startSize = 20.f;
                   psP->emission().rateOverTime = 0.f;
                   // With a rate of 0, this burst of 5 at time 0 is the only source of particles.
                   psP->emission().bursts = {{0.f, 5}};
                   graphicP = &fx.object().AddComponent<CanvasParticles>();
                   graphicP->SetSprite("circle");
               }};
    world.Instantiate(t, &root.object());
    UiImage& face = *faceP;
    ParticleSystemComponent& ps = *psP;
    CanvasParticles& graphic = *graphicP;
    // The test never sets this flag; it follows from having a `CanvasParticles` beside the
    // particle system.
    EXPECT_TRUE(ps.drawnByCanvas);
    EXPECT_FALSE(graphic.raycastTarget) << "particles never take touches";

    Frames(1);
    std::size_t quads = ui.BuildDrawList().quads.size();
    EXPECT_EQ(quads, 1u) << "nothing but the face before the burst";
    ps.Play();
    Frames(2);
    const CanvasDrawList& list = ui.BuildDrawList();
    // One quad for the face and five for the particles, but only two graphics, since the particles
    // share one.
    ASSERT_EQ(list.quads.size(), 6u);
    ASSERT_EQ(list.graphics.size(), 2u);
    EXPECT_EQ(list.graphics[0].graphic, &face);
    EXPECT_EQ(list.graphics[1].graphic, &graphic) << "drawn after, so over, its node's image";
    // Each particle is a 20-unit square at the node's centre (540, 960 on this screen).
    const CanvasQuad& q = list.quads[1];
    // Quad 0 is the face, so `q` is the first particle. Corners 0 and 2 are opposite, so their
    // difference gives the size and their mean the centre.
    EXPECT_NEAR(q.corners[2].position.x - q.corners[0].position.x, 20.f, 0.5f);
    EXPECT_NEAR((q.corners[0].position.x + q.corners[2].position.x) / 2.f, 540.f, 0.5f);
    EXPECT_NEAR((q.corners[0].position.y + q.corners[2].position.y) / 2.f, 960.f, 0.5f);
    EXPECT_EQ(q.texture, CanvasTexture::Sprites());

    // Clearing matters: particles that were merely no longer emitted would live on for most of
    // their second and still be drawn.
    ps.Stop(ParticleStop::StopEmittingAndClear);
    Frames(1);
    EXPECT_EQ(ui.BuildDrawList().quads.size(), 1u);
}

}  // namespace
}  // namespace engine::test
