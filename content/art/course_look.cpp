/*
 * Builds the pieces of the course as vertex-coloured meshes. Each function works out its counts
 * and spacing from the size it is given, gathers all parts into one mesh and passes it to Lit,
 * which puts a single renderer with the shared lit material on the object. Nothing is cached, so
 * each call makes a new mesh. Most pieces are centred on their object along Z, but the bridge
 * rails start at the origin and run towards +Z.
 */
#include "content/art/course_look.h"

#include <cmath>
#include <numbers>

#include "content/art/art_materials.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "content/model/road_strip.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"

namespace Zorvan::Content::Art {

namespace {

using engine::MeshData;
using engine::Vec3;
using engine::meshes::AddFlatQuad;
using engine::meshes::box;
using kit::C;

engine::MeshRenderer& Lit(engine::Object& o, MeshData&& mesh) {
    return kit::AddRenderer(o, kit::Share(std::move(mesh)), o.world().Get<ArtMaterials>().lit());
}

// A chevron pointing along +Z lying on y = `y`, `width` wide.
void AddChevron(MeshData& mesh, float z, float width, float depth, float y, engine::Vec4 color) {
    // The arms trail behind the tip by 0.6 of the half width: a width of 2.8 puts their ends 0.84
    // further back. The thickness `depth` is measured along Z, not across the slanted bar.
    const float half = width * 0.5f;
    const float bar = depth;
    const Vec3 up(0.f, 1.f, 0.f);
    // Two slanted bars meeting at the front.
    AddFlatQuad(mesh, {-half, y, z - half * 0.6f}, {-half, y, z - half * 0.6f + bar}, {0.f, y, z + bar},
                {0.f, y, z}, color, up);
    AddFlatQuad(mesh, {0.f, y, z}, {0.f, y, z + bar}, {half, y, z - half * 0.6f + bar},
                {half, y, z - half * 0.6f}, color, up);
}

}  // namespace

engine::MeshRenderer& AddRoadLook(engine::Object& road, const RoadLookSpec& spec) {
    Content::RoadStripDesc desc;
    desc.points = spec.points;
    desc.phaseDistance = spec.phaseDistance;
    desc.centreMarking = spec.centreMarking;
    desc.thickness = spec.thickness;
    desc.kerbWidth = 0.5f;
    desc.kerbLength = 1.4f;
    desc.roadColor = C(Colors::kAsphalt);
    desc.kerbColorA = C(Colors::kKerbRed);
    desc.kerbColorB = C(Colors::kKerbWhite);
    desc.markingColor = C(Colors::kMarking);
    desc.sideColor = C(Colors::kRoadSide);
    // Only the mesh of the strip is used; the rest of the result is dropped.
    return Lit(road, std::move(Content::BuildRoadStrip(desc).mesh));
}

engine::MeshRenderer& AddRampLook(engine::Object& ramp, Vec3 size) {
    MeshData mesh = engine::meshes::ramp(size, C(Colors::kRamp));
    const float slope = std::atan2(size.y, size.z);
    const float along = std::sqrt(size.y * size.y + size.z * size.z);
    // The ramp rises towards +Z, so its surface normal leans back towards -Z. A height of 3 over a
    // length of 4 gives a slope of 36.9 degrees, a surface length of 5 and the normal (0, 0.8,
    // -0.6).
    const Vec3 normal(0.f, std::cos(slope), -std::sin(slope));
    for (int i = 0; i < 3; ++i) {
        // Places the three stripes at about 0.19, 0.47 and 0.75 of the way up.
        const float t = (static_cast<float>(i) + 0.7f) / 3.6f;
        const Vec3 at(0.f, size.y * t, -size.z * 0.5f + size.z * t);
        // The stripe is 0.03 thick and its centre is lifted by 0.016 along the normal, which
        // leaves its underside 0.001 above the slope, so the two surfaces do not flicker.
        kit::Add(mesh, box({size.x * 0.86f, 0.03f, along * 0.09f}, C(Colors::kRampStripe)),
                 at + normal * 0.016f, {-slope * 180.f / std::numbers::pi_v<float>, 0.f, 0.f});
    }
    for (float s : {-1.f, 1.f}) {
        MeshData side = engine::meshes::ramp({0.12f, size.y + 0.06f, size.z}, C(Colors::kTrim));
        // The offset of half the side's own 0.12 width makes its inner face meet the ramp's edge,
        // so the finished look is 0.24 wider than `size.x`.
        kit::Add(mesh, side, {s * (size.x * 0.5f + 0.06f), 0.f, 0.f});
    }
    return Lit(ramp, std::move(mesh));
}

engine::MeshRenderer& AddPlankLook(engine::Object& plank, Vec3 size, int index) {
    // A hash of 0.5 leaves the wood colour as it is; lower values darken it and higher ones
    // lighten it. The index is the only thing that varies, so neighbouring planks need different
    // ones.
    const float shade = 0.9f + 0.2f * kit::Hash01(static_cast<std::uint32_t>(index), 7u);
    const engine::Vec4 wood = C(Colors::kPlank) * engine::Vec4(shade, shade, shade, 1.f);
    MeshData mesh = box(size, wood);
    for (float s : {-1.f, 1.f}) {
        // The battens sit 0.3 in from each end and are slightly larger than the plank so that they
        // show on its faces. At a `size.x` of 0.6 both would land in the middle.
        kit::Add(mesh, box({0.12f, size.y * 1.04f, size.z * 1.02f}, C(Colors::kPlankDark)),
                 {s * (size.x * 0.5f - 0.3f), 0.f, 0.f});
    }
    return Lit(plank, std::move(mesh));
}

engine::MeshRenderer& AddBridgeRailsLook(engine::Object& bridge, float length, float width) {
    MeshData mesh;
    // Rounding up keeps the posts at most 2.5 apart: a length of 6 gives 3 spans of 2. The minimum
    // of 1 avoids dividing by zero on a zero length.
    const int spans = std::max(1, static_cast<int>(std::ceil(length / 2.5f)));
    const float step = length / static_cast<float>(spans);
    for (float s : {-1.f, 1.f}) {
        const float x = s * (width * 0.5f + 0.15f);
        // One more post than spans, so both ends of the rail have one.
        for (int i = 0; i <= spans; ++i) {
            kit::Add(mesh, engine::meshes::cylinder(0.09f, 1.3f, 6, C(Colors::kPlankDark)),
                     {x, 0.45f, static_cast<float>(i) * step});
        }
        kit::Add(mesh, box({0.06f, 0.06f, length}, C(Colors::kRope)), {x, 1.0f, length * 0.5f});
        kit::Add(mesh, box({0.05f, 0.05f, length}, C(Colors::kRope)), {x, 0.6f, length * 0.5f});
    }
    return Lit(bridge, std::move(mesh));
}

engine::MeshRenderer& AddBarrierLook(engine::Object& barrier, float length, float height) {
    MeshData mesh;
    // Rounds to the nearest whole number of blocks and then stretches them to fill the length: 4
    // gives 3 blocks of about 1.33. A very short barrier would round to none, hence the minimum.
    const int blocks = std::max(1, static_cast<int>(std::round(length / 1.5f)));
    const float step = length / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        const engine::Vec4 c = C(i % 2 == 0 ? Colors::kBarrier : Colors::kBarrierStripe);
        // Each block is 2% shorter than its step, which leaves a thin gap between neighbours.
        kit::Add(mesh, engine::meshes::roundedBox({0.5f, height, step * 0.98f}, 0.08f, 1, c),
                 {0.f, height * 0.5f, -length * 0.5f + (static_cast<float>(i) + 0.5f) * step});
    }
    return Lit(barrier, std::move(mesh));
}

