/*
 * Sets up the art by requesting its three parts from the world.
 */
#include "content/art/art.h"

namespace Zorvan::Content::Art {

void InstallArt(engine::World& world) {
    world.Get<ArtMaterials>();
    world.Get<ThemeLook>();
    world.Get<ViewBridge>();
}

}  // namespace Zorvan::Content::Art
