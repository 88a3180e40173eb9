/*
 * Tests a parsed level in centreline coordinates, with at as the distance along the road and
 * offset as the distance to its side. The passes run in a fixed order: objects on the road, what
 * lies within reach of each jump, overlapping end volumes, then the finisher. The first break
 * throws, so later passes can take the earlier ones as met. The finisher test uses the finish
 * position gathered during the overlap pass and must stay after it.
 */
#include "content/check/level_rules.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/config/content_error.h"
#include "content/levels/centerline.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan::Content {

namespace {

std::string Metres(float v) {
    // snprintf cuts the text to the buffer, so a huge value cannot overrun it. Rounding is to one
    // decimal: 12.34 becomes 12.3 m.
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f m", v);
    return text;
}

const char* ObjectName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Coin:
            return "coin";
        case ObjectKind::Key:
            return "key";
        case ObjectKind::JumpZone:
            return "jump zone";
        case ObjectKind::Police:
            return "police car";
        case ObjectKind::Ragdoll:
            return "dummy";
        default:
            return "object";
    }
}

// Pick-ups, jump zones, police cars and dummies are meant to be met on the road.
bool StandsOnRoad(ObjectKind kind) {
    // Lists the exceptions, so a newly added kind has to stand on the road unless it is excluded
    // here.
    return kind != ObjectKind::Sign && kind != ObjectKind::Decor;
}

// A rectangle in road coordinates: from and to run along the centreline, left and right are
// offsets across it.
struct Extent {
    float from;
    float to;
    float left;
    float right;
};

Extent EndExtent(const EndDesc& e, const Centerline& line) {
    // A width of 0 or less means the full road width at that point. An end at 100 with length 4,
    // offset 0 and no width, on a 10 m road, covers 98 to 102 along and -5 to 5 across.
    const float width = e.size.x > 0.f ? e.size.x : line.FrameAt(e.place.at).width;
    return {e.place.at - e.size.z * 0.5f, e.place.at + e.size.z * 0.5f, e.place.offset - width * 0.5f,
            e.place.offset + width * 0.5f};
}

// Has no word for a fall; the overlap pass skips falls before it asks for a name.
const char* EndName(EndKind kind) {
    return kind == EndKind::Finish ? "finish" : "hazard";
}

}  // namespace

void CheckLevelRules(const LevelDesc& level, float topSpeed) {
    const Centerline line(level.path);
    const auto fail = [&](const std::string& field, const std::string& reason) {
        throw ContentError(level.file, field, reason);
    };

    for (const ObjectDesc& o : level.objects) {
        if (!StandsOnRoad(o.kind)) {
            continue;
        }
        const float half = line.FrameAt(o.place.at).width * 0.5f;
        // Only the object's centre is tested, and the edge itself is allowed: on an 8 m road an
        // offset of 4 passes and 4.1 fails, on either side.
        if (std::abs(o.place.offset) > half) {
            fail("objects[" + std::to_string(o.source) + "].offset",
                 std::string("the ") + ObjectName(o.kind) + " at " + Metres(o.place.at) + " stands " +
                     Metres(std::abs(o.place.offset)) + " from the centre, off the " + Metres(half * 2.f) +
                     " road");
        }
    }

    // A jump zone throws the car and takes the controls away for a while: whatever stands
    // on the road within that reach cannot be steered around or lined up for.
    const float reach = PlayerController::kBlastControlLossSeconds * topSpeed;
    for (const ObjectDesc& jump : level.objects) {
        if (jump.kind != ObjectKind::JumpZone) {
            continue;
        }
        const float from = jump.place.at;
        const float to = from + reach;
        const auto unavoidable = [&](const std::string& field, const std::string& what, float at) {
            if (at >= from && at <= to) {
                fail(field, "the " + what + " at " + Metres(at) + " stands where the jump zone at " +
                                Metres(from) + " throws the car, which cannot be steered again before " +
                                Metres(to));
            }
        };
        for (const ObjectDesc& o : level.objects) {
            if (o.kind == ObjectKind::Police) {
                unavoidable("objects[" + std::to_string(o.source) + "].at", ObjectName(o.kind), o.place.at);
            }
        }
        for (std::size_t i = 0; i < level.ends.size(); ++i) {
            if (level.ends[i].kind == EndKind::Hazard) {
                unavoidable("ends[" + std::to_string(i) + "].at", "hazard", level.ends[i].place.at);
            }
        }
        // A ramp taken before the car answers again cannot be lined up for.
        for (std::size_t i = 0; i < level.pieces.size(); ++i) {
            const PieceDesc& ramp = level.pieces[i];
            // The strict comparison leaves out a ramp that starts exactly at the jump zone, which
            // the inclusive range in unavoidable would otherwise report.
            if (ramp.kind == PieceKind::Ramp && ramp.from > from) {
                unavoidable("pieces[" + std::to_string(i) + "].from", "ramp", ramp.from);
            }
        }
    }

    // Negative means no finish found yet; the first one listed is kept. If there is none, the -1
    // makes the last test refuse any finisher at 0 or beyond.
    float finishAt = -1.f;
    for (std::size_t i = 0; i < level.ends.size(); ++i) {
        const EndDesc& a = level.ends[i];
        if (a.kind == EndKind::Fall) {
            continue;
        }
        if (a.kind == EndKind::Finish && finishAt < 0.f) {
            finishAt = a.place.at;
        }
        const Extent ea = EndExtent(a, line);
        // Comparing only with earlier ends visits each pair once and puts the error on the later
        // entry.
        for (std::size_t k = 0; k < i; ++k) {
            const EndDesc& b = level.ends[k];
            if (b.kind == EndKind::Fall) {
                continue;
            }
            const Extent eb = EndExtent(b, line);
            // Two ends overlap only if they do so both along and across the road. The strict
            // comparisons let them touch: 98 to 102 and 102 to 106 pass.
            if (ea.from < eb.to && eb.from < ea.to && ea.left < eb.right && eb.left < ea.right) {
                fail("ends[" + std::to_string(i) + "].at",
                     std::string("the ") + EndName(a.kind) + " at " + Metres(a.place.at) + " overlaps the " +
                         EndName(b.kind) + " of ends[" + std::to_string(k) + "] at " + Metres(b.place.at));
            }
        }
    }

    if (level.finisher) {
        const float at = level.finisher->at;
        // Both limits are excluded, so a finisher exactly at the car's start or at the finish is
        // refused.
        if (at <= level.car.at || at >= finishAt) {
            fail("finisher.at", "the finisher at " + Metres(at) + " must lie between the car's start at " +
                                    Metres(level.car.at) + " and the finish at " + Metres(finishAt));
        }
    }
}

}  // namespace Zorvan::Content
