/*
 * Builds low-poly scenery as single meshes and hangs them on objects with the world's shared lit
 * material. A public call reduces its seed to a variant number and asks the cache for that kind
 * and variant; the builder runs only when the slot is still empty, so objects with the same look
 * share one read-only mesh. Signs have a cache of their own, keyed by icon name. Level data comes
 * in by model name and is passed on to the same calls. Variation comes from hashes of the variant
 * number, so it does not depend on the order of the calls.
 */
#include "content/art/decor_look.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/art/art_materials.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"

namespace Zorvan::Content::Art {

namespace {

using engine::MeshData;
using engine::Vec2;
using engine::Vec3;
using engine::meshes::AddFlatQuad;
using engine::meshes::box;
using engine::meshes::cylinder;
using engine::meshes::sphere;
using kit::C;

// Seeds are taken modulo this number, so seeds 1 and 5 share a mesh. Raising it adds up to one
// cached mesh per seeded kind for each new variant.
constexpr std::uint32_t kVariants = 4;

engine::Vec4 Shade(const engine::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1.f};
}

MeshData Tree(std::uint32_t v) {
    MeshData mesh;
    const float h = 1.2f + 0.5f * kit::Hash01(v, 1);
    kit::Add(mesh, cylinder(0.17f, h, 6, C(Colors::kTrunk)), {0.f, h * 0.5f, 0.f});
    const float r = 1.05f + 0.3f * kit::Hash01(v, 2);
    MeshData crown = sphere(r, 1, C(Colors::kLeaf));
    kit::Jitter(crown, 0.12f, v);
    kit::ShadeFaces(crown, 0.08f, v);
    // The crown's centre is 0.7 r above the trunk, so its lowest 0.3 r swallows the trunk's end.
    // With both hashes at 0.5, h is 1.45 and r is 1.2: the centre is at 2.29 and the underside at
    // about 1.09.
    kit::Add(mesh, crown, {0.f, h + r * 0.7f, 0.f});
    MeshData top = sphere(r * 0.62f, 1, C(Colors::kLeafLight));
    kit::Jitter(top, 0.08f, v + 9);
    kit::Add(mesh, top, {0.25f * (kit::Hash01(v, 3) - 0.5f), h + r * 1.35f, 0.2f});
    return mesh;
}

MeshData Pine(std::uint32_t v) {
    MeshData mesh;
    kit::Add(mesh, cylinder(0.16f, 0.9f, 6, C(Colors::kTrunk)), {0.f, 0.45f, 0.f});
    const float scale = 0.9f + 0.35f * kit::Hash01(v, 4);
    float y = 0.7f;
    float radius = 1.25f * scale;
    for (int i = 0; i < 3; ++i) {
        const float height = 1.5f * scale;
        kit::Add(mesh, kit::Cone(radius, height, 7, Shade(Colors::kPine, 1.f + 0.1f * i)), {0.f, y, 0.f},
                 {0.f, 20.f * static_cast<float>(i) + 40.f * kit::Hash01(v, 5), 0.f});
        // Each tier starts 55% of the way up the one below, so the cones overlap and no trunk
        // shows between them. At scale 1 the bases lie at 0.7, 1.525 and 2.35 and the tip at 3.85.
        // The first base is below the trunk's top at 0.9.
        y += height * 0.55f;
        radius *= 0.74f;
    }
    return mesh;
}

MeshData Bush(std::uint32_t v) {
    MeshData mesh;
    for (int i = 0; i < 3; ++i) {
        const float r = 0.45f + 0.2f * kit::Hash01(v, 10 + i);
        MeshData ball = sphere(r, 1, i == 1 ? C(Colors::kLeafDark) : C(Colors::kLeaf));
        kit::Jitter(ball, 0.06f, v + i);
        // The centre is only 0.8 r up, so each ball sinks a little into the ground instead of
        // touching it at one point. The hash salts 10 + i and 20 + i keep size and depth
        // independent of each other.
        kit::Add(mesh, ball,
                 {(static_cast<float>(i) - 1.f) * 0.5f, r * 0.8f, 0.15f * kit::Hash01(v, 20 + i)});
    }
    return mesh;
}

MeshData Rock(std::uint32_t v) {
    MeshData rock = sphere(0.8f, 1, C(Colors::kRock));
    kit::Jitter(rock, 0.22f, v * 31u + 5u);
    kit::ShadeFaces(rock, 0.12f, v);
    MeshData mesh;
    // Squashed to 0.7 of its height, the 0.8 sphere reaches about 0.56 down from a centre at 0.45,
    // so the rock is bedded in the ground before jitter is counted.
    kit::Add(mesh, rock, {0.f, 0.45f, 0.f}, {0.f, 360.f * kit::Hash01(v, 6), 0.f},
             {1.f + 0.4f * kit::Hash01(v, 7), 0.7f, 0.9f});
    MeshData pebble = sphere(0.35f, 0, C(Colors::kRockDark));
    kit::Jitter(pebble, 0.08f, v + 3);
    kit::Add(mesh, pebble, {0.85f, 0.2f, 0.3f});
    return mesh;
}

MeshData House(std::uint32_t v) {
    MeshData mesh;
    const Vec3 size(3.2f, 2.4f, 3.6f);
    const std::array<engine::Color, 4> walls{Colors::kWall, engine::Color::Hex(0xDCEBF7),
                                             engine::Color::Hex(0xFFE2B8), engine::Color::Hex(0xE3F2D9)};
    const std::array<engine::Color, 4> roofs{Colors::kRoof, engine::Color::Hex(0x4F7CAC),
                                             engine::Color::Hex(0x8E5A3C), engine::Color::Hex(0x3E8E6A)};
    const engine::Vec4 wall = C(walls[v % 4]);
    // For the variants 0 to 3 that reach this builder, v / 4 is 0, so wall and roof colours go in
    // fixed pairs: variant 2 takes the third of both. The v / 4 term shifts the pairing only from
    // variant 4 on.
    const engine::Vec4 roof = C(roofs[(v / 4 + v) % 4]);
    kit::Add(mesh, box(size, wall), {0.f, size.y * 0.5f, 0.f});
    // A gable roof overhanging the walls.
    const std::array<Vec2, 3> gable{Vec2(-size.x * 0.62f, 0.f), Vec2(0.f, 1.5f), Vec2(size.x * 0.62f, 0.f)};
    kit::Add(mesh, kit::Prism(gable, size.z * 1.12f, roof), {0.f, size.y, 0.f});
    // The chimney spans y 2.95 to 4.05. The roof under its outer edge (x = 1.05) is at about 3.11,
    // so the base stays buried, and the top clears the ridge at 3.9.
    kit::Add(mesh, box({0.5f, 1.1f, 0.5f}, C(Colors::kRockDark)), {0.8f, size.y + 1.1f, 0.6f});
    // Door and windows on the front (-Z) face.
    kit::Add(mesh, box({0.7f, 1.3f, 0.06f}, C(Colors::kDoor)), {0.f, 0.65f, -size.z * 0.5f - 0.02f});
    // Like the door, the windows are 0.06 thick and centred 0.02 outside the wall: 0.01 stays
    // inside it and 0.05 stands out, so no face is coplanar with the wall.
    for (float s : {-1.f, 1.f}) {
        kit::Add(mesh, box({0.7f, 0.6f, 0.06f}, C(Colors::kWindow)),
                 {s * 1.05f, 1.45f, -size.z * 0.5f - 0.02f});
        kit::Add(mesh, box({0.06f, 0.6f, 0.9f}, C(Colors::kWindow)),
                 {s * (size.x * 0.5f + 0.02f), 1.45f, 0.2f});
    }
    return mesh;
}

MeshData Cone() {
    MeshData mesh;
    kit::Add(mesh, box({0.6f, 0.06f, 0.6f}, C(Colors::kCone)), {0.f, 0.03f, 0.f});
    kit::Add(mesh, kit::Cone(0.24f, 0.75f, 8, C(Colors::kCone)), {0.f, 0.06f, 0.f});
    // The band covers y 0.34 to 0.46. The cone's radius at the lower edge is about 0.15, so a band
    // of 0.16 stays just outside it all the way up.
    kit::Add(mesh, cylinder(0.16f, 0.12f, 8, C(Colors::kKerbWhite)), {0.f, 0.4f, 0.f});
    return mesh;
}

// The icon drawn on the panel's front (-Z) face, centred on (0, 0).
void Icon(MeshData& mesh, std::string_view icon, float z) {
    const engine::Vec4 ink = C(Colors::kSignInk);
    const Vec3 towards(0.f, 0.f, -1.f);
    // The arrows are mirrored by multiplying x with s, which reverses the order of the corners, so
    // the side to face is passed explicitly as `towards`.
    auto quad = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, engine::Vec4 color) {
        AddFlatQuad(mesh, {a, z}, {b, z}, {c, z}, {d, z}, color, towards);
    };
    auto tri = [&](Vec2 a, Vec2 b, Vec2 c, engine::Vec4 color) {
        engine::meshes::AddFlatTriangle(mesh, {a, z}, {b, z}, {c, z}, color, towards);
    };
    if (icon == "arrowLeft" || icon == "arrowRight") {
        // A driver reading the front face looks along +Z, so +X is on their right: the
        // arrow for "left" points to -X.
        const float s = icon == "arrowLeft" ? -1.f : 1.f;
        quad({-0.3f * s, -0.09f}, {-0.3f * s, 0.09f}, {0.05f * s, 0.09f}, {0.05f * s, -0.09f}, ink);
        tri({0.05f * s, -0.25f}, {0.05f * s, 0.25f}, {0.34f * s, 0.f}, ink);
    } else if (icon == "warning") {
        tri({-0.32f, -0.27f}, {0.f, 0.3f}, {0.32f, -0.27f}, ink);
        // The exclamation mark lies 5 mm nearer the reader, who is on the -Z side, so that it does
        // not share a plane with the triangle behind it.
        const float z2 = z - 0.005f;
        auto front = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, engine::Vec4 color) {
            AddFlatQuad(mesh, {a, z2}, {b, z2}, {c, z2}, {d, z2}, color, towards);
        };
        const engine::Vec4 sign = C(Colors::kSignYellow);
        front({-0.035f, -0.08f}, {-0.035f, 0.15f}, {0.035f, 0.15f}, {0.035f, -0.08f}, sign);
        front({-0.035f, -0.2f}, {-0.035f, -0.13f}, {0.035f, -0.13f}, {0.035f, -0.2f}, sign);
    } else if (icon == "jump") {
        tri({-0.32f, -0.22f}, {0.3f, 0.12f}, {0.3f, -0.22f}, ink);
        quad({-0.2f, 0.12f}, {-0.2f, 0.24f}, {0.05f, 0.24f}, {0.05f, 0.12f}, ink);
    } else if (icon == "police") {
        quad({-0.3f, -0.12f}, {-0.3f, 0.04f}, {0.3f, 0.04f}, {0.3f, -0.12f}, ink);
        quad({-0.18f, 0.04f}, {-0.14f, 0.16f}, {0.14f, 0.16f}, {0.18f, 0.04f}, ink);
        quad({-0.12f, 0.16f}, {-0.12f, 0.24f}, {-0.01f, 0.24f}, {-0.01f, 0.16f}, C(Colors::kBeaconRed));
        quad({0.01f, 0.16f}, {0.01f, 0.24f}, {0.12f, 0.24f}, {0.12f, 0.16f}, C(Colors::kBeaconBlue));
    }
}

