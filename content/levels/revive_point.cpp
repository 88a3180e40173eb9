/*
 * Lists the stretches a car must not be put on, then steps the wanted point back until it lies in
 * none of them. The list is rebuilt from the level's pieces on each call.
 */
#include "content/levels/revive_point.h"

#include <algorithm>
#include <vector>

namespace Zorvan::Content {

namespace {

struct Span {
    float from = 0.f;
    float to = 0.f;
};

// Ramps, breakable bridges and the holes between the pieces that carry the car.
std::vector<Span> Hazards(const LevelDesc& level) {
    std::vector<Span> hazards;
    std::vector<Span> carried;
    for (const PieceDesc& piece : level.pieces) {
        if (piece.kind == PieceKind::Ramp || (piece.kind == PieceKind::Bridge && piece.breakable)) {
            hazards.push_back({piece.from, piece.to});
        }
        if (piece.kind == PieceKind::Road || (piece.kind == PieceKind::Bridge && !piece.breakable)) {
            carried.push_back({piece.from, piece.to});
        }
    }
    std::sort(carried.begin(), carried.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    // Holds the furthest end seen so far, so overlapping pieces leave no false hole: roads 0-50,
    // 40-80 and 90-120 give only 80-90.
    float reached = 0.f;
    for (const Span& span : carried) {
        if (span.from > reached) {
            hazards.push_back({reached, span.from});
        }
        reached = std::max(reached, span.to);
    }
    return hazards;
}

}  // namespace

float ReviveDistance(const LevelDesc& level, float near) {
    const std::vector<Span> hazards = Hazards(level);
    float at = std::max(near, 0.f);
    // Each step moves strictly back, so this ends within one step per hazard.
    for (bool moved = true; moved && at > 0.f;) {
        moved = false;
        for (const Span& hazard : hazards) {
            // Strict on both sides, so a moved point counts as clear: for a ramp at 100-120, 97
            // moves to 94 and 94 stays. The move may enter a hazard already tested, hence another
            // pass.
            if (at > hazard.from - kReviveClearance && at < hazard.to) {
                at = std::max(hazard.from - kReviveClearance, 0.f);
                moved = true;
            }
        }
    }
    return at;
}

}  // namespace Zorvan::Content
