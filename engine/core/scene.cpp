/*
 * Defines the destructor where Object is complete, as destroying roots_ requires.
 */
#include "engine/core/scene.h"

#include "engine/core/object.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

}  // namespace engine