MeshData Sign(std::string_view icon) {
    MeshData mesh;
    kit::Add(mesh, cylinder(0.07f, 2.2f, 6, C(Colors::kSignPost)), {0.f, 1.1f, 0.f});
    kit::Add(mesh, engine::meshes::roundedBox({1.0f, 0.8f, 0.08f}, 0.08f, 1, C(Colors::kSignInk)),
             {0.f, 2.2f, 0.02f});
    kit::Add(mesh, engine::meshes::roundedBox({0.9f, 0.7f, 0.08f}, 0.06f, 1, C(Colors::kSignYellow)),
             {0.f, 2.2f, -0.01f});
    MeshData face;
    // The yellow panel's front is at z = -0.01 - 0.04 = -0.05, so the icon floats 6 mm before it.
    // Moving or thickening the panel means moving this too.
    Icon(face, icon, -0.056f);
    kit::Add(mesh, face, {0.f, 2.2f, 0.f});
    return mesh;
}

// One cached mesh per kind and variant: a level's trees share a handful of meshes.
template <class Build>
std::shared_ptr<const MeshData> Cached(const char* kind, std::uint32_t variant, Build build) {
    // The map is static per type of `Build`. The named builders share one function pointer type
    // and so one map, which is why `kind` is part of the key; the cone's lambda gets a map of its
    // own. Entries stay until the program ends.
    static std::map<std::pair<std::string, std::uint32_t>, std::shared_ptr<const MeshData>> cache;
    auto& slot = cache[{kind, variant}];
    if (!slot) {
        slot = kit::Share(build(variant));
    }
    return slot;
}

