// The plan of the level a root object was built from: its file's description and its
// centreline. On every level root, so tools that drive or inspect a level (the autopilot,
// the benchmarks) can follow the road without reading the file again.
#pragma once

#include <memory>

#include "content/levels/centerline.h"
#include "content/levels/level_desc.h"
#include "engine/core/component.h"

namespace Zorvan::Content {

class CourseInfo : public engine::Component {
  public:
    std::shared_ptr<const LevelDesc> desc;
    std::shared_ptr<const Centerline> line;
};

}  // namespace Zorvan::Content
