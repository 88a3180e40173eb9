/*
 * Plans roadside dressing for a winding road and checks where the parts land and that the plan is
 * repeatable. Both tests turn the same Hairpin points into a Centerline and pass it to
 * PlanDressing with a theme, a ground height and a seed.
 */
#include "content/levels/dressing.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace Zorvan::Content {
namespace {

// An S of road that passes close to itself: dressing beside one stretch must not land
// on the other.
std::vector<PathPoint> Hairpin() {
    return {{{0, 0, 0}, 9, 0},  {{0, 0, 80}, 9, 0},   {{20, 0, 100}, 9, 0}, {{40, 0, 80}, 9, 0},
            {{40, 0, 0}, 9, 0}, {{60, 0, -20}, 9, 0}, {{80, 0, 0}, 9, 0},   {{80, 0, 80}, 9, 0}};
}

TEST(Dressing, StaysOffEveryStretchOfRoadAndComesInAFewCells) {
    const Centerline line(Hairpin());
    for (const char* theme : {"day", "sunset", "night", "snow"}) {
        SCOPED_TRACE(theme);
        const std::vector<DressingCell> cells = PlanDressing(line, theme, -2.f, 7u);
        ASSERT_GE(cells.size(), 2u);
        EXPECT_LE(cells.size(), 12u) << "one model per 80 m cell, plus the hills";
        std::size_t parts = 0;
        for (const DressingCell& cell : cells) {
            // The hills are exempt from the clearance and ground checks and do not count towards
            // the parts.
            if (cell.name == "hills") {
                continue;
            }
            for (const ShapePart& p : cell.shape->parts) {
                ++parts;
                // The trunk or base of every piece stands clear of the asphalt.
                float nearest = 1e9f;
                // Measured in plan, without height, against the samples of the whole road, so a
                // part beside one straight is also checked against the others.
                for (const PathPoint& s : line.samples()) {
                    nearest = std::min(nearest, glm::distance(glm::vec2(p.position.x, p.position.z),
                                                              glm::vec2(s.position.x, s.position.z)));
                }
                // Half of the 9 m road plus 1 m, so a part must stand more than 5.5 m from each
                // sample.
                EXPECT_GT(nearest, 4.5f + 1.f) << cell.name;
                EXPECT_GE(p.position.y, -2.f - 1e-3f) << "stands on the ground";
            }
        }
        EXPECT_GT(parts, 100u);
    }
}

TEST(Dressing, TheSameFileGetsTheSameDressing) {
    const Centerline line(Hairpin());
    const auto a = PlanDressing(line, "day", 0.f, 3u);
    const auto b = PlanDressing(line, "day", 0.f, 3u);
    const auto c = PlanDressing(line, "day", 0.f, 4u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].shape->parts.size(), b[i].shape->parts.size());
        EXPECT_EQ(a[i].shape->parts.front().position, b[i].shape->parts.front().position);
    }
    // Seeds 3 and 4 must differ already in the first part of the first cell.
    EXPECT_NE(a.front().shape->parts.front().position, c.front().shape->parts.front().position);
}

}  // namespace
}  // namespace Zorvan::Content
