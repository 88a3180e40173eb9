/*
 * Builds a longer course by appending turned copies of a level's path and shifting what stands on
 * it by each copy's start distance. The loops read from the untouched input and append to `out`,
 * so a copy is never copied again. The path must grow before its pieces, objects and hazards are
 * placed, as their distances are measured along the extended line.
 */
#include "bench/support/stretched_level.h"

#include <cmath>

#include "content/levels/centerline.h"

namespace bench {

namespace {

using Zorvan::Content::EndKind;
using Zorvan::Content::LevelDesc;
using Zorvan::Content::PathPoint;
using Zorvan::Content::PieceDesc;
using Zorvan::Content::PieceKind;

constexpr float kJoin = 12.f;  // metres of straight road between two copies

// The angle about Y, 0 along +Z and a quarter turn along +X. TurnedAboutY uses the same sense, so
// turning {0, 0, 12} by a quarter turn gives {12, 0, 0}.
float Heading(const engine::Vec3& from, const engine::Vec3& to) {
    return std::atan2(to.x - from.x, to.z - from.z);
}

engine::Vec3 TurnedAboutY(const engine::Vec3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

}  // namespace

LevelDesc StretchedLevel(const LevelDesc& level, int times) {
    LevelDesc out = level;
    const std::vector<PathPoint>& path = level.path;
    if (times <= 1 || path.size() < 2) {
        return out;
    }
    const float startHeading = Heading(path[0].position, path[1].position);
    const float endHeading = Heading(path[path.size() - 2].position, path.back().position);
    float finishAt = -1.f;
    for (const auto& e : level.ends) {
        if (e.kind == EndKind::Finish) {
            finishAt = e.place.at;
        }
    }
    const float length = Zorvan::Content::Centerline(path).length();
    std::vector<float> copyStarts = {0.f};
    float heading = endHeading;
    for (int copy = 1; copy < times; ++copy) {
        const engine::Vec3 last = out.path.back().position;
        // If the course starts at 0 and ends at 90 degrees, the first copy is turned by 90 and the
        // second by 180.
        const float turn = heading - startHeading;
        const engine::Vec3 join = last + TurnedAboutY({0.f, 0.f, kJoin}, heading);
        for (const PathPoint& p : path) {
            PathPoint q = p;
            q.position = join + TurnedAboutY(p.position - path[0].position, turn);
            out.path.push_back(q);
        }
        heading += endHeading - startHeading;
        // Where this copy starts along the longer course.
        const Zorvan::Content::Centerline line(out.path);
        // The summed lengths are just the starting guess; the distance used is looked up on the
        // extended line.
        const float at = line.ClosestDistance(join, copyStarts.back() + length + kJoin, 3.f * kJoin);
        PieceDesc road;
        road.kind = PieceKind::Road;
        // Overlaps both neighbours by a metre: for a 100 m level the first joint runs from 99 to
        // about 113.
        road.from = copyStarts.back() + length - 1.f;
        road.to = at + 1.f;
        out.pieces.push_back(road);
        for (PieceDesc piece : level.pieces) {
            piece.from += at;
            piece.to += at;
            piece.collapseFrom += at;
            out.pieces.push_back(piece);
        }
        for (auto object : level.objects) {
            object.place.at += at;
            out.objects.push_back(object);
        }
        for (auto end : level.ends) {
            if (end.kind == EndKind::Hazard) {
                end.place.at += at;
                out.ends.push_back(end);
            }
        }
        copyStarts.push_back(at);
    }
    const float moved = copyStarts.back();
    for (auto& end : out.ends) {
        // The copies added only hazards, so a finish here still has its original distance and the
        // exact comparison holds.
        if (end.kind == EndKind::Finish && end.place.at == finishAt) {
            end.place.at += moved;
        }
    }
    if (out.finisher) {
        out.finisher->at += moved;
    }
    out.name += " (x" + std::to_string(times) + ")";
    return out;
}

}  // namespace bench
