/*
 * Plays scripted input by holding events in a map keyed by absolute frame number and handing them
 * to Input when that frame comes. The finger, key and text helpers all end in Schedule, which
 * turns an offset into a frame number. Feed runs from Input's onBeforeApply, so what it enqueues
 * is applied in the same frame, behind events already waiting.
 */
#include "engine/input/synthetic_input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/input.h"

namespace engine {

namespace {
InputEvent FingerEvent(InputEvent::Type type, int finger, Vec2 position) {
    return InputEvent::Pointer(type, PointerSource::Synthetic, finger, position);
}

// The point at `fraction` of the polyline's length.
Vec2 PointAlong(const std::vector<Vec2>& path, const std::vector<float>& cumulative, float fraction) {
    const float total = cumulative.back();
    // A single point, or points that all coincide, have no length to divide by.
    if (total <= 0.f) {
        return path.back();
    }
    const float target = fraction * total;
    // For (0,0), (10,0), (10,30) the cumulative lengths are 0, 10, 40. Fraction 0.5 targets 20,
    // which is a third of the way along the second segment: (10,10).
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (cumulative[i] >= target) {
            const float segment = cumulative[i] - cumulative[i - 1];
            const float t = segment > 0.f ? (target - cumulative[i - 1]) / segment : 1.f;
            return path[i - 1] + (path[i] - path[i - 1]) * t;
        }
    }
    return path.back();
}
}  // namespace

SyntheticInput::SyntheticInput(World& world)
    : input_(world.Get<Input>()), feedSubscription_(input_.onBeforeApply().Subscribe([this] { Feed(); })) {}

void SyntheticInput::Schedule(int frameOffset, InputEvent event) {
    if (frameOffset < 0) {
        throw std::invalid_argument("frame offset must not be negative");
    }
    // appliedFrames is the number of the next frame to run: after 5 applications, offset 2 is
    // stored under 7.
    scheduled_.emplace(input_.appliedFrames() + frameOffset, std::move(event));
}

void SyntheticInput::Feed() {
    const std::int64_t frame = input_.appliedFrames();
    // upper_bound takes in the current frame and anything overdue.
    auto end = scheduled_.upper_bound(frame);
    for (auto it = scheduled_.begin(); it != end; ++it) {
        input_.Enqueue(std::move(it->second));
    }
    scheduled_.erase(scheduled_.begin(), end);
}

void SyntheticInput::Press(int finger, Vec2 position, int frameOffset) {
    Schedule(frameOffset, FingerEvent(InputEvent::Type::PointerDown, finger, position));
}

void SyntheticInput::Move(int finger, Vec2 position, int frameOffset) {
    Schedule(frameOffset, FingerEvent(InputEvent::Type::PointerMove, finger, position));
}

void SyntheticInput::Release(int finger, Vec2 position, int frameOffset) {
    Schedule(frameOffset, FingerEvent(InputEvent::Type::PointerUp, finger, position));
}

void SyntheticInput::Cancel(int finger, int frameOffset) {
    Schedule(frameOffset, FingerEvent(InputEvent::Type::PointerCancel, finger, Vec2(0.f)));
}

int SyntheticInput::Tap(int finger, Vec2 position, int frameOffset) {
    Press(finger, position, frameOffset);
    Release(finger, position, frameOffset + 1);
    return 2;
}

int SyntheticInput::Drag(int finger, const std::vector<Vec2>& path, int moveFrames, int frameOffset) {
    // Both checks come before the first Schedule, so a rejected path or frame count leaves nothing
    // queued.
    if (path.empty()) {
        throw std::invalid_argument("a drag needs at least one point");
    }
    if (moveFrames < 1) {
        throw std::invalid_argument("a drag needs at least one frame of movement");
    }
    std::vector<float> cumulative(path.size(), 0.f);
    for (std::size_t i = 1; i < path.size(); ++i) {
        cumulative[i] = cumulative[i - 1] + glm::length(path[i] - path[i - 1]);
    }
    Press(finger, path.front(), frameOffset);
    // With moveFrames 4 and offset 0, the press is at 0, the moves at 1 to 4 reach each quarter of
    // the length, and the release is at 5: six frames.
    for (int i = 1; i <= moveFrames; ++i) {
        const float fraction = static_cast<float>(i) / static_cast<float>(moveFrames);
        Move(finger, PointAlong(path, cumulative, fraction), frameOffset + i);
    }
    Release(finger, path.back(), frameOffset + moveFrames + 1);
    return moveFrames + 2;
}

void SyntheticInput::KeyDown(Key key, int frameOffset) {
    Schedule(frameOffset, InputEvent::KeyEvent(InputEvent::Type::KeyDown, key));
}

void SyntheticInput::KeyUp(Key key, int frameOffset) {
    Schedule(frameOffset, InputEvent::KeyEvent(InputEvent::Type::KeyUp, key));
}

void SyntheticInput::PressKey(Key key, int holdFrames, int frameOffset) {
    KeyDown(key, frameOffset);
    // A hold of zero or less counts as 1, keeping the release in a later frame than the press.
    KeyUp(key, frameOffset + std::max(holdFrames, 1));
}

void SyntheticInput::Back(int frameOffset) {
    PressKey(Key::Back, 1, frameOffset);
}

void SyntheticInput::Type(std::string text, int frameOffset) {
    Schedule(frameOffset, InputEvent::TextEvent(std::move(text)));
}

}  // namespace engine
