#include "content/levels/level_builder.h"
#include "content/levels/revive_point.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <vector>

#include "content/levels/centerline.h"
#include "content/levels/course_info.h"
#include "content/levels/dressing.h"
#include "content/levels/road_geometry.h"
#include "content/templates/bridge_template.h"
#include "content/templates/car_effects.h"
#include "content/templates/car_template.h"
#include "content/templates/course_templates.h"
#include "content/templates/decor_templates.h"
#include "content/templates/finisher_template.h"
#include "content/templates/layers.h"
#include "content/templates/level_audio.h"
#include "content/templates/pickup_templates.h"
#include "content/templates/piece_builder.h"
#include "content/templates/police_car_template.h"
#include "content/templates/ragdoll_template.h"
#include "content/templates/visuals.h"
#include "content/templates/world_music.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/vcam/virtual_camera.h"
#include "game/camera/camera_resizers.h"
#include "game/camera/dashboard_view.h"
#include "game/camera/ui3d_resizer.h"
#include "game/level/finisher.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "game/view/particle_effect.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

constexpr float kDeckThickness = 0.4f;
constexpr float kBarrierThickness = 0.3f;
// How far the floor below the road reaches beyond the road on every side.
constexpr float kFloorMargin = 60.f;
constexpr float kFloorThickness = 2.f;
// The fall volume lies on the floor: a car that lands there has left the road.
constexpr float kFallVolumeHeight = 3.f;
// Added on both sides when a finish or hazard volume takes its width from the road, so a car near
// or just over the kerb still touches it: an 8 m road gives a volume 8 + 2 * 3 = 14 m wide.
constexpr float kFinishMargin = 3.f;

// A collider, a look, or both (mesh null: drawn only; shape null: a collider only).
struct Solid {
    // Read only when there is a mesh; solids that are just drawn carry -1 here.
    int layer = Layers::kGround;
    std::shared_ptr<const engine::CollisionMesh> mesh;
    std::string model;
    std::shared_ptr<const ModelShape> shape;
};

// The catch floor under the road. Only levels with a fall entry have one; otherwise present stays
// false and the remaining fields keep their defaults, so test it before using the centre as a
// ground height.
struct Floor {
    bool present = false;
    Vec3 centre{0.f};  // on the floor's top
    Vec3 size{0.f};
    std::shared_ptr<const ModelShape> shape;
    std::string model;
};

// Everything about a level that does not change from one instance to the next.
struct Prepared {
    // The declaration order of the first three members matters, because members are initialised in
    // that order: the centreline is built from desc->path, and line is then bound to what shared
    // points at. The constructor's argument has been moved from by then, so the path is read
    // through desc.
    std::shared_ptr<const LevelDesc> desc;
    std::shared_ptr<const Centerline> shared;
    // A shorthand for *shared, valid as long as this Prepared lives. Whatever may outlive it, such
    // as a callback stored in a component, should hold a copy of shared instead.
    const Centerline& line;
    std::string modelPrefix;
    std::vector<Solid> solids;
    std::vector<BridgePlan> bridges;
    Floor floor;
    std::vector<DressingCell> dressing;
    // Height of the lowest centreline sample. It also sets the finisher's fail height in a level
    // without a floor, so it is filled in even when the dressing is switched off.
    float lowestRoadY = 0.f;

    explicit Prepared(std::shared_ptr<const LevelDesc> d)
        : desc(std::move(d)), shared(std::make_shared<const Centerline>(desc->path)), line(*shared) {}
};

// The file name without folders and extension. Template names, model names and the dressing seed
// all derive from it, so two levels need different stems even when they lie in different folders.
std::string Stem(const std::string& file) {
    return std::filesystem::path(file).stem().string();
}

// Samples the centreline at the distances it picks for this stretch and stores position, width and
// bank for each, so the drawn strip follows curves and banking.
std::shared_ptr<const ModelShape> RoadShape(const Centerline& line, float from, float to) {
    ShapePart part;
    part.kind = ShapeKind::RoadStrip;
    part.color = Palette::kRoadSide;
    for (float d : line.SectionDistances(from, to)) {
        const PathFrame f = line.FrameAt(d);
        part.road.push_back({f.position, f.width, f.bank});
    }
    return SinglePart(std::move(part));
}

