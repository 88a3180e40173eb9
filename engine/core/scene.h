// A scene: a set of root objects loaded and unloaded together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/fwd.h"

namespace engine {

class Scene {
  public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Position in the world's scene registry; -1 for the persistent scene.
    int buildIndex() const { return buildIndex_; }
    std::size_t rootCount() const { return roots_.size(); }
    Object& root(std::size_t index) const { return *roots_.at(index); }

  private:
    friend class World;
    friend class Object;
    Scene(World& world, std::string name, int buildIndex);

    World* world_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace engine
