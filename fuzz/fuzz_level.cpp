// Feeds arbitrary text to the level reader, as if it were a level file.
//
// Besides crashes, sanitizer reports, hangs and runaway memory (libFuzzer's -timeout
// and -rss_limit_mb catch those) it checks that every refusal is a one-line message
// naming the file, and what an accepted level promises the builder: a bounded number
// of objects, every distance on the centreline, and finite frames wherever something
// stands.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/config/config_loader.h"
#include "content/levels/centerline.h"
#include "content/levels/level_parser.h"
#include "fuzz/content_error_checks.h"

namespace {

bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckPlacement(const Zorvan::Content::Centerline& line, const Zorvan::Content::Placement& place) {
    if (!(place.at >= 0.f && place.at <= line.length())) {
        std::abort();
    }
    const Zorvan::Content::PathFrame frame = line.FrameAt(place.at);
    if (!Finite(frame.Point(place.offset, place.height)) || !Finite(frame.forward) || !Finite(frame.up)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "levels/fuzz.json";
    try {
        const Zorvan::Content::LevelDesc level =
            Zorvan::Content::ParseLevel(Zorvan::ParseJsonText(text, file), file);
        if (level.objects.size() > 2000 || level.path.size() < 2) {
            std::abort();
        }
        const Zorvan::Content::Centerline line(level.path);
        if (!std::isfinite(line.length()) || line.length() > 20000.f) {
            std::abort();
        }
        for (const auto& object : level.objects) {
            CheckPlacement(line, object.place);
        }
        for (const auto& end : level.ends) {
            CheckPlacement(line, end.place);
        }
        CheckPlacement(line, level.car);
    } catch (const Zorvan::ContentError& e) {
        fuzz::CheckRefusal(e, file);
    }
    return 0;
}