engine::MeshRenderer& AddFinishLook(engine::Object& finish, float width) {
    MeshData mesh;
    // Cells are fitted to the width and stay square: a width of 8 gives 10 columns of 0.8, and the
    // two rows reach 0.8 to either side of z = 0.
    const int columns = std::max(2, static_cast<int>(std::round(width / 0.8f)));
    const float cell = width / static_cast<float>(columns);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < columns; ++col) {
            const engine::Vec4 c = C((row + col) % 2 == 0 ? Colors::kFinishDark : Colors::kFinishLight);
            const float x0 = -width * 0.5f + static_cast<float>(col) * cell;
            const float z0 = (static_cast<float>(row) - 1.f) * cell;
            AddFlatQuad(mesh, {x0, 0.02f, z0}, {x0, 0.02f, z0 + cell}, {x0 + cell, 0.02f, z0 + cell},
                        {x0 + cell, 0.02f, z0}, c, {0.f, 1.f, 0.f});
        }
    }
    const float postX = width * 0.5f + 0.5f;
    for (float s : {-1.f, 1.f}) {
        kit::Add(mesh, engine::meshes::cylinder(0.16f, 4.6f, 8, C(Colors::kFinishLight)),
                 {s * postX, 2.3f, 0.f});
    }
    // The banner runs from post to post, wider than the line itself. For a width of 8 the posts
    // stand at -4.5 and 4.5, and 20 flags of 0.45 fill the 9 between them.
    const int flags = columns * 2;
    const float flag = (postX * 2.f) / static_cast<float>(flags);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < flags; ++col) {
            const engine::Vec4 c = C((row + col) % 2 == 0 ? Colors::kFinishDark : Colors::kFinishLight);
            // The rows are centred at 4.1 and 3.7 and touch each other, so the banner's lower edge
            // is at 3.5, the headroom for whatever passes below.
            kit::Add(mesh, box({flag, 0.4f, 0.1f}, c),
                     {-postX + (static_cast<float>(col) + 0.5f) * flag, 4.1f - static_cast<float>(row) * 0.4f,
                      0.f});
        }
    }
    return Lit(finish, std::move(mesh));
}

