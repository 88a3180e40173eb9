/*
 * Rasterises a mesh into a bitmap in software. Vertices are projected onto the camera's axes and
 * fitted to an enlarged sample grid, where triangles fill a depth and a colour buffer. Blocks of
 * samples are then averaged into one colour and one coverage value per texel, and the outline is
 * grown from that coverage and blended underneath. The colour buffer's alpha serves only as a
 * covered flag, which the averaging step depends on.
 */
#include "engine/canvas/mesh_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {

namespace {

struct Basis {
    Vec3 right;
    Vec3 up;
    Vec3 forward;
};

Basis ViewBasis(const MeshPictureView& view) {
    const float yaw = glm::radians(view.yaw);
    const float pitch = glm::radians(view.pitch);
    // The camera sits towards +Z (the mesh's front) turned by yaw, above by pitch.
    const Vec3 toCamera(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    Basis b;
    b.forward = -toCamera;
    b.right = glm::normalize(glm::cross(Vec3(0.f, 1.f, 0.f), b.forward));
    // Needs no normalising, since forward and right are perpendicular unit vectors.
    b.up = glm::cross(b.forward, b.right);
    return b;
}

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
// point lies. For (0,0), (4,0), (0,3) it is 12.
float Edge(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

RgbaBitmap PaintMeshPicture(const MeshData& mesh, int width, int height, const MeshPictureView& view) {
    RgbaBitmap out(width, height);
    if (mesh.empty() || width <= 0 || height <= 0) {
        return out;
    }
    const Basis basis = ViewBasis(view);
    // A supersample below 1 counts as 1, which keeps the buffers and the later division by ss * ss
    // valid.
    const int ss = std::max(1, view.supersample);
    const int w = width * ss;
    const int h = height * ss;

    // Project, then fit the projected bounds into the picture.
    std::vector<Vec3> projected(mesh.positions.size());
    // The bounds start inside out, so the first vertex sets both corners.
    Vec2 lo(std::numeric_limits<float>::max());
    Vec2 hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3& p = mesh.positions[i];
        projected[i] = {glm::dot(p, basis.right), glm::dot(p, basis.up), glm::dot(p, basis.forward)};
        lo = glm::min(lo, Vec2(projected[i]));
        hi = glm::max(hi, Vec2(projected[i]));
    }
    // Keeps the divisions below finite when the mesh projects to a line or a point.
    const Vec2 range = glm::max(hi - lo, Vec2(1e-4f));
    const float usable = 1.f - 2.f * std::clamp(view.margin, 0.f, 0.45f);
    // The smaller ratio fits both directions without distortion. A margin of 0.08 leaves 0.84
    // usable, so a 96 texel picture at supersample 3 has 288 samples, of which about 242 are
    // filled.
    const float scale = std::min(w * usable / range.x, h * usable / range.y);
    const Vec2 mid = (lo + hi) * 0.5f;
    for (Vec3& p : projected) {
        // y is flipped because rows count downwards. z stays unscaled, as it is only compared with
        // other depths.
        p = {w * 0.5f + (p.x - mid.x) * scale, h * 0.5f - (p.y - mid.y) * scale, p.z};
    }

    const Vec3 toLight = -glm::normalize(view.lightDirection);
    std::vector<float> depth(static_cast<std::size_t>(w) * h, std::numeric_limits<float>::max());
    std::vector<Vec4> color(static_cast<std::size_t>(w) * h, Vec4(0.f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        const Vec3 a = projected[ia], b = projected[ib], c = projected[ic];
        const float area = Edge(a, b, c);
        // Drops triangles seen edge-on or without area, which the weights below would divide by.
        if (std::abs(area) < 1e-6f) {
            continue;
        }
        // Uses the vertex normals only when there is one per position; otherwise the normal comes
        // from the corners, and its direction then depends on their winding.
        Vec3 normal = mesh.normals.size() == mesh.positions.size()
                          ? mesh.normals[ia] + mesh.normals[ib] + mesh.normals[ic]
                          : glm::cross(mesh.positions[ib] - mesh.positions[ia],
                                       mesh.positions[ic] - mesh.positions[ia]);
        normal = glm::length(normal) > 0.f ? glm::normalize(normal) : Vec3(0.f, 1.f, 0.f);
        // The limit is 0.2 rather than 0, so faces turned up to about 11 degrees past edge-on are
        // still drawn and left to the depth test.
        if (glm::dot(normal, basis.forward) > 0.2f) {
            continue;  // faces away from the camera
        }
        // With ambient 0.55 and a dot product of 0.5 the light is 0.55 + 0.45 * 0.5 = 0.775; faces
        // turned from the light keep the ambient part.
        const float light = view.ambient + (1.f - view.ambient) * std::max(0.f, glm::dot(normal, toLight));
        Vec4 base(1.f);
        if (mesh.colors.size() == mesh.positions.size()) {
            base = (mesh.colors[ia] + mesh.colors[ib] + mesh.colors[ic]) / 3.f;
        }
        // Alpha is set to 1 whatever the vertex colours hold, marking the sample as covered.
        const Vec4 shaded(glm::min(Vec3(base) * light, Vec3(1.f)), 1.f);
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p(x + 0.5f, y + 0.5f);
                // Dividing by the signed area makes the weights positive inside the triangle for
                // either winding, so the test below needs no separate case.
                const float wa = Edge(b, c, p) / area;
                const float wb = Edge(c, a, p) / area;
                const float wc = 1.f - wa - wb;
                if (wa < 0.f || wb < 0.f || wc < 0.f) {
                    continue;
                }
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                // Depth grows away from the camera. At equal depth the triangle drawn first stays.
                if (z < depth[i]) {
                    depth[i] = z;
                    color[i] = shaded;
                }
            }
        }
    }

    // Filter down; coverage becomes alpha.
    std::vector<float> alpha(static_cast<std::size_t>(width) * height, 0.f);
    std::vector<Vec3> rgb(alpha.size(), Vec3(0.f));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Vec3 sum(0.f);
            float covered = 0.f;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    const Vec4& c = color[static_cast<std::size_t>(y * ss + sy) * w + x * ss + sx];
                    sum += Vec3(c) * c.w;
                    covered += c.w;
                }
            }
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            alpha[i] = covered / static_cast<float>(ss * ss);
            // Divides by the covered samples, not all of them, so edges keep their full colour: 6
            // of 9 samples covered give alpha 0.67 and the mean of those 6.
            rgb[i] = covered > 0.f ? sum / covered : Vec3(0.f);
        }
    }

    // The outline layer is the silhouette grown by `outline` texels; the picture goes over it.
    const int reach = static_cast<int>(std::ceil(view.outline));
    const Vec3 rim(view.outlineColor.r, view.outlineColor.g, view.outlineColor.b);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            float grown = 0.f;
            for (int dy = -reach; dy <= reach && view.outline > 0.f; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                        continue;
                    }
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Softens the rim's outer edge. With an outline of 2, neighbours up to 1.5
                    // texels away count fully, one at 2 counts half and one at 2.5 or more not at
                    // all.
                    const float falloff = std::clamp(view.outline + 0.5f - d, 0.f, 1.f);
                    // Takes the strongest neighbour instead of a sum, so the rim does not thicken
                    // where many covered texels are near.
                    grown = std::max(grown, alpha[static_cast<std::size_t>(ny) * width + nx] * falloff);
                }
            }
            const float a = alpha[i];
            const float outA = a + grown * (1.f - a);
            // Dividing by outA turns the weighted sum back into a plain colour, unmultiplied by
            // alpha. Where outA is 0 the texel stores the rim colour with zero alpha.
            const Vec3 outRgb =
                outA > 0.f ? (rgb[i] * a + rim * grown * (1.f - a)) / outA : (a > 0.f ? rgb[i] : rim);
            std::uint8_t* px = out.at(x, y);
            px[0] = static_cast<std::uint8_t>(std::lround(std::clamp(outRgb.x, 0.f, 1.f) * 255.f));
            px[1] = static_cast<std::uint8_t>(std::lround(std::clamp(outRgb.y, 0.f, 1.f) * 255.f));
            px[2] = static_cast<std::uint8_t>(std::lround(std::clamp(outRgb.z, 0.f, 1.f) * 255.f));
            px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(outA, 0.f, 1.f) * 255.f));
        }
    }
    return out;
}

}  // namespace engine