// Sizes the floor from the bounding box of the centreline samples and hangs it below the lowest
// one. With x running from -10 to 30, a lowest y of 2 and a fall depth of 20, the floor is 40 +
// 120 = 160 m wide, centred on x = 10, with its top at y = -18. The first fall entry sets the
// depth; later ones have no effect.
void PrepareFloor(Prepared& p) {
    const auto fall = std::find_if(p.desc->ends.begin(), p.desc->ends.end(),
                                   [](const EndDesc& e) { return e.kind == EndKind::Fall; });
    if (fall == p.desc->ends.end()) {
        return;
    }
    // Measured from the lowest road surface; the floor reaches past the road on every side.
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const PathPoint& s : p.line.samples()) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    Floor& f = p.floor;
    f.present = true;
    f.size = {hi.x - lo.x + 2.f * kFloorMargin, kFloorThickness, hi.z - lo.z + 2.f * kFloorMargin};
    f.centre = {(lo.x + hi.x) * 0.5f, lo.y - fall->depth, (lo.z + hi.z) * 0.5f};
    f.model = p.modelPrefix + "/floor";
    // The centre lies on the top face, so the box is drawn half its thickness lower. The collider
    // in BuildEnds is shifted by the same amount; change both together or cars will rest above or
    // below the visible ground.
    f.shape = SinglePart(
        Part(ShapeKind::Box, f.size, {0.f, -kFloorThickness * 0.5f, 0.f}, GroundColor(p.desc->theme)));
}

