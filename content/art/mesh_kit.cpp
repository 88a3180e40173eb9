/*
 * Builds small meshes out of primitives and hangs them on objects. The shape functions each return
 * a fresh mesh in its own space, Add bakes a placement into a larger one, and Share freezes the
 * result so that renderers can hold it together. Jitter and ShadeFaces rework a finished mesh in
 * place, drawing their variation from Hash01, so the same input and seed give the same look on
 * each run. Both must therefore run before Share, which hands out a const mesh.
 */
#include "content/art/mesh_kit.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_builders.h"

namespace Zorvan::Content::Art::kit {

namespace {
constexpr float kTau = 2.f * std::numbers::pi_v<float>;

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
}  // namespace

// Mixing b before it is combined with a keeps neighbouring pairs from giving neighbouring results.
// The shift leaves 24 bits, which a float holds exactly, so the largest result is 16777215 /
// 16777216 and 1 is never reached.
float Hash01(std::uint32_t a, std::uint32_t b) {
    return static_cast<float>(Mix(a * 0x9E3779B9U ^ Mix(b + 0x632BE5ABU)) >> 8) / 16777216.f;
}

void Add(MeshData& into, const MeshData& part, Vec3 position, Vec3 rotation, Vec3 scale) {
    // Read right to left: the part is scaled along its own axes, then turned, then moved. Another
    // order would stretch a turned part askew or swing it around the origin of the target mesh.
    const engine::Mat4 m = glm::translate(engine::Mat4(1.f), position) *
                           glm::mat4_cast(engine::FromEuler(rotation)) * glm::scale(engine::Mat4(1.f), scale);
    engine::AppendMesh(into, part, m);
}

MeshData Cone(float radius, float height, int sides, engine::Vec4 color) {
    MeshData mesh;
    const Vec3 apex(0.f, height, 0.f);
    std::vector<Vec3> rim;
    for (int i = 0; i < sides; ++i) {
        const float a = kTau * static_cast<float>(i) / sides;
        rim.emplace_back(radius * std::cos(a), 0.f, radius * std::sin(a));
    }
    for (int i = 0; i < sides; ++i) {
        const Vec3& a = rim[i];
        const Vec3& b = rim[(i + 1) % sides];
        // The midpoint of a rim edge points away from the axis, and the small upward share follows
        // the slope: radius 1 and height 2 give 0.25. The height is a divisor here, so it must not
        // be zero.
        const Vec3 out = (a + b) * 0.5f;
        engine::meshes::AddFlatTriangle(mesh, a, b, apex, color, Vec3(out.x, radius / height * 0.5f, out.z));
    }
    engine::meshes::AddFlatPolygon(mesh, rim, color, Vec3(0.f, -1.f, 0.f));
    return mesh;
}

MeshData Prism(std::span<const engine::Vec2> outline, float depth, engine::Vec4 color) {
    MeshData mesh;
    const float h = depth * 0.5f;
    std::vector<Vec3> front;
    std::vector<Vec3> back;
    engine::Vec2 centre(0.f);
    for (const engine::Vec2& p : outline) {
        front.emplace_back(p.x, p.y, -h);
        back.emplace_back(p.x, p.y, h);
        centre += p;
    }
    // The mean of the corners lies inside a convex outline, so the middle of an edge minus this
    // point faces outwards even when the outline is away from the origin. A square from (2, 0) to
    // (4, 2) has its centre at (3, 1), and its bottom edge gets (0, -1).
    centre /= static_cast<float>(outline.size());
    engine::meshes::AddFlatPolygon(mesh, front, color, Vec3(0.f, 0.f, -1.f));
    engine::meshes::AddFlatPolygon(mesh, back, color, Vec3(0.f, 0.f, 1.f));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const std::size_t j = (i + 1) % outline.size();
        const engine::Vec2 mid = (outline[i] + outline[j]) * 0.5f - centre;
        engine::meshes::AddFlatQuad(mesh, front[i], back[i], back[j], front[j], color, Vec3(mid, 0.f));
    }
    return mesh;
}

