/*
 * Turns a chosen lever mode into a screen handler: each frame is gated by HudInPlay, and the one
 * lever finger is held or lifted to match.
 */
#include "content/autopilot/hands_off.h"

#include "content/autopilot/hud_in_play.h"
#include "content/autopilot/lever_finger.h"

namespace Zorvan::Content {

namespace {

class HandsOffHandler : public ScreenHandler {
  public:
    explicit HandsOffHandler(HandsOffLever lever) : lever_(lever) {}

    void Leave(ScreenPilot& pilot) override { finger_.Lift(pilot); }
    float ReactionSeconds() const override { return 0.f; }

    void Frame(ScreenPilot& pilot) override {
        if (HudInPlay(pilot) == nullptr) {
            finger_.Lift(pilot);
            return;
        }
        // Hold is called again on every frame in play, so the lever is taken up anew after a lift;
        // Untouched gets past this without a press.
        if (lever_ == HandsOffLever::Full) {
            finger_.Hold(pilot, 1.f);
        }
    }

  private:
    HandsOffLever lever_;
    LeverFinger finger_;
};

}  // namespace

std::optional<HandsOffLever> ParseHandsOffLever(std::string_view word) {
    if (word == "start") {
        return HandsOffLever::Untouched;
    }
    if (word == "full") {
        return HandsOffLever::Full;
    }
    return std::nullopt;
}

std::unique_ptr<ScreenHandler> MakeHandsOffHandler(HandsOffLever lever) {
    return std::make_unique<HandsOffHandler>(lever);
}

}  // namespace Zorvan::Content