engine::MeshRenderer& AddJumpPadLook(engine::Object& pad, float width, float length) {
    MeshData mesh;
    // The cast rounds down, so chevrons are at least 1.6 apart: a length of 4 gives two, at z = -1
    // and z = 1.
    const int count = std::max(1, static_cast<int>(length / 1.6f));
    for (int i = 0; i < count; ++i) {
        const float z = -length * 0.5f + (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count);
        AddChevron(mesh, z, width * 0.7f, 0.45f, 0.025f, C(Colors::kRampStripe));
    }
    return Lit(pad, std::move(mesh));
}

engine::MeshRenderer& AddGroundLook(engine::Object& ground, engine::Vec2 size, std::uint32_t seed) {
    // The cell count is fixed, so a larger ground gets larger patches, not more triangles.
    constexpr int kCells = 24;
    MeshData mesh;
    const float dx = size.x / kCells;
    const float dz = size.y / kCells;
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            // Multiplying by 131, more than the 24 rows, gives each cell its own key. Squaring `t`
            // below favours the lighter grass: 0.5 mixes in only a quarter of the dark colour.
            const float t = kit::Hash01(static_cast<std::uint32_t>(i * 131 + j), seed);
            const engine::Vec4 c = glm::mix(C(Colors::kGrass), C(Colors::kGrassDark), t * t);
            const float x0 = -size.x * 0.5f + static_cast<float>(i) * dx;
            const float z0 = -size.y * 0.5f + static_cast<float>(j) * dz;
            AddFlatQuad(mesh, {x0, 0.f, z0}, {x0, 0.f, z0 + dz}, {x0 + dx, 0.f, z0 + dz}, {x0 + dx, 0.f, z0},
                        c, {0.f, 1.f, 0.f});
        }
    }
    return Lit(ground, std::move(mesh));
}

}  // namespace Zorvan::Content::Art
