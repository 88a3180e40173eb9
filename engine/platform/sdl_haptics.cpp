/*
 * Turns haptic types into rumble on the open game controllers. Start brings up SDL's controller
 * subsystem, registers an event watch and makes the first scan. The watch merely marks the list
 * stale, and the next pulse or count query rebuilds it, so devices are opened outside event
 * delivery. The list holds open handles that this class must close.
 */
#include "engine/platform/sdl_haptics.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlRumbleHaptics::Rumble SdlRumbleHaptics::RumbleFor(HapticType type) {
    // The phone pulses translated to two motors: the low-frequency motor carries weight
    // (heavy, soft, failure), the high-frequency one crispness (selection, rigid).
    switch (type) {
        case HapticType::Selection:
            return {0x0000, 0x3000, 25};
        case HapticType::Success:
            return {0x4000, 0x6000, 90};
        case HapticType::Warning:
            return {0x6000, 0x4000, 120};
        case HapticType::Failure:
            // 0xA000 is 40960 of 65535, so the low motor runs at about 62% for 200 ms.
            return {0xA000, 0x6000, 200};
        case HapticType::LightImpact:
            return {0x2000, 0x4000, 35};
        case HapticType::MediumImpact:
            return {0x5000, 0x6000, 50};
        case HapticType::HeavyImpact:
            return {0xA000, 0x8000, 70};
        case HapticType::RigidImpact:
            return {0x1000, 0xC000, 40};
        case HapticType::SoftImpact:
            return {0x6000, 0x1000, 60};
        // Not a real pulse; it falls through to zero strength and zero duration.
        case HapticType::Count:
            break;
    }
    return {0, 0, 0};
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    if (started_) {
        // The watch holds a pointer to this object, so it is removed before anything is torn down.
        SDL_DelEventWatch(&SdlRumbleHaptics::Watch, this);
        CloseAll();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlRumbleHaptics::Start() {
    if (started_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    started_ = true;
    // Registered before the scan, so a controller that appears while scanning still marks the list
    // stale.
    SDL_AddEventWatch(&SdlRumbleHaptics::Watch, this);
    Rescan();
    return true;
}

int SdlRumbleHaptics::rumbleControllerCount() {
    if (stale_) {
        Rescan();
    }
    return static_cast<int>(controllers_.size());
}

void SdlRumbleHaptics::Play(HapticType type) {
    if (!started_) {
        return;
    }
    if (stale_) {
        Rescan();
    }
    const Rumble r = RumbleFor(type);
    for (SDL_GameController* controller : controllers_) {
        // A new rumble replaces one still running on that controller; pulses do not add up.
        SDL_GameControllerRumble(controller, r.lowFrequency, r.highFrequency, r.milliseconds);
    }
}

int SdlRumbleHaptics::Watch(void* self, SDL_Event* event) {
    // Only a note here: opening devices inside SDL's event delivery is not safe.
    if (event->type == SDL_CONTROLLERDEVICEADDED || event->type == SDL_CONTROLLERDEVICEREMOVED) {
        static_cast<SdlRumbleHaptics*>(self)->stale_ = true;
    }
    return 0;
}

void SdlRumbleHaptics::Rescan() {
    // Cleared first, so a change reported during the scan causes another one later instead of
    // being lost.
    stale_ = false;
    CloseAll();
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr) {
            continue;
        }
        // Rumble support can be asked only of an opened controller, so each is opened first and
        // closed again if it has none.
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            controllers_.push_back(controller);
        } else {
            SDL_GameControllerClose(controller);
        }
    }
}

void SdlRumbleHaptics::CloseAll() {
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    controllers_.clear();
}

}  // namespace engine