// A stable number from the file's name, so a level's dressing never changes between runs.
std::uint32_t NameSeed(const std::string& name) {
    // This is the 32-bit FNV-1a hash: xor in a byte, then multiply, with unsigned overflow
    // wrapping by design. Reading the name as unsigned char keeps bytes above 127 positive, so the
    // seed doesn't depend on whether the platform's char is signed. Changing any step reshuffles
    // the dressing of every level.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// Call after PrepareFloor, since the ground height is the floor's top when there is one. Without a
// floor the dressing stands half a metre below the lowest centreline sample.
void PrepareDressing(Prepared& p) {
    float lowest = std::numeric_limits<float>::max();
    for (const PathPoint& s : p.line.samples()) {
        lowest = std::min(lowest, s.position.y);
    }
    p.lowestRoadY = lowest;
    if (!p.desc->dressing) {
        return;
    }
    const float groundY = p.floor.present ? p.floor.centre.y : lowest - 0.5f;
    p.dressing = PlanDressing(p.line, p.desc->theme, groundY, NameSeed(Stem(p.desc->file)));
}

// The stretches the car drives along without a break: road pieces and the bridges that
// cannot collapse, joined where they meet, each with the ramps on it.
struct Run {
    float from = 0.f;
    float to = 0.f;
    std::vector<RampProfile> ramps;
};

// Joins deck pieces end to end so that a car crosses no collider seam inside a run. Road 0-50, a
// solid bridge 50-70 and road 70-120 give one run 0-120; if the bridge is breakable, the result is
// two runs, 0-50 and 70-120, because its deck must be able to go away on its own.
std::vector<Run> SurfaceRuns(const LevelDesc& level) {
    constexpr float kTouch = 0.01f;
    // Pointers into level.pieces, good only while that vector is unchanged. Sorting them leaves
    // the file's order alone, which the piece names depend on.
    std::vector<const PieceDesc*> decks;
    for (const PieceDesc& p : level.pieces) {
        if (p.kind == PieceKind::Road || (p.kind == PieceKind::Bridge && !p.breakable)) {
            decks.push_back(&p);
        }
    }
    std::sort(decks.begin(), decks.end(),
              [](const PieceDesc* a, const PieceDesc* b) { return a->from < b->from; });
    std::vector<Run> runs;
    for (const PieceDesc* p : decks) {
        // Only neighbours in sorted order are compared, which is why the sort comes first. Ends up
        // to a centimetre apart count as touching, so rounding in the file doesn't open a crack.
        if (!runs.empty() && std::abs(runs.back().to - p->from) <= kTouch) {
            runs.back().to = p->to;
        } else {
            runs.push_back({p->from, p->to, {}});
        }
    }
    for (const PieceDesc& r : level.pieces) {
        for (Run& run : runs) {
            // A ramp joins a run only if both its ends lie within it, and these comparisons are
            // exact, without the centimetre of tolerance used above. Its bump becomes part of that
            // run's collider.
            if (r.kind == PieceKind::Ramp && r.from >= run.from && r.to <= run.to) {
                run.ramps.push_back({r.from, r.to, r.height});
            }
        }
    }
    return runs;
}

std::shared_ptr<Prepared> Prepare(std::shared_ptr<const LevelDesc> desc) {
    auto p = std::make_shared<Prepared>(std::move(desc));
    p->modelPrefix = "levels/" + Stem(p->desc->file);
    std::vector<std::pair<float, float>> bridgeSpans;
    for (const PieceDesc& piece : p->desc->pieces) {
        if (piece.kind == PieceKind::Bridge) {
            bridgeSpans.emplace_back(piece.from, piece.to);
        }
    }
    int index = 0;
    for (const PieceDesc& piece : p->desc->pieces) {
        const std::string name = p->modelPrefix + "/piece" + std::to_string(index++);
        switch (piece.kind) {
            case PieceKind::Road:
                // Its surface belongs to its run's collider; only its look is its own.
                p->solids.push_back({-1, nullptr, name, RoadShape(p->line, piece.from, piece.to)});
                break;
            case PieceKind::Ramp: {
                const TriangleMesh mesh = RampMesh(p->line, {piece.from, piece.to, piece.height});
                p->solids.push_back({-1, nullptr, name, TrianglesShape(mesh, Palette::kRamp)});
                break;
            }
            case PieceKind::Barrier: {
                // On a bridge its rails are the wall: a barrier there too would draw
                // its faces over theirs and stay standing when the bridge falls.
                TriangleMesh mesh;
                for (const auto& [from, to] : SpansOutside(piece.from, piece.to, bridgeSpans)) {
                    Append(mesh, SideWalls(p->line, from, to,
                                           {.left = piece.side != BarrierSide::Right,
                                            .right = piece.side != BarrierSide::Left},
                                           piece.height, kBarrierThickness));
                }
                if (mesh.indices.empty()) {
                    break;
                }
                p->solids.push_back(
                    {Layers::kBarrier, ToCollision(mesh), name, TrianglesShape(mesh, Palette::kBarrier)});
                break;
            }
            case PieceKind::Bridge:
                p->bridges.push_back(PlanBridge(p->line, piece, name));
                break;
        }
    }
    for (const Run& run : SurfaceRuns(*p->desc)) {
        const TriangleMesh mesh = DeckMesh(p->line, run.from, run.to, kDeckThickness, run.ramps);
        p->solids.push_back({Layers::kGround, ToCollision(mesh), "", nullptr});
    }
    PrepareFloor(*p);
    PrepareDressing(*p);
    return p;
}

engine::Object& Child(engine::Object& parent, const std::string& name) {
    return parent.world().CreateObject(name, &parent);
}

engine::Object& Child(engine::Object& parent, const std::string& name, const Vec3& at) {
    engine::Object& o = Child(parent, name);
    o.transform().SetLocalPosition(at);
    return o;
}

// An object at a placement on the road, turned with the road (banks and slopes included).
engine::Object& OnRoad(engine::Object& parent, const std::string& name, const Centerline& line,
                       const Placement& at) {
    engine::Object& o = Child(parent, name);
    const PathFrame f = line.FrameAt(at.at);
    o.transform().SetLocalPosition(f.Point(at.offset, at.height));
    o.transform().SetLocalRotation(f.Rotation(at.yaw));
    return o;
}

// An object at a placement, standing upright whatever the road's bank.
engine::Object& Upright(engine::Object& parent, const std::string& name, const Centerline& line,
                        const Placement& at, float groundY, bool onGround) {
    engine::Object& o = Child(parent, name);
    const PathFrame f = line.FrameAt(at.at);
    Vec3 position = f.Point(at.offset);
    // On the ground, the road's height is replaced first and the placement's height added
    // afterwards, so that height is measured from the ground. Otherwise it is measured straight up
    // from the road, even on a bank. groundY is ignored unless onGround is set, so callers placing
    // things on the road pass 0.
    if (onGround) {
        position.y = groundY;
    }
    position.y += at.height;
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(f.LevelRotation(at.yaw));
    return o;
}

void BuildCourse(engine::Object& root, const Prepared& p) {
    engine::Object& course = Child(root, "Course");
    // Counts drawn solids only, so object numbers can differ from model numbers. For road, bridge,
    // road the objects are Piece0 and Piece1, but their models are piece0 and piece2, since the
    // bridge used up piece1.
    int pieces = 0;
    int surfaces = 0;
    for (const Solid& s : p.solids) {
        // A surface is a run's collider; a piece is what the file lists, drawn (and, for
        // barriers, solid).
        engine::Object& o = s.shape ? Child(course, "Piece" + std::to_string(pieces++))
                                    : Child(course, "Surface" + std::to_string(surfaces++));
        if (s.mesh) {
            BuildSolid(o, s.layer, s.mesh, s.model, s.shape);
        } else {
            AddModel(o, "Model", s.model, s.shape);
        }
    }
    for (std::size_t i = 0; i < p.bridges.size(); ++i) {
        BuildBridge(Child(course, "Bridge" + std::to_string(i)), p.bridges[i]);
    }
    if (!p.dressing.empty()) {
        engine::Object& dressing = Child(root, "Dressing");
        for (const DressingCell& cell : p.dressing) {
            AddModel(dressing, cell.name, p.modelPrefix + "/dressing/" + cell.name, cell.shape);
        }
    }
}

void BuildObjects(engine::Object& root, const Prepared& p) {
    engine::Object& objects = Child(root, "Objects");
    const Centerline& line = p.line;
    int coins = 0;
    int keys = 0;
    int index = 0;
    for (const ObjectDesc& o : p.desc->objects) {
        // Advances for every object, coins and keys too, so the number on a sign or jump zone is
        // its index in the objects list. Coins and keys are numbered separately, each from 0.
        const std::string n = std::to_string(index++);
        switch (o.kind) {
            case ObjectKind::Coin:
            case ObjectKind::Key: {
                engine::Object& pickup =
                    o.kind == ObjectKind::Coin
                        ? Upright(objects, "Coin" + std::to_string(coins++), line, o.place, 0.f, false)
                        : Upright(objects, "Key" + std::to_string(keys++), line, o.place, 0.f, false);
                if (o.kind == ObjectKind::Coin) {
                    // Coins come in rows of dozens: a shadow each would double their draw calls.
                    BuildCoin(pickup);
                } else {
                    BuildKey(pickup);
                    // On the road below it (the placement's height is above the road surface).
                    AddBlobShadow(pickup, 1.2f, 1.2f, o.place.height).object().SetLayer(Layers::kTriggers);
                }
                break;
            }
            case ObjectKind::JumpZone: {
                Vec3 size = o.jump.size;
                // A width of zero or less means the road's own width at this spot. The size is
                // copied so the shared description stays as loaded.
                if (size.x <= 0.f) {
                    size.x = line.FrameAt(o.place.at).width;
                }
                BuildJumpZone(OnRoad(objects, "JumpZone" + n, line, o.place), o.jump, size);
                break;
            }
            case ObjectKind::Police:
                BuildPoliceCar(OnRoad(objects, "PoliceCar" + n, line, o.place));
                break;
            case ObjectKind::Ragdoll:
                BuildRagdoll(Upright(objects, "Ragdoll" + n, line, o.place, 0.f, false));
                break;
            case ObjectKind::Sign:
                BuildSign(Upright(objects, "Sign" + n, line, o.place, 0.f, false), o.model);
                break;
            // Decor stands on the floor when the level has one; without it, its height is taken
            // from the road beside it.
            case ObjectKind::Decor: {
                engine::Object& decor =
                    Upright(objects, "Decor" + n, line, o.place, p.floor.centre.y, p.floor.present);
                decor.transform().SetLocalScale(Vec3(o.scale));
                BuildDecor(decor, o.model);
                break;
            }
        }
    }
}

void BuildEnds(engine::Object& root, const Prepared& p) {
    engine::Object& ends = Child(root, "Ends");
    int index = 0;
    for (const EndDesc& e : p.desc->ends) {
        // Taken before fall entries are skipped, so the number in a finish or hazard name is still
        // its index in the ends list.
        const std::string n = std::to_string(index++);
        if (e.kind == EndKind::Fall) {
            continue;  // the floor below, built once for every fall entry
        }
        Vec3 size = e.size;
        if (size.x <= 0.f) {
            size.x = p.line.FrameAt(e.place.at).width + 2.f * kFinishMargin;
        }
        const bool finish = e.kind == EndKind::Finish;
        BuildEndVolume(OnRoad(ends, (finish ? "Finish" : "Hazard") + n, p.line, e.place),
                       finish ? EndVolumeKind::Finish : EndVolumeKind::Hazard, e.blast, size);
    }
    if (p.floor.present) {
        // The floor stops a falling car in view; the volume on it ends the run.
        engine::Object& floor = Child(ends, "Floor");
        floor.transform().SetLocalPosition(p.floor.centre);
        floor.SetLayer(Layers::kBarrier);
        auto& solid = floor.AddComponent<engine::BoxCollider>();
        solid.SetCenter({0.f, -kFloorThickness * 0.5f, 0.f});
        solid.SetSize(p.floor.size);
        AddModel(floor, "Model", p.floor.model, p.floor.shape);
        engine::Object& fall = Child(ends, "Fall");
        // The origin is sunk 1 m below the floor's top and the volume made 1 m taller to match, so
        // the two numbers must change together.
        fall.transform().SetLocalPosition(p.floor.centre - Vec3(0.f, 1.f, 0.f));
        BuildEndVolume(fall, EndVolumeKind::Fall, false,
                       {p.floor.size.x, kFallVolumeHeight + 1.f, p.floor.size.z});
    }
}

engine::VirtualCamera& BuildCamera(engine::Object& parent, const Prepared& p, CameraRole role,
                                   engine::Object& car) {
    const CameraDesc& c = p.desc->camera(role);
    engine::Object& o = Child(parent, kCameraRoleNames[static_cast<std::size_t>(role)]);
    const PathFrame f = p.line.FrameAt(c.place.at);
    o.transform().SetLocalPosition(f.Point(c.place.offset, c.place.height));
    o.transform().SetLocalRotation(f.LevelRotation(c.place.yaw));
    auto& camera = o.AddComponent<engine::VirtualCamera>();
    camera.lens.fieldOfView = c.fieldOfView;
    // Framed at 9:16: a taller phone widens the view so the sides stay in it.
    auto& fit = o.AddComponent<VCamera3DResizer>();
    fit.camera = &camera;
    fit.targetFieldOfView = c.fieldOfView;
    camera.followSpace = engine::FollowSpace::TargetYaw;
    camera.followOffset = c.followOffset;
    camera.followDamping = c.followDamping;
    camera.lookAtOffset = c.lookAtOffset;
    camera.lookAtDamping = c.lookAtDamping;
    if (c.followCar) {
        camera.SetFollow(&car);
    }
    if (c.lookAtCar) {
        camera.SetLookAt(&car);
    } else {
        // Without a target the camera keeps its own rotation: aim it at the car's spawn.
        const Vec3 toCar = car.transform().position() + c.lookAtOffset - o.transform().position();
        if (glm::dot(toCar, toCar) > 1e-6f) {
            o.transform().SetRotation(engine::LookRotation(glm::normalize(toCar)));
        }
    }
    return camera;
}

const std::shared_ptr<const ModelShape>& SteeringWheelShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        // Facing the camera: the rim lies in the XY plane. Each layer stands clear of the
        // one behind it on both faces (rim 0.1 deep, face 0.14, spokes 0.2, hub 0.24), so
        // no two faces share a depth and fight over the pixels as the wheel turns.
        s->parts = {
            Part(ShapeKind::Cylinder, {0.9f, 0.1f, 0.9f}, Vec3(0.f), Palette::kCarDark, {90.f, 0.f, 0.f}),
            Part(ShapeKind::Cylinder, {0.7f, 0.14f, 0.7f}, Vec3(0.f), Palette::kStone, {90.f, 0.f, 0.f}),
            Part(ShapeKind::Box, {0.75f, 0.1f, 0.2f}, Vec3(0.f), Palette::kCarDark),
            Part(ShapeKind::Box, {0.1f, 0.38f, 0.2f}, {0.f, -0.19f, 0.f}, Palette::kCarDark),
            Part(ShapeKind::Cylinder, {0.2f, 0.24f, 0.2f}, Vec3(0.f), Palette::kCarDark, {90.f, 0.f, 0.f}),
            Part(ShapeKind::Box, {0.12f, 0.1f, 0.16f}, {0.f, 0.42f, 0.f}, Palette::kCarRed)};
        return s;
    }();
    return shape;
}

