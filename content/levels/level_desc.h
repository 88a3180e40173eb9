// One level file as plain data: what assets/levels/NN-name.json holds, after parsing.
//
// A level is laid out along a centreline. Its control points (position, road width, bank)
// are joined by a smooth curve (centreline.h); everything else is placed by distance
// along that curve ("at", metres from the first point), a sideways offset (metres, + to
// the right of the direction of travel) and a height above the road surface. Pieces
// (road, ramps, bridges, barriers) span distances [from, to]; the gaps between road and
// bridge pieces are holes the car can fall through.
//
//   LevelDesc level = LoadLevelFile("assets/levels/01-meadow.json", "levels/01-meadow.json");
//   engine::TemplateRef t = BuildLevelTemplate(std::make_shared<const LevelDesc>(level));
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "content/model/path_point.h"
#include "engine/math/types.h"

namespace Zorvan::Content {

// A spot relative to the road: `yaw` turns the object from the direction of travel
// (degrees, + to the right).
struct Placement {
    float at = 0.f;
    float offset = 0.f;
    float height = 0.f;
    float yaw = 0.f;
};

enum class PieceKind { Road, Ramp, Bridge, Barrier };
enum class BarrierSide { Left, Right, Both };

struct PieceDesc {
    PieceKind kind = PieceKind::Road;
    float from = 0.f;
    float to = 0.f;
    float height = 0.f;        // ramp: rise at its end; barrier: wall height
    bool breakable = false;    // bridge
    float collapseFrom = 0.f;  // bridge: the deck collapses once the car reaches here
    BarrierSide side = BarrierSide::Both;
};

enum class ObjectKind { Coin, Key, JumpZone, Police, Sign, Decor, Ragdoll };

struct JumpZoneDesc {
    float blastValue = 0.f;
    engine::Vec3 blastPosition{0.f};  // in the car's frame: x right, y up, z forward
    float blastRange = 0.f;
    float angularDrag = 0.f;
    float blastTorqueValue = 0.f;
    engine::Vec3 size{0.f};  // trigger volume; x = 0 takes the road's width
};

struct ObjectDesc {
    ObjectKind kind = ObjectKind::Coin;
    Placement place;
    JumpZoneDesc jump;  // jump zones only
    std::string model;  // decor: model name; sign: icon name
    float scale = 1.f;
    int source = -1;  // index of the file's "objects" entry it came from (a row of coins gives several)
};

enum class EndKind { Finish, Fall, Hazard };

struct EndDesc {
    EndKind kind = EndKind::Finish;
    Placement place;         // finish and hazard
    engine::Vec3 size{0.f};  // finish and hazard trigger volume; x = 0 spans the road
    bool blast = false;      // a failing volume that also blasts the car
    float depth = 0.f;       // fall: how far below the lowest road point the volume lies
};

enum class CameraRole { Start, Driving, Finisher, Won, Failed };
inline constexpr std::size_t kCameraRoleCount = 5;
inline constexpr const char* kCameraRoleNames[kCameraRoleCount] = {"start", "driving", "finisher", "won",
                                                                   "failed"};

struct CameraDesc {
    Placement place;         // where the camera stands before it follows anything
    bool followCar = false;  // keeps `followOffset` from the car (turning with its heading)
    engine::Vec3 followOffset{0.f};
    engine::Vec3 followDamping{0.f};
    bool lookAtCar = false;
    engine::Vec3 lookAtOffset{0.f};
    float lookAtDamping = 0.f;
    float fieldOfView = 60.f;
};

struct TransformDesc {
    engine::Vec3 position{0.f};
    engine::Vec3 rotation{0.f};  // Euler degrees
    engine::Vec3 scale{1.f};
};

// The steering wheel, speed lever and speed arrow, placed relative to the driving camera
// so they stay in view while it is live.
struct DashboardDesc {
    TransformDesc steeringWheel;
    TransformDesc lever;
    TransformDesc speedArrow;
};

// The closing stunt: from `at` the level hands the car to the finisher, which runs it along
// the road at `speed` (m/s) until it passes the finish; each tap adds `tapBoost` m/s for
// a moment.
struct FinisherDesc {
    float at = 0.f;
    float speed = 26.f;
    float tapBoost = 4.f;
};

struct LevelDesc {
    std::string file;  // as named in the catalog, for messages
    std::string name;
    std::string theme = "day";  // the dressing set the builder plants beside the road
    std::vector<PathPoint> path;
    std::vector<PieceDesc> pieces;
    std::vector<ObjectDesc> objects;
    std::vector<EndDesc> ends;
    std::array<CameraDesc, kCameraRoleCount> cameras;
    Placement car;
    DashboardDesc dashboard;
    std::optional<FinisherDesc> finisher;
    bool dressing = true;  // false: only the objects the file lists stand beside the road

    const CameraDesc& camera(CameraRole role) const { return cameras[static_cast<std::size_t>(role)]; }
};

}  // namespace Zorvan::Content
