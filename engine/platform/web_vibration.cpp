/*
 * Turns a haptic pulse type into a vibration length in milliseconds and, in Emscripten builds,
 * passes it to a JavaScript function; in other builds Play does nothing.
 */
#include "engine/platform/web_vibration.h"

#ifdef __EMSCRIPTEN__
extern "C" void zorvan_vibrate(int milliseconds);  // engine/platform/web/library_page.js
#endif

namespace engine {

int WebVibrationHaptics::MillisecondsFor(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return 8;
        case HapticType::LightImpact:
            return 12;
        case HapticType::RigidImpact:
            return 15;
        case HapticType::MediumImpact:
            return 20;
        case HapticType::SoftImpact:
            return 25;
        case HapticType::HeavyImpact:
            return 35;
        case HapticType::Success:
            return 40;
        case HapticType::Warning:
            return 50;
        case HapticType::Failure:
            return 70;
        case HapticType::Count:
            break;
    }
    // Reached for Count, or for a value outside the enum; 0 means no pulse.
    return 0;
}

void WebVibrationHaptics::Play([[maybe_unused]] HapticType type) {
#ifdef __EMSCRIPTEN__
    // HeavyImpact, for instance, calls the script with 35, while a 0 makes no call.
    if (const int ms = MillisecondsFor(type); ms > 0) {
        zorvan_vibrate(ms);
    }
#endif
}

}  // namespace engine