const std::shared_ptr<const ModelShape>& LeverShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        // The shaft is 0.5 long and centred at 0.25, so it starts at the origin and turning the
        // object swings the lever about its foot.
        s->parts = {Part(ShapeKind::Box, {0.08f, 0.5f, 0.08f}, {0.f, 0.25f, 0.f}, Palette::kStone),
                    Part(ShapeKind::Sphere, {0.18f, 0.18f, 0.18f}, {0.f, 0.52f, 0.f}, Palette::kCarRed),
                    Part(ShapeKind::Box, {0.3f, 0.06f, 0.2f}, Vec3(0.f), Palette::kCarDark)};
        return s;
    }();
    return shape;
}

const std::shared_ptr<const ModelShape>& SpeedArrowShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        // The needle spans y from -0.01 to 0.21, which puts its pivot at the origin, in the middle
        // of the dial. The dial turns with it, but being round it looks still. It is pushed 0.02
        // along z so the needle shows in front.
        s->parts = {Part(ShapeKind::Cylinder, {0.5f, 0.04f, 0.5f}, {0.f, 0.f, 0.02f}, Palette::kCarDark,
                         {90.f, 0.f, 0.f}),
                    Part(ShapeKind::Box, {0.03f, 0.22f, 0.02f}, {0.f, 0.1f, 0.f}, Palette::kHazard)};
        return s;
    }();
    return shape;
}

