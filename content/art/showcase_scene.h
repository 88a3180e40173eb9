// A level-like showcase of the art, for screenshots, benchmarks and a gallery scene: an
// S-shaped road over grass with kerbs and dashes, the player's car on it seen from a
// chase camera, coins, a key, a ramp, a police car, a plank deck, barriers, a finish
// arch and ~40 pieces of decor merged by static batching, under the theme's sky and fog
// with the outline pass.
//
//   InstallArt(world);
//   Showcase s = BuildShowcase(world, theme);   // in the active scene
//   world.RunFrame(1.f / 60.f);                 // the decor batches at its first frame
#pragma once

#include "app/config/game_assets.h"
#include "content/art/car_look.h"
#include "engine/core/world.h"
#include "engine/render/fwd.h"

namespace Zorvan::Content::Art {

struct ShowcaseOptions {
    int decorCount = 40;
    bool batchDecor = true;
    bool outline = true;
    bool postProcessing = false;
    bool dashboard = false;
};

struct Showcase {
    engine::Object* root = nullptr;
    engine::CameraComponent* camera = nullptr;
    engine::Object* car = nullptr;
    CarLook carLook;
    engine::Object* decor = nullptr;  // the static batch root
};

Showcase BuildShowcase(engine::World& world, const ThemeProfile& theme, const ShowcaseOptions& options = {});

}  // namespace Zorvan::Content::Art
