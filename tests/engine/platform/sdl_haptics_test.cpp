/*
 * Checks how pulses travel through Haptics to the device it owns and how they are counted on the
 * way. A recording device first shows what the on/off switch lets through, then SdlRumbleHaptics
 * runs against SDL virtual controllers. Tests give the device away with SetDevice and reach it
 * again through haptics.device(), so that pointer is good only while haptics keeps the device.
 * Controllers are attached after Start, and a pulse has to follow before the tests look at the
 * result.
 */
#include "engine/platform/sdl_haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct RecordingDevice : HapticsDevice {
    // Borrowed, not owned: the vector has to outlive the device. The test declares it before the
    // Haptics object, which is therefore destroyed first.
    std::vector<HapticType>* played;
    explicit RecordingDevice(std::vector<HapticType>* p) : played(p) {}
    void Play(HapticType type) override { played->push_back(type); }
};

TEST(Haptics, TheSwitchSilencesTheDeviceAndTheCounts) {
    std::vector<HapticType> played;
    Haptics haptics;
    haptics.SetDevice(std::make_unique<RecordingDevice>(&played));
    haptics.Pulse(HapticType::Selection);
    haptics.SetEnabled(false);
    haptics.Pulse(HapticType::HeavyImpact);
    haptics.SetEnabled(true);
    haptics.Pulse(HapticType::Failure);
    EXPECT_EQ(played, (std::vector<HapticType>{HapticType::Selection, HapticType::Failure}));
    EXPECT_EQ(haptics.totalPulses(), 2);
    EXPECT_EQ(haptics.pulseCount(HapticType::HeavyImpact), 0);
}

TEST(SdlRumbleHaptics, EveryPulseTypeHasAFeltRumble) {
    for (int t = 0; t < static_cast<int>(HapticType::Count); ++t) {
        const auto r = SdlRumbleHaptics::RumbleFor(static_cast<HapticType>(t));
        EXPECT_GT(r.milliseconds, 0u) << t;
        // One of the two strengths may be zero, as long as the other is not.
        EXPECT_GT(r.lowFrequency + r.highFrequency, 0) << t;
    }
}

// A virtual game controller stands in for a real one; SDL calls its rumble hook.
struct Rumbles {
    std::vector<std::pair<Uint16, Uint16>> calls;
    static int Hook(void* self, Uint16 low, Uint16 high) {
        // SDL hands back desc.userdata as self, so it must point to a live Rumbles whenever this
        // hook is installed.
        static_cast<Rumbles*>(self)->calls.emplace_back(low, high);
        return 0;
    }
};

int AttachController(Rumbles* rumbles) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = rumbles;
    // Without a hook SDL sees a controller that cannot rumble, which is the case the last test
    // needs.
    desc.Rumble = rumbles ? &Rumbles::Hook : nullptr;
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST(SdlRumbleHaptics, PulsesRumbleAControllerPluggedInAfterStartAndNothingBefore) {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only the virtual device matters here
    Haptics haptics;
    haptics.SetDevice(std::make_unique<SdlRumbleHaptics>());
    auto* rumble = static_cast<SdlRumbleHaptics*>(haptics.device());
    haptics.Pulse(HapticType::Selection);
    EXPECT_FALSE(rumble->started()) << "nothing is enumerated before Start";
    EXPECT_EQ(haptics.totalPulses(), 1) << "pulses are counted either way";

    ASSERT_TRUE(rumble->Start()) << SDL_GetError();
    // Real controllers on the machine may already be counted, so later checks compare with this
    // baseline and not with zero.
    const int existing = rumble->rumbleControllerCount();

    Rumbles rumbles;
    const int index = AttachController(&rumbles);
    ASSERT_GE(index, 0) << SDL_GetError();
    haptics.Pulse(HapticType::HeavyImpact);
    ASSERT_EQ(rumble->rumbleControllerCount(), existing + 1);
    const auto heavy = SdlRumbleHaptics::RumbleFor(HapticType::HeavyImpact);
    ASSERT_EQ(rumbles.calls.size(), 1u);
    EXPECT_EQ(rumbles.calls[0], std::make_pair(heavy.lowFrequency, heavy.highFrequency));

    haptics.SetEnabled(false);
    haptics.Pulse(HapticType::HeavyImpact);
    EXPECT_EQ(rumbles.calls.size(), 1u) << "vibration off stops the rumble too";

    haptics.SetEnabled(true);
    // The index is a device index, not an instance id, so it holds only while no other joystick
    // comes or goes. Pulses are on again here, so the switch cannot be what keeps the next one
    // from the hook.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    haptics.Pulse(HapticType::Success);
    EXPECT_EQ(rumble->rumbleControllerCount(), existing) << "an unplugged controller is let go";
    EXPECT_EQ(rumbles.calls.size(), 1u);
}

TEST(SdlRumbleHaptics, AControllerWithoutRumbleIsLeftAlone) {
    Haptics haptics;
    haptics.SetDevice(std::make_unique<SdlRumbleHaptics>());
    auto* rumble = static_cast<SdlRumbleHaptics*>(haptics.device());
    ASSERT_TRUE(rumble->Start()) << SDL_GetError();
    const int existing = rumble->rumbleControllerCount();
    const int index = AttachController(nullptr);
    ASSERT_GE(index, 0) << SDL_GetError();
    haptics.Pulse(HapticType::MediumImpact);
    EXPECT_EQ(rumble->rumbleControllerCount(), existing);
    EXPECT_EQ(haptics.pulseCount(HapticType::MediumImpact), 1);
    // SDL's joystick list is shared by the whole process, so the pad is removed before other tests
    // run.
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace engine