MeshData Blob(float radiusX, float radiusZ, float alpha, int sides) {
    MeshData mesh;
    const Vec3 up(0.f, 1.f, 0.f);
    // The index lambdas below rely on this being vertex 0. With 16 sides the inner ring then takes
    // 1 to 16 and the outer ring 17 to 32, and the modulo leads the last side back to the first
    // vertex of its ring.
    const std::uint32_t centre = mesh.AddVertex(Vec3(0.f), up, {0.f, 0.f, 0.f, alpha}, {0.5f, 0.5f});
    // An inner ring keeps most of the darkness, so the falloff reads as soft, not conical.
    for (int ring = 0; ring < 2; ++ring) {
        const float scale = ring == 0 ? 0.55f : 1.f;
        const float a = ring == 0 ? alpha * 0.8f : 0.f;
        for (int i = 0; i < sides; ++i) {
            const float t = kTau * static_cast<float>(i) / sides;
            mesh.AddVertex({std::cos(t) * radiusX * scale, 0.f, std::sin(t) * radiusZ * scale}, up,
                           {0.f, 0.f, 0.f, a}, {0.5f, 0.5f});
        }
    }
    const auto inner = [](int i, int n) { return static_cast<std::uint32_t>(1 + (i % n)); };
    const auto outer = [](int i, int n) { return static_cast<std::uint32_t>(1 + n + (i % n)); };
    for (int i = 0; i < sides; ++i) {
        // Clockwise seen from above (the side the normal points to).
        mesh.AddTriangle(centre, inner(i + 1, sides), inner(i, sides));
        mesh.AddTriangle(inner(i, sides), inner(i + 1, sides), outer(i + 1, sides));
        mesh.AddTriangle(inner(i, sides), outer(i + 1, sides), outer(i, sides));
    }
    return mesh;
}

void Jitter(MeshData& mesh, float amount, std::uint32_t seed) {
    // Coordinates are rounded to thousandths before hashing, so corners that differ by float noise
    // normally still get the same key and move together.
    auto key = [](float v) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 1000.f)));
    };
    for (Vec3& p : mesh.positions) {
        const std::uint32_t h = key(p.x) * 73856093U ^ key(p.y) * 19349663U ^ key(p.z) * 83492791U;
        // Three seeds in a row give each axis its own value in [-0.5, 0.5). Doubled and multiplied
        // by the amount, the shift is bounded per axis, so a diagonal move can be longer than
        // `amount`.
        const Vec3 d(Hash01(h, seed) - 0.5f, Hash01(h, seed + 1) - 0.5f, Hash01(h, seed + 2) - 0.5f);
        p += d * (2.f * amount);
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3& a = mesh.positions[mesh.indices[i]];
        const Vec3& b = mesh.positions[mesh.indices[i + 1]];
        const Vec3& c = mesh.positions[mesh.indices[i + 2]];
        // This order of edges fits the winding used in Blob, where it gives +Y. A triangle without
        // area has no direction and takes straight up, which avoids a division by zero.
        Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        n = length > 0.f ? n / length : Vec3(0.f, 1.f, 0.f);
        for (int k = 0; k < 3; ++k) {
            mesh.normals[mesh.indices[i + k]] = n;
        }
    }
}

void ShadeFaces(MeshData& mesh, float amount, std::uint32_t seed) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // A hash of 0.75 with amount 0.2 gives 1 + 0.5 * 0.2 = 1.1. Brightened channels are capped
        // at 1 below, and alpha is left as it was.
        const float shade = 1.f + (Hash01(static_cast<std::uint32_t>(i), seed) * 2.f - 1.f) * amount;
        for (int k = 0; k < 3; ++k) {
            engine::Vec4& c = mesh.colors[mesh.indices[i + k]];
            c = engine::Vec4(glm::min(engine::Vec3(c) * shade, engine::Vec3(1.f)), c.w);
        }
    }
}

std::shared_ptr<const MeshData> Share(MeshData&& mesh) {
    return std::make_shared<const MeshData>(std::move(mesh));
}

engine::Object& Child(engine::Object& parent, const std::string& name, Vec3 localPosition) {
    engine::Object& o = parent.world().CreateObject(name, &parent);
    o.transform().SetLocalPosition(localPosition);
    // The layer is read once, at creation, so set the parent's layer before adding children.
    o.SetLayer(parent.layer());
    return o;
}

engine::MeshRenderer& AddRenderer(engine::Object& object, std::shared_ptr<const MeshData> mesh,
                                  std::shared_ptr<engine::Material> material) {
    auto& r = object.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(std::move(material));
    return r;
}

}  // namespace Zorvan::Content::Art::kit
