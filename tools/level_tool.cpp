#include "tools/level_tool.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "app/config/config_loader.h"
#include "app/config/content_error.h"
#include "content/autopilot/autopilot.h"
#include "content/check/level_rules.h"
#include "content/game_content.h"
#include "content/levels/centerline.h"
#include "content/levels/dressing.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_parser.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "tools/plan_canvas.h"

namespace Zorvan::Tools {

namespace {

using Content::Centerline;
using Content::LevelDesc;
using Content::PathFrame;
using engine::Vec2;
using engine::Vec3;

// Some colours serve twice: kDummy marks ragdolls and slide starts, kHazard marks breakable planks
// and the ends that are not a finish. Changing one changes both uses.
constexpr Rgb kRoad{92, 92, 100};
constexpr Rgb kKerb{235, 235, 240};
constexpr Rgb kRamp{255, 140, 46};
constexpr Rgb kBridge{168, 112, 62};
constexpr Rgb kBridgeWeak{222, 180, 120};
constexpr Rgb kCoin{255, 205, 40};
constexpr Rgb kKey{72, 209, 255};
constexpr Rgb kJump{255, 241, 92};
constexpr Rgb kPolice{31, 79, 209};
constexpr Rgb kDummy{230, 60, 200};
constexpr Rgb kSign{40, 40, 48};
constexpr Rgb kDecor{46, 120, 60};
constexpr Rgb kHazard{216, 58, 46};
constexpr Rgb kFinish{250, 250, 250};
constexpr Rgb kFinisher{120, 255, 90};
constexpr Rgb kCamera{255, 255, 255};
constexpr Rgb kText{20, 20, 28};

// Rounds to a whole number. The unit is free text, so this also formats seconds and, with an empty
// unit, bare tick labels. Output is cut at 31 characters.
std::string Metres(float v, const char* unit = " m") {
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f%s", v, unit);
    return text;
}

// Drops the height and rescales to length 1, so offsets along the result are true ground metres
// even on a slope or banked road. A vertical or zero vector has no ground direction and gives +x
// instead of a division by zero.
Vec3 Flat(const Vec3& v) {
    const Vec3 f(v.x, 0.f, v.z);
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : Vec3(1.f, 0.f, 0.f);
}

Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const auto m = [t](std::uint8_t x, std::uint8_t y) {
        // The bytes are promoted to int before subtracting, so a falling channel works too: 100 to
        // 50 at t = 0.5 gives 75.
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Blue (slow) through green to red (flat out).
Rgb SpeedColor(float ratio) {
    // Two blends meet at green in the middle. A ratio of 0.25 is halfway through the first one and
    // gives {40, 155, 168}; speeds above the maximum stay red.
    ratio = std::clamp(ratio, 0.f, 1.f);
    return ratio < 0.5f ? Mix({40, 90, 255}, {40, 220, 80}, ratio * 2.f)
                        : Mix({40, 220, 80}, {255, 40, 30}, (ratio - 0.5f) * 2.f);
}

// The strip of road between two distances, at `inset` metres inside each kerb.
std::vector<Vec3> Strip(const Centerline& line, float from, float to, float inset = 0.f) {
    std::vector<Vec3> left;
    std::vector<Vec3> right;
    for (float d : line.SectionDistances(from, to)) {
        const PathFrame f = line.FrameAt(d);
        // The 0.2 m floor keeps the two edges from crossing where the inset eats up a narrow road.
        // A 6 m road with a 0.6 m inset reaches 2.4 m to each side.
        const Vec3 across = Flat(f.right) * std::max(0.2f, f.width * 0.5f - inset);
        left.push_back(f.position - across);
        right.push_back(f.position + across);
    }
    // Right edge forwards, then left edge backwards, so the points go round the strip as one
    // outline that does not cross itself.
    std::vector<Vec3> outline(right.begin(), right.end());
    outline.insert(outline.end(), left.rbegin(), left.rend());
    return outline;
}

// Holds copies taken from the first recorded run, because the world that produced them is
// destroyed before DriveLevel returns.
struct Drive {
    std::vector<Content::PathSample> path;
    Content::LevelRun run;
};

// Plays the level once with the autopilot, in a game world of its own.
std::optional<Drive> DriveLevel(const std::filesystem::path& assets,
                                const std::shared_ptr<const LevelDesc>& desc, std::ostream& err) {
    Content::GameContent content;
    content.config = LoadGameConfig(assets / "config.json");
    content.assets = LoadGameAssets(assets / "catalog.json");
    // Narrows the loaded catalogue to the level under test, so the game has no other level to
    // choose.
    content.assets->gameLevelFiles = {desc->file};
    content.assets->gameLevels = {Content::BuildLevelTemplate(desc)};
    content.datas = std::make_shared<GameDatas>();

    // The clock's tick count goes into the folder name, so each run gets a data folder of its own,
    // away from any other game data.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zorvan-level-" + std::to_string(stamp));
    std::filesystem::create_directories(data);
    std::optional<Drive> result;
    {
        // The world lives only inside this block. It must be gone before its data folder is
        // deleted below, while result is declared outside to outlive it.
        auto world = std::make_unique<engine::World>();
        // The fixed seed, with the fixed time step below, keeps repeated drives of a level
        // comparable.
        world->random().Seed(1);
        // Set before any scene is registered or loaded, so no scene starts with a different
        // folder.
        world->Get<engine::Platform>().dataFolder = data;
        Content::RegisterScenes(*world, content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
        Content::AutopilotOptions options;
        options.recordPath = true;
        options.timeoutSeconds = 120.f;
        const engine::Ref<Content::Autopilot> pilot(&Content::StartAutopilot(*world, options));
        // 60 * 180 frames of 1/60 s make 180 simulated seconds, more than the 120 s given to the
        // autopilot, so the loop ends even if done() never turns true.
        for (int frame = 0; frame < 60 * 180 && pilot && !pilot->done(); ++frame) {
            world->RunFrame(1.f / 60.f);
        }
        // A lost run still counts as a result. Only a drive that records no finished run leaves
        // the optional empty.
        if (pilot && pilot->done() && !pilot->runs().empty()) {
            result = Drive{pilot->runs().front().path, pilot->runs().front()};
        } else {
            err << "zorvan-level: the autopilot did not finish the level\n";
        }
    }
    std::error_code ignored;
    // The error_code overload reports failure without throwing, so a folder that cannot be removed
    // does not cost the caller the result.
    std::filesystem::remove_all(data, ignored);
    return result;
}

// Sized in pixels rather than metres, so the marker reads the same at any plan scale.
void DrawCamera(PlanCanvas& c, const Vec3& at, const Vec3& facing, char letter) {
    const Vec2 p = c.ToPixel(at);
    const Vec3 f = Flat(facing);
    // z is negated to go from ground to pixel directions. Flat returns a horizontal unit vector,
    // so normalize never sees a zero length.
    const Vec2 dir = glm::normalize(Vec2(f.x, -f.z));
    const Vec2 side(-dir.y, dir.x);
    c.PolygonPx({p + dir * 14.f, p - dir * 6.f + side * 8.f, p - dir * 6.f - side * 8.f}, kCamera);
    // A smaller dark arrow over the white one leaves a white rim that shows on any background.
    c.PolygonPx({p + dir * 11.f, p - dir * 4.f + side * 5.f, p - dir * 4.f - side * 5.f}, kText);
    c.Text(p + Vec2(10.f, 6.f), std::string(1, letter), kCamera, 2);
}

void DrawPlan(PlanCanvas& c, const LevelDesc& level, const Centerline& line) {
    using namespace Content;
    const engine::Color ground = Content::GroundColor(level.theme);
    const auto channel = [](float v) {
        // Clamped before narrowing, since a value outside 0..1 would not fit the byte. 0.5 becomes
        // 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    c.Clear({channel(ground.r), channel(ground.g), channel(ground.b)});

    // Every stretch of the centreline, so gaps show as outlines over the ground.
    const std::vector<Vec3> whole = Strip(line, 0.f, line.length());
    for (std::size_t i = 0; i + 1 < whole.size() / 2; ++i) {
        c.Line(whole[i], whole[i + 1], 1.f, kText, 0.5f);
    }
    // Pieces are drawn in two passes. Roads and bridges go first, so that ramps and barriers end
    // up on top whatever their order in the level.
    for (const PieceDesc& p : level.pieces) {
        if (p.kind == PieceKind::Road) {
            // Each section tinted by its bank: red raises the right edge, blue the left.
            const std::vector<float> ds = line.SectionDistances(p.from, p.to);
            for (std::size_t i = 0; i + 1 < ds.size(); ++i) {
                const PathFrame f = line.FrameAt((ds[i] + ds[i + 1]) * 0.5f);
                // The tint grows with the bank up to 10 and stops at 0.6, so some road colour
                // remains: a bank of 5 gives 0.3. A bank of 0 gives t = 0 and plain road.
                const float t = std::min(1.f, std::abs(f.bank) / 10.f) * 0.6f;
                const Rgb tint = f.bank > 0.f ? Mix(kRoad, {200, 60, 60}, t) : Mix(kRoad, {60, 90, 210}, t);
                c.Polygon(Strip(line, ds[i], ds[i + 1]), tint);
            }
        } else if (p.kind == PieceKind::Bridge) {
            c.Polygon(Strip(line, p.from, p.to), p.breakable ? kBridgeWeak : kBridge);
            // Plank lines start 1 m in and stop short of the far end. A bridge from 20 to 25 gets
            // them at 21, 22.6 and 24.2.
            for (float d = p.from + 1.f; d < p.to; d += 1.6f) {
                const PathFrame f = line.FrameAt(d);
                const Vec3 a = Flat(f.right) * (f.width * 0.5f);
                c.Line(f.position - a, f.position + a, 1.f, p.breakable ? kHazard : kText, 0.6f);
            }
        }
    }
    for (const PieceDesc& p : level.pieces) {
        if (p.kind == PieceKind::Ramp) {
            // The inset leaves a strip of road visible on both sides of the ramp.
            c.Polygon(Strip(line, p.from, p.to, 0.6f), kRamp);
        } else if (p.kind == PieceKind::Barrier) {
            for (float side : {-1.f, 1.f}) {
                // -1 is the left edge and 1 the right. A one-sided barrier skips the opposite
                // edge; any other side value draws both.
                if ((side < 0.f && p.side == BarrierSide::Right) ||
                    (side > 0.f && p.side == BarrierSide::Left)) {
                    continue;
                }
                const std::vector<float> ds = line.SectionDistances(p.from, p.to);
                for (std::size_t i = 0; i + 1 < ds.size(); ++i) {
                    const PathFrame a = line.FrameAt(ds[i]);
                    const PathFrame b = line.FrameAt(ds[i + 1]);
                    c.Line(a.position + Flat(a.right) * (side * a.width * 0.5f),
                           b.position + Flat(b.right) * (side * b.width * 0.5f), 3.f, kKerb);
                }
            }
        }
    }
    // The centreline with a tick and its distance every 50 m.
    for (float d = 0.f; d + 2.f < line.length(); d += 4.f) {
        // Dashes of 2 m with 2 m gaps; the loop condition drops a last dash that would run past
        // the end.
        c.Line(line.FrameAt(d).position, line.FrameAt(d + 2.f).position, 1.f, kKerb, 0.7f);
    }
    for (float d = 50.f; d < line.length(); d += 50.f) {
        const PathFrame f = line.FrameAt(d);
        // The tick reaches 1 m beyond the right edge, which puts the label beside the road instead
        // of on it.
        const Vec3 edge = f.position + Flat(f.right) * (f.width * 0.5f + 1.f);
        c.Line(f.position - Flat(f.right) * (f.width * 0.5f), edge, 2.f, kText);
        c.Text(c.ToPixel(edge) + Vec2(3.f, -5.f), Metres(d, ""), kText, 2);
    }

    // Object sizes are in metres times this scale, with a pixel minimum so they stay visible on
    // long levels. At 2 pixels per metre a coin would be 1.2 pixels and is drawn at 3.
    const float px = c.pixelsPerMetre();
    for (const ObjectDesc& o : level.objects) {
        const PathFrame f = line.FrameAt(o.place.at);
        const Vec3 at = f.position + Flat(f.right) * o.place.offset;
        switch (o.kind) {
            case ObjectKind::Coin:
                c.Disc(at, std::max(3.f, 0.6f * px), kCoin);
                break;
            case ObjectKind::Key:
                c.Disc(at, std::max(4.f, 0.9f * px), kKey);
                c.Ring(at, std::max(4.f, 0.9f * px), 1.5f, kText);
                break;
            case ObjectKind::JumpZone: {
                const Vec3 a = Flat(f.right) * (f.width * 0.5f);
                c.Line(at - a, at + a, std::max(3.f, 2.f * px), kJump);
                break;
            }
            case ObjectKind::Police: {
                // Half the drawn length, laid along the road: the bar is 4.4 m long and 2 m wide
                // unless the pixel minimum applies.
                const Vec3 fw = Flat(f.forward) * 2.2f;
                c.Line(at - fw, at + fw, std::max(4.f, 2.f * px), kPolice);
                c.Disc(at, std::max(2.f, 0.5f * px), {255, 40, 40});
                break;
            }
            case ObjectKind::Ragdoll:
                c.Disc(at, std::max(3.f, 0.7f * px), kDummy);
                break;
            case ObjectKind::Sign:
                c.Disc(at, std::max(3.f, 0.6f * px), kSign);
                break;
            case ObjectKind::Decor:
                c.Disc(at, std::max(2.f, 1.f * px * o.scale), kDecor);
                break;
        }
    }

    for (const EndDesc& e : level.ends) {
        // Fall ends get no mark on the plan.
        if (e.kind == EndKind::Fall) {
            continue;
        }
        const PathFrame f = line.FrameAt(e.place.at);
        const Vec3 at = f.position + Flat(f.right) * e.place.offset;
        // Without a positive size.x the box spans the road plus 3 m on each side, so an 8 m road
        // gives 14 m.
        const float width = e.size.x > 0.f ? e.size.x : f.width + 6.f;
        const Vec3 across = Flat(f.right) * (width * 0.5f);
        // At least 0.5 m each way, so an end with no depth still shows as a box 1 m deep.
        const Vec3 along = Flat(f.forward) * std::max(0.5f, e.size.z * 0.5f);
        const std::vector<Vec3> box = {at - across - along, at + across - along, at + across + along,
                                       at - across + along};
        if (e.kind == EndKind::Finish) {
            c.Polygon(box, kFinish);
            c.Line(at - across, at + across, 2.f, kText);
        } else {
            c.Polygon(box, kHazard);
        }
    }
    if (level.finisher) {
        const PathFrame f = line.FrameAt(level.finisher->at);
        const Vec3 a = Flat(f.right) * (f.width * 0.5f + 1.f);
        c.Line(f.position - a, f.position + a, 4.f, kFinisher);
    }

    // The car's spawn, and the rigs of the cameras that stand still.
    const PathFrame spawn = line.FrameAt(level.car.at);
    DrawCamera(c, spawn.position, spawn.forward, 'C');
    // Indexed by CameraRole value, so the order must match the enum. If kCameraRoleCount grew,
    // this would still compile and leave null characters for the new roles.
    static constexpr char kLetters[kCameraRoleCount] = {'S', 'D', 'F', 'W', 'X'};
    for (std::size_t i = 0; i < kCameraRoleCount; ++i) {
        const CameraDesc& cam = level.cameras[i];
        // A camera that follows the car has no fixed spot to draw, and the finisher's camera means
        // nothing in a level without a finisher.
        if (cam.followCar || (static_cast<CameraRole>(i) == CameraRole::Finisher && !level.finisher)) {
            continue;
        }
        const PathFrame f = line.FrameAt(cam.place.at);
        const Vec3 at = f.position + Flat(f.right) * cam.place.offset;
        const Vec3 facing = cam.lookAtCar ? spawn.position - at : f.forward;
        // A camera within 0.1 m of the spawn has no usable direction towards it, so it takes the
        // road's direction instead.
        DrawCamera(c, at, glm::length(facing) > 0.1f ? facing : f.forward, kLetters[i]);
    }
}

void DrawDrive(PlanCanvas& c, const Drive& drive, float maxSpeed) {
    const auto& path = drive.path;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // Each segment takes the speed at its first sample.
        c.Line(path[i].position, path[i + 1].position, 2.f, SpeedColor(path[i].speed / maxSpeed));
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Rings mark changes, not states: only the sample where a jump or slide begins gets one.
        // The radii differ, so both rings show when they begin together.
        if (path[i].airborne && !path[i - 1].airborne) {
            c.Ring(path[i].position, 7.f, 2.f, {255, 255, 255});
        }
        if (path[i].sliding && !path[i - 1].sliding) {
            c.Ring(path[i].position, 9.f, 2.f, kDummy);
        }
    }
}

void DrawTitle(PlanCanvas& c, const LevelDesc& level, float length, float pace,
               const std::optional<Drive>& drive) {
    // The time is simply length over pace: 600 m at 20 m/s reads "30 S AT START SPEED".
    std::string line = level.name + "  " + level.theme + "  " + Metres(length) + "  " +
                       Metres(length / pace, " S AT START SPEED");
    c.Text({12.f, 10.f}, line, kText, 3);
    if (drive) {
        char text[160];
        std::snprintf(text, sizeof(text), "AUTOPILOT: %s %s IN %.1f S  COINS %d  KEYS %d  MARGIN %.2f m",
                      drive->run.won ? "WON" : "LOST", drive->run.end.c_str(), drive->run.time,
                      drive->run.coins, drive->run.keys, static_cast<double>(drive->run.margin));
        c.Text({12.f, 32.f}, text, kText, 2);
    }
}

int Usage(std::ostream& err) {
    err << "usage: zorvan-level check LEVEL.json\n"
           "       zorvan-level map LEVEL.json OUT.png [--drive] [--size PIXELS]\n";
    // Handed back so that callers can print the usage and leave in one statement.
    return 2;
}

}  // namespace

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2 || (args[0] != "check" && args[0] != "map")) {
        return Usage(err);
    }
    const bool map = args[0] == "map";
    if (map && args.size() < 3) {
        return Usage(err);
    }
    bool drive = false;
    int size = 1400;
    for (std::size_t i = map ? 3 : 2; i < args.size(); ++i) {
        if (map && args[i] == "--drive") {
            drive = true;
        } else if (map && args[i] == "--size" && i + 1 < args.size()) {
            // The whole argument must be the number: "300abc" is no size.
            const std::string& text = args[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
            if (error != std::errc() || end != text.data() + text.size()) {
                size = 0;
            }
            if (size < 200 || size > 8000) {
                err << "zorvan-level: --size: expected 200 to 8000 pixels\n";
                return 2;
            }
        } else {
            err << "zorvan-level: unknown argument \"" << args[i] << "\"\n";
            return Usage(err);
        }
    }

    const std::filesystem::path file = args[1];
    const std::filesystem::path assets = file.parent_path().parent_path();
    std::shared_ptr<const LevelDesc> level;
    std::unique_ptr<GameConfig> config;
    try {
        level = std::make_shared<const LevelDesc>(Content::LoadLevelFile(file, file.string()));
        config = LoadGameConfig(assets / "config.json");
        Content::CheckLevelRules(*level, config->game.maxSpeed);
    } catch (const ContentError& e) {
        err << "zorvan-level: " << e.what() << "\n";
        return 2;
    }
    const Centerline line(level->path);
    const float pace = std::max(1.f, config->game.maxSpeed * config->game.startSpeedRatio);
    if (!map) {
        out << file.string() << ": ok, \"" << level->name << "\", " << Metres(line.length()) << ", "
            << Metres(line.length() / pace, " s") << " at the start speed\n";
        return 0;
    }

    std::optional<Drive> driven;
    if (drive) {
        try {
            driven = DriveLevel(assets, level, err);
        } catch (const ContentError& e) {
            err << "zorvan-level: " << e.what() << "\n";
            return 2;
        }
        if (!driven) {
            return 1;
        }
    }

    Vec2 lo(std::numeric_limits<float>::max());
    Vec2 hi(std::numeric_limits<float>::lowest());
    for (const Content::PathPoint& s : line.samples()) {
        lo = glm::min(lo, Vec2(s.position.x, s.position.z) - Vec2(s.width + 8.f));
        hi = glm::max(hi, Vec2(s.position.x, s.position.z) + Vec2(s.width + 8.f));
    }
    // Wide enough for the title line, however thin the level.
    const float minWide = (hi.y - lo.y) * 0.6f;
    if (hi.x - lo.x < minWide) {
        const float grow = (minWide - (hi.x - lo.x)) * 0.5f;
        lo.x -= grow;
        hi.x += grow;
    }
    PlanCanvas canvas(lo, hi, size, 70);
    DrawPlan(canvas, *level, line);
    if (driven) {
        DrawDrive(canvas, *driven, config->game.maxSpeed);
    }
    DrawTitle(canvas, *level, line.length(), pace, driven);
    if (!canvas.Save(args[2])) {
        err << "zorvan-level: cannot write " << args[2] << "\n";
        return 1;
    }
    out << "wrote " << args[2] << " (" << canvas.width() << "x" << canvas.height() << ")";
    if (driven) {
        out << "; autopilot " << (driven->run.won ? "won" : "lost") << " in " << driven->run.time << " s";
    }
    out << "\n";
    return 0;
}

}  // namespace Zorvan::Tools