engine::Object& DashboardPart(engine::Object& parent, const char* name, const TransformDesc& t,
                              const char* model, const std::shared_ptr<const ModelShape>& shape) {
    engine::Object& o = Child(parent, name);
    o.transform().SetLocalPosition(t.position);
    o.transform().SetLocalEulerAngles(t.rotation);
    o.transform().SetLocalScale(t.scale);
    AddModel(o, "Model", model, shape);
    return o;
}

// The share of the way from the spawn to the (first) finish that a position has come.
// The nearest point is searched around the last answer, so a course passing near itself
// does not jump the gauge to its other stretch.
std::function<float(const engine::Vec3&)> CourseProgress(const Prepared& p) {
    float finishAt = p.line.length();
    for (const EndDesc& e : p.desc->ends) {
        if (e.kind == EndKind::Finish) {
            finishAt = std::min(finishAt, e.place.at);
        }
    }
    const float from = p.desc->car.at;
    const float span = std::max(finishAt - from, 1.f);
    return [line = p.shared, from, span, last = from](const engine::Vec3& at) mutable {
        constexpr float kWindow = 40.f;
        last = line->ClosestDistance(at, last, kWindow);
        return std::clamp((last - from) / span, 0.f, 1.f);
    };
}

// The dashboard rides on the driving camera, so it stays in view while that camera is
// live, and shows only then. Its origin is the middle of its parts, about which the fit
// scales it until the wheel's rim meets the screen's left edge and its lowest part the
// bottom; on a wide screen it stops growing before its top passes kDashboardTopShare of
// the screen's height.
void BuildDashboard(engine::VirtualCamera& driving, const DashboardDesc& d, Level& level) {
    constexpr float kWheelRadius = 0.47f;  // SteeringWheelShape's rim, and a little room
    constexpr float kWheelTop = 0.48f;     // its marker's top
    constexpr float kWheelFront = 0.12f;   // its hub's front face
    constexpr float kLeverTop = 0.61f;     // LeverShape's knob
    constexpr float kArrowRadius = 0.25f;  // SpeedArrowShape's dial
    constexpr float kDashboardTopShare = 0.4f;
    constexpr float kDashboardNearRoom = 0.4f;  // metres between the near plane and the parts
    const Vec3 pivot = (d.steeringWheel.position + d.lever.position + d.speedArrow.position) / 3.f;
    engine::Object& dashboard = Child(driving.object(), "Dashboard");
    dashboard.transform().SetLocalPosition(pivot);
    const auto part = [&](const char* name, TransformDesc t, const char* model,
                          const std::shared_ptr<const ModelShape>& shape) -> engine::Object& {
        t.position -= pivot;
        return DashboardPart(dashboard, name, t, model, shape);
    };
    level.wheelTransform = &part("SteeringWheel", d.steeringWheel, "dashboard/wheel", SteeringWheelShape());
    level.leverTransform = &part("Lever", d.lever, "dashboard/lever", LeverShape());
    level.speedArrowTransform = &part("SpeedArrow", d.speedArrow, "dashboard/arrow", SpeedArrowShape());

    const Vec3 wheel = d.steeringWheel.position - pivot;
    const float rim = kWheelRadius * d.steeringWheel.scale.x;
    const float bottom =
        std::min(wheel.y - rim, d.speedArrow.position.y - pivot.y - kArrowRadius * d.speedArrow.scale.y);
    const float top = std::max(wheel.y + kWheelTop * d.steeringWheel.scale.y,
                               d.lever.position.y - pivot.y + kLeverTop * d.lever.scale.y);
    // The marks lie on the wheel's front face, the nearest to the camera and so the widest seen.
    const float front = wheel.z - kWheelFront * d.steeringWheel.scale.z;
    auto& fit = dashboard.AddComponent<UI3DResizer>();
    fit.m_leftPoint = &Child(dashboard, "LeftPoint", {wheel.x - rim, wheel.y, front});
    fit.m_downPoint = &Child(dashboard, "DownPoint", {wheel.x, bottom, front});
    fit.m_topPoint = &Child(dashboard, "TopPoint", {wheel.x, top, front});
    fit.m_maxTopScreenShare = kDashboardTopShare;
    fit.m_viewCamera = &driving;
    dashboard.AddComponent<DashboardView>().m_viewCamera = &driving;
    // Nothing of the world may come between the camera and the dashboard (a coin passing
    // under the camera would draw over the wheel): the driving camera sees nothing nearer
    // than a little in front of the dashboard's nearest part.
    driving.lens.nearClip = std::max(driving.lens.nearClip, pivot.z - kDashboardNearRoom);
}

