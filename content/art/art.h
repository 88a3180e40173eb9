// The game's 3D look, built in code: stylised low-poly, flat-shaded, vertex-coloured
// meshes under a themed gradient sky with soft fog and a depth outline.
//
// Call InstallArt(world) once, before the main scene is built: it makes the shared
// materials, the theme look (sky, fog, sun; it listens to the theme manager) and the view
// bridge (which makes the game's plain-data view components visible). Then the templates
// give each object its look with the functions below. Every function draws in the
// object's local space (origin on the ground, +Z forward) and adds child objects or
// renderers; none adds colliders or game logic.
//
// Cars (car_look.h, police_look.h)
//   AddCarLook(car, spec) -> CarLook        body, cabin, bed, 4 spinning wheels, rear lights
//                                           ("_EmissionColor"; rearLightModel for the game)
//   AddCrateLook(crate, size)               a load crate
//   AddPoliceCarLook(car) -> PoliceLook     white-blue body, light bar, flashing point light
// Pick-ups (pickup_look.h)
//   AddCoinLook(coin, spec), AddKeyLook(key, spec)   spinning, bobbing, glowing, shadowed
// Course (course_look.h)
//   AddRoadLook(road, {points, phaseDistance})       road strip with kerbs and dashes
//   AddRampLook(ramp, size), AddJumpPadLook(pad, width, length)
//   AddPlankLook(plank, size, index), AddBridgeRailsLook(bridge, length, width)
//   AddBarrierLook(barrier, length, height), AddFinishLook(finish, width)
//   AddGroundLook(ground, size, seed)
// Decor (decor_look.h)
//   AddTreeLook, AddPineLook, AddBushLook, AddRockLook, AddHouseLook (object, seed)
//   AddConeLook(cone), AddSignLook(sign, icon), AddDecorLook(object, modelName, seed)
// Dashboard (dashboard_look.h)
//   AddDashboardLook(dashboard, spec) -> DashboardLook   wheel, lever, speedometer arrow,
//                                                        fitted by a UI3DResizer
// Sky and light (theme_look.h)
//   ThemeLook::Apply(theme), MakeSkybox(render, spec, mood), AddSunLook(sun)
// Effects (effects_look.h)
//   ApplyEffectPreset(particles, name)
// The game's view data (view_bridge.h, model_shape_mesh.h)
//   ViewBridge::SetMeshSource(source), MeshFromModelShape(shape)
// Decor that never moves belongs under an engine::StaticBatchRoot, so a level stays
// within a few dozen draw calls (engine/render/static_batch.h).
#pragma once

#include "content/art/art_materials.h"
#include "content/art/car_look.h"
#include "content/art/course_look.h"
#include "content/art/dashboard_look.h"
#include "content/art/decor_look.h"
#include "content/art/effects_look.h"
#include "content/art/pickup_look.h"
#include "content/art/police_look.h"
#include "content/art/theme_look.h"
#include "content/art/view_bridge.h"

namespace Zorvan::Content::Art {

// The shared materials, the theme look and the view bridge of `world`.
void InstallArt(engine::World& world);

}  // namespace Zorvan::Content::Art