engine::MeshRenderer& Lit(engine::Object& o, std::shared_ptr<const MeshData> mesh) {
    return kit::AddRenderer(o, std::move(mesh), o.world().Get<ArtMaterials>().lit());
}

}  // namespace

engine::MeshRenderer& AddTreeLook(engine::Object& tree, std::uint32_t seed) {
    return Lit(tree, Cached("tree", seed % kVariants, Tree));
}

engine::MeshRenderer& AddPineLook(engine::Object& pine, std::uint32_t seed) {
    return Lit(pine, Cached("pine", seed % kVariants, Pine));
}

engine::MeshRenderer& AddBushLook(engine::Object& bush, std::uint32_t seed) {
    return Lit(bush, Cached("bush", seed % kVariants, Bush));
}

engine::MeshRenderer& AddRockLook(engine::Object& rock, std::uint32_t seed) {
    return Lit(rock, Cached("rock", seed % kVariants, Rock));
}

engine::MeshRenderer& AddHouseLook(engine::Object& house, std::uint32_t seed) {
    return Lit(house, Cached("house", seed % kVariants, House));
}

engine::MeshRenderer& AddConeLook(engine::Object& cone) {
    return Lit(cone, Cached("cone", 0, [](std::uint32_t) { return Cone(); }));
}