void BuildLevel(engine::Object& root, const Prepared& p) {
    ConfigureLayerCollisions(root.world());
    auto& level = root.AddComponent<Level>();
    auto& info = root.AddComponent<CourseInfo>();
    info.desc = p.desc;
    info.line = p.shared;
    // A revived car goes back onto the centreline, facing along the road, on plain road
    // short of any ramp or gap (revive_point.h).
    level.m_roadPoseNear = [line = p.shared, desc = p.desc](const engine::Vec3& near) {
        const PathFrame frame = line->FrameAt(ReviveDistance(*desc, line->ClosestDistance(near)));
        return RoadPose{frame.position, frame.Rotation()};
    };

    level.m_courseProgressAt = CourseProgress(p);

    BuildCourse(root, p);
    BuildObjects(root, p);
    BuildEnds(root, p);

    const PathFrame spawn = p.line.FrameAt(p.desc->car.at);
    engine::Object& rig = Child(root, "CarRig");
    rig.transform().SetLocalPosition(spawn.Point(p.desc->car.offset));
    rig.transform().SetLocalRotation(spawn.Rotation());
    PlayerController& player = BuildCar(rig);
    level.m_player = &player;
    engine::Object& car = player.object();

    // Confetti over the finish for a won run.
    if (CarEffects* effects = car.GetComponent<CarEffects>()) {
        for (const EndDesc& e : p.desc->ends) {
            if (e.kind == EndKind::Finish) {
                const PathFrame f = p.line.FrameAt(e.place.at);
                engine::Object& o = Child(root, "Confetti");
                o.transform().SetLocalPosition(f.Point(e.place.offset, 4.f));
                auto& confetti = o.AddComponent<ParticleEffect>();
                confetti.effect = "confetti";
                effects->confetti = &confetti;
                break;
            }
        }
    }

    auto& audio = root.AddComponent<LevelAudio>();
    audio.player = &player;
    audio.theme = p.desc->theme;

    engine::Object& cameras = Child(root, "Cameras");
    level.m_startVirtualCamera = &BuildCamera(cameras, p, CameraRole::Start, car);
    engine::VirtualCamera& driving = BuildCamera(cameras, p, CameraRole::Driving, car);
    level.m_levelVirtualCamera = &driving;
    level.m_finisherVirtualCamera = &BuildCamera(cameras, p, CameraRole::Finisher, car);
    level.m_levelWonVirtualCamera = &BuildCamera(cameras, p, CameraRole::Won, car);
    level.m_levelFailedVirtualCamera = &BuildCamera(cameras, p, CameraRole::Failed, car);

    BuildDashboard(driving, p.desc->dashboard, level);

    if (const std::optional<FinisherDesc>& f = p.desc->finisher) {
        float finishAt = p.line.length();
        for (const EndDesc& e : p.desc->ends) {
            if (e.kind == EndKind::Finish) {
                finishAt = std::min(finishAt, e.place.at);
            }
        }
        const float failBelowY = p.floor.present ? p.floor.centre.y + 1.f : p.lowestRoadY - 8.f;
        level.m_finisher =
            &BuildFinisher(root, level.m_finisherVirtualCamera->object(), p.shared, *f, finishAt, failBelowY);
    } else {
        engine::Object& finisher = Child(root, "Finisher");
        level.m_finisher = &finisher.AddComponent<Finisher>();
    }
}

}  // namespace

