// SdlRumbleHaptics: haptic pulses played on the rumble motors of game controllers.
//
//   platform.haptics.SetDevice(std::make_unique<SdlRumbleHaptics>());
//   ...after the first frame is on screen:
//   static_cast<SdlRumbleHaptics*>(platform.haptics.device())->Start();
//
// A desktop has no vibration motor; a game controller with rumble is the nearest thing.
// Start() brings up SDL's game-controller subsystem, which enumerates input devices and
// can take a noticeable time, so the game calls it once its first frame is presented
// rather than at start-up; pulses before then are not played. Controllers plugged in or
// out later are picked up (an event watch marks the list stale; it is rebuilt at the
// next pulse). With no controller that can rumble, Play does nothing.
#pragma once

#include <vector>

#include "engine/platform/haptics.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class SdlRumbleHaptics final : public HapticsDevice {
  public:
    // Strength of the two motors (0 to 65535) and how long they run.
    struct Rumble {
        unsigned short lowFrequency;
        unsigned short highFrequency;
        unsigned int milliseconds;
    };
    static Rumble RumbleFor(HapticType type);

    SdlRumbleHaptics() = default;
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    // Starts SDL's game-controller subsystem and opens the controllers that can rumble.
    // False when the subsystem cannot start (pulses then stay silent).
    bool Start();
    bool started() const { return started_; }
    // Controllers with rumble open now.
    int rumbleControllerCount();

    void Play(HapticType type) override;

  private:
    static int Watch(void* self, SDL_Event* event);
    void Rescan();
    void CloseAll();

    bool started_ = false;
    bool stale_ = false;
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace engine