engine::MeshRenderer& AddSignLook(engine::Object& sign, std::string_view icon) {
    // std::less<> lets find() compare a string_view directly, so a std::string is made only for a
    // new icon. A name without a drawing is cached as well, as a blank sign.
    static std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> cache;
    auto it = cache.find(icon);
    if (it == cache.end()) {
        it = cache.emplace(std::string(icon), kit::Share(Sign(icon))).first;
    }
    return Lit(sign, it->second);
}

engine::MeshRenderer* AddDecorLook(engine::Object& object, std::string_view model, std::uint32_t seed) {
    if (model == "randomTree") {
        // A hash of 0.5 gives 1.5, cut to 1, a pine. Everything past 1 becomes a bush, so a hash
        // of exactly 1 would still give a valid model. The same seed then also picks the variant.
        const std::uint32_t pick = static_cast<std::uint32_t>(kit::Hash01(seed, 77) * 3.f);
        model = pick == 0 ? "tree" : pick == 1 ? "pine" : "bush";
    }
    if (model == "tree") {
        return &AddTreeLook(object, seed);
    }
    if (model == "pine") {
        return &AddPineLook(object, seed);
    }
    if (model == "bush") {
        return &AddBushLook(object, seed);
    }
    if (model == "rock") {
        return &AddRockLook(object, seed);
    }
    if (model == "house") {
        return &AddHouseLook(object, seed);
    }
    if (model == "cone") {
        return &AddConeLook(object);
    }
    // No renderer has been added at this point. Signs end here too, since they need an icon and go
    // through AddSignLook.
    return nullptr;
}

}  // namespace Zorvan::Content::Art