std::string LevelTemplateName(const std::string& file) {
    return "Level/" + Stem(file);
}

namespace {

std::atomic<std::int64_t> g_geometryBuilds = 0;

// The level's geometry, worked out once and kept for the next instantiations: a campaign
// holds many levels and a session plays a few of them. `Start` works it out on a worker
// thread (the game starts the next level's while the player is still on a menu); the
// first instantiation takes it from there, or works it out itself if nobody started it.
// The geometry is plain data (meshes, collision trees, model shapes) that touches no world.
class LazyPrepared {
  public:
    explicit LazyPrepared(std::shared_ptr<const LevelDesc> desc) : desc_(std::move(desc)) {}
    ~LazyPrepared() {
        if (pending_.valid()) {
            pending_.wait();
        }
    }
    LazyPrepared(const LazyPrepared&) = delete;
    LazyPrepared& operator=(const LazyPrepared&) = delete;

    // Starts the work if nothing has; true once the geometry is ready.
    bool Start() {
        if (prepared_) {
            return true;
        }
        if (!pending_.valid()) {
#ifdef __EMSCRIPTEN__
            Get();  // no worker threads in the browser build: done now, on the menu's frame
            return true;
#else
            pending_ = std::async(std::launch::async, [desc = desc_] { return Build(desc); });
#endif
        }
        return pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    const Prepared& Get() {
        if (!prepared_) {
            // A failure on the worker (a malformed level) is thrown here, to the loader.
            prepared_ = pending_.valid() ? pending_.get() : Build(desc_);
            desc_.reset();
        }
        return *prepared_;
    }

  private:
    static std::shared_ptr<const Prepared> Build(std::shared_ptr<const LevelDesc> desc) {
        WorldMusic(desc->theme);  // synthesised once per world, and dear: ahead of the level too
        std::shared_ptr<const Prepared> p = Prepare(std::move(desc));
        ++g_geometryBuilds;
        return p;
    }

    std::shared_ptr<const LevelDesc> desc_;
    std::future<std::shared_ptr<const Prepared>> pending_;
    std::shared_ptr<const Prepared> prepared_;
};

}  // namespace

engine::TemplateRef BuildLevelTemplate(std::shared_ptr<const LevelDesc> level) {
    std::string name = LevelTemplateName(level->file);
    auto lazy = std::make_shared<LazyPrepared>(std::move(level));
    return engine::MakeTemplate(
        std::move(name), [lazy](engine::Object& root) { BuildLevel(root, lazy->Get()); },
        [lazy] { return lazy->Start(); });
}

std::int64_t LevelGeometryBuilds() {
    return g_geometryBuilds;
}

}  // namespace Zorvan::Content
