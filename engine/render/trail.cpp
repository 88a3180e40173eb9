/*
 * Ages a list of past positions on each Update and turns what is left into camera-facing or flat
 * ribbons in BuildGeometry. The list stays oldest first, and startsRibbon marks where one ribbon
 * ends and the next begins. The live head is kept apart from the list, so a ribbon reaches the
 * current position between stored points. SetEmitting asks for a break through breakNext_, which
 * the next emitting Update uses up.
 */
#include "engine/render/trail.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {

void Trail::SetEmitting(bool on) {
    if (on && !emitting_) {
        breakNext_ = true;
    }
    emitting_ = on;
    // Without a head the fading ribbon ends at its last stored point and no longer follows the
    // object.
    if (!on) {
        hasHead_ = false;
    }
}

void Trail::clear() {
    points_.clear();
    hasHead_ = false;
}

void Trail::Update(float dt, glm::vec3 position) {
    const float life = std::max(settings_.time, 1e-3f);
    for (TrailPoint& p : points_) {
        p.age += std::max(dt, 0.0f);
    }
    std::erase_if(points_, [life](const TrailPoint& p) { return p.age >= life; });
    // The point this one was joined to may just have expired, so the oldest survivor is marked as
    // the start of a ribbon.
    if (!points_.empty()) {
        points_.front().startsRibbon = true;
    }
    if (!emitting_) {
        return;
    }
    const bool far = points_.empty() || breakNext_ ||
                     glm::distance(points_.back().position, position) >= settings_.minVertexDistance;
    if (far) {
        points_.push_back({position, 0.0f, breakNext_ || points_.empty()});
        breakNext_ = false;
    }
    head_ = position;
    hasHead_ = true;
}

void Trail::BuildGeometry(glm::vec3 cameraPosition, MeshData& out) const {
    struct Node {
        glm::vec3 position;
        float age;
        bool startsRibbon;
    };
    std::vector<Node> nodes;
    nodes.reserve(points_.size() + 1);
    for (const TrailPoint& p : points_) {
        nodes.push_back({p.position, p.age, p.startsRibbon});
    }
    // Just after a point is stored the head lies on top of it; the distance check leaves out that
    // zero-length segment.
    if (hasHead_ && !nodes.empty() && glm::distance(nodes.back().position, head_) > 1e-4f) {
        nodes.push_back({head_, 0.0f, false});
    }
    const float life = std::max(settings_.time, 1e-3f);
    std::size_t start = 0;
    while (start < nodes.size()) {
        std::size_t end = start + 1;
        while (end < nodes.size() && !nodes[end].startsRibbon) {
            ++end;
        }
        // A lone point gives the ribbon no direction, so it adds no geometry.
        if (end - start >= 2) {
            const auto base = static_cast<std::uint32_t>(out.vertexCount());
            for (std::size_t i = start; i < end; ++i) {
                const glm::vec3 prev = nodes[i > start ? i - 1 : i].position;
                const glm::vec3 next = nodes[i + 1 < end ? i + 1 : i].position;
                glm::vec3 tangent = next - prev;
                // When both neighbours share one position, as on a path that doubles back, the
                // difference is zero and cannot be normalised, so a fixed axis stands in.
                if (glm::dot(tangent, tangent) < 1e-12f) {
                    tangent = glm::vec3(0, 0, 1);
                }
                tangent = glm::normalize(tangent);
                const glm::vec3 facing = settings_.alignment == TrailAlignment::Flat
                                             ? settings_.surfaceNormal
                                             : cameraPosition - nodes[i].position;
                glm::vec3 side = glm::cross(facing, tangent);
                if (glm::dot(side, side) < 1e-12f) {
                    side = glm::cross(glm::vec3(0, 1, 0), tangent);
                }
                side = glm::normalize(side);
                const glm::vec3 normal = glm::normalize(glm::cross(tangent, side));
                const float t = std::clamp(nodes[i].age / life, 0.0f, 1.0f);
                // Half the width at this age. With the default settings a point aged 0.25 s has t
                // = 0.5, a width of 0.125 and so a half width of 0.0625.
                const float half =
                    0.5f * (settings_.startWidth + (settings_.endWidth - settings_.startWidth) * t);
                const glm::vec4 color = settings_.color.Evaluate(t);
                out.AddVertex(nodes[i].position - side * half, normal, color, {t, 0.0f});
                out.AddVertex(nodes[i].position + side * half, normal, color, {t, 1.0f});
            }
            // Point k owns vertices base + 2k and base + 2k + 1, and two triangles join it to the
            // next point: 3 points give 6 vertices and 4 triangles.
            for (std::uint32_t k = 0; k + 1 < end - start; ++k) {
                const std::uint32_t a = base + k * 2;
                out.AddTriangle(a, a + 1, a + 3);
                out.AddTriangle(a, a + 3, a + 2);
            }
        }
        start = end;
    }
}

}  // namespace engine
