/*
 * Turns queued input events into one consistent snapshot per frame. The Input phase runs
 * ApplyQueuedEvents, which drops last frame's edges and finished fingers, then applies events from
 * the front of the queue until one of them answers false, and finally copies the fingers into the
 * touches that readers see. A handler answers false before it changes anything, so the event can
 * stay at the front and be tried again whole in the next frame. Held state carries over between
 * frames, while the down and up flags and the text last for one.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
constexpr int kMouseFinger = 0;

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
}  // namespace

Input::Input(World& world)
    : phaseSubscription_(world.phase(FramePhase::Input).Subscribe([this] { ApplyQueuedEvents(); })) {}

// A negative value becomes a huge unsigned number in the cast, so one comparison rejects both ends
// of the range. Key::None passes, as index 0.
std::size_t Input::Index(Key key) {
    const auto i = static_cast<std::size_t>(key);
    if (i >= kKeyCount) {
        throw std::out_of_range("not a key");
    }
    return i;
}

std::size_t Input::Index(MouseButton button) {
    const auto i = static_cast<std::size_t>(button);
    if (i >= kButtonCount) {
        throw std::out_of_range("not a mouse button");
    }
    return i;
}

void Input::Enqueue(InputEvent event) {
    queue_.push_back(std::move(event));
}

// The reference points into touches_, which the next application rebuilds, so copy the Touch to
// keep it longer.
const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("touch index " + std::to_string(index) + " out of range (touchCount " +
                                std::to_string(touchCount()) + ")");
    }
    return touches_[static_cast<std::size_t>(index)];
}

// A finger that ended or was canceled this frame is still found; null means no finger has that id.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

// Opposite keys cancel out: Right with A gives 1 - 1 = 0, while Right with D still gives 1. Axis
// names are case-sensitive.
float Input::GetAxisRaw(std::string_view axis) const {
    auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b); };
    if (axis == "Horizontal") {
        return (held(Key::Right, Key::D) ? 1.f : 0.f) - (held(Key::Left, Key::A) ? 1.f : 0.f);
    }
    if (axis == "Vertical") {
        return (held(Key::Up, Key::W) ? 1.f : 0.f) - (held(Key::Down, Key::S) ? 1.f : 0.f);
    }
    throw std::invalid_argument("input axis \"" + std::string(axis) + "\" is not set up");
}

void Input::ApplyQueuedEvents() {
    // Subscribers may enqueue here and still have their events applied in this frame. The frame
    // counter has not been raised yet, so it reads 0 during the first application.
    onBeforeApply_.Invoke();
    BeginFrame();
    while (!queue_.empty()) {
        // Pop only after success: Apply works on a reference to the front element, and a refused
        // event must keep its place ahead of the later ones.
        if (!Apply(queue_.front())) {
            break;  // the rest waits for the next frame, in order
        }
        queue_.pop_front();
    }
    RebuildTouches();
    ++appliedFrames_;
}

void Input::BeginFrame() {
    // Finished fingers stay for the rest of their frame so that readers see the last phase. They
    // must go before the loop below, which would turn them back into Stationary ones. Removal also
    // frees their finger ids.
    std::erase_if(fingers_, [](const Finger& f) { return IsOver(f.touch.phase); });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vec2(0.f);
    }
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    keyDown_.fill(false);
    keyUp_.fill(false);
    text_.clear();
}

bool Input::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            return PointerDown(e.source, e.pointerId, e.position);
        case T::PointerMove:
            return PointerMove(e.source, e.pointerId, e.position);
        case T::PointerUp:
            return PointerEnd(e.source, e.pointerId, e.position, TouchPhase::Ended);
        case T::PointerCancel:
            return PointerEnd(e.source, e.pointerId, e.position, TouchPhase::Canceled);
        case T::MouseDown: {
            const std::size_t b = Index(e.button);
            if (mouseHeld_[b]) {
                mousePosition_ = e.position;
                return true;
            }
            if (mouseUp_[b]) {
                return false;  // released this frame: the new press belongs to the next one
            }
            // The finger is pressed before any button state is written, so a refusal here leaves
            // the button untouched for the retry.
            if (e.button == MouseButton::Left && !PointerDown(PointerSource::Mouse, 0, e.position)) {
                return false;
            }
            mousePosition_ = e.position;
            mouseHeld_[b] = true;
            mouseDown_[b] = true;
            return true;
        }
        case T::MouseMove:
            mousePosition_ = e.position;
            if (mouseHeld_[Index(MouseButton::Left)]) {
                PointerMove(PointerSource::Mouse, 0, e.position);
            }
            return true;
        case T::MouseUp: {
            const std::size_t b = Index(e.button);
            // A release with no press behind it is dropped, for example one that arrives after
            // ReleaseAll has already let go of the button.
            if (!mouseHeld_[b]) {
                return true;
            }
            if (mouseDown_[b]) {
                return false;
            }
            if (e.button == MouseButton::Left) {
                PointerEnd(PointerSource::Mouse, 0, e.position, TouchPhase::Ended);
            }
            mousePosition_ = e.position;
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
            return true;
        }
        case T::KeyDown: {
            const std::size_t k = Index(e.key);
            if (keyHeld_[k]) {
                return true;  // auto-repeat or a duplicate
            }
            // Down, Up, Down of one key queued together take three frames: the Up waits on
            // keyDown_, and the second Down waits on keyUp_.
            if (keyUp_[k]) {
                return false;
            }
            keyHeld_[k] = true;
            keyDown_[k] = true;
            return true;
        }
        case T::KeyUp: {
            const std::size_t k = Index(e.key);
            if (!keyHeld_[k]) {
                return true;
            }
            if (keyDown_[k]) {
                return false;
            }
            keyHeld_[k] = false;
            keyUp_[k] = true;
            return true;
        }
        case T::Text:
            text_ += e.text;
            return true;
        case T::ReleaseAll:
            ReleaseAll();
            return true;
    }
    return true;
}

// The finger found may have finished this frame, so callers check its phase as well. The pointer
// is good only until fingers_ gains or loses an element.
Input::Finger* Input::FindLive(PointerSource source, std::int64_t id) {
    for (Finger& f : fingers_) {
        if (f.source == source && f.pointerId == id) {
            return &f;
        }
    }
    return nullptr;
}

// A negative preference means none. With ids 0 and 2 taken, the search returns 1. Fingers that
// finished this frame still hold their ids.
int Input::AllocateFingerId(int preferred) const {
    auto taken = [this](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [id](const Finger& f) { return f.touch.fingerId == id; });
    };
    if (preferred >= 0 && !taken(preferred)) {
        return preferred;
    }
    int id = 0;
    while (taken(id)) {
        ++id;
    }
    return id;
}

bool Input::PointerDown(PointerSource source, std::int64_t id, Vec2 position) {
    if (Finger* f = FindLive(source, id)) {
        if (IsOver(f->touch.phase)) {
            return false;  // lifted this frame: pressing again is next frame's news
        }
        return PointerMove(source, id, position);  // a repeated press is a move
    }
    int preferred = -1;
    if (source == PointerSource::Mouse) {
        preferred = kMouseFinger;
    } else if (source == PointerSource::Synthetic && id >= 0 && id < 1000) {
        preferred = static_cast<int>(id);
    }
    Touch t;
    t.fingerId = AllocateFingerId(preferred);
    t.phase = TouchPhase::Began;
    t.position = position;
    t.startPosition = position;
    fingers_.push_back(Finger{source, id, t});
    return true;
}

bool Input::PointerMove(PointerSource source, std::int64_t id, Vec2 position) {
    Finger* f = FindLive(source, id);
    if (f == nullptr || IsOver(f->touch.phase)) {
        return true;
    }
    // Deltas add up over the frame: moves from x = 10 to 14 and then to 20 give 4 + 6 = 10.
    f->touch.deltaPosition += position - f->touch.position;
    f->touch.position = position;
    // A finger that began this frame stays Began even if it moves, so the press is not hidden from
    // readers.
    if (f->touch.phase == TouchPhase::Stationary && f->touch.deltaPosition != Vec2(0.f)) {
        f->touch.phase = TouchPhase::Moved;
    }
    return true;
}

bool Input::PointerEnd(PointerSource source, std::int64_t id, Vec2 position, TouchPhase phase) {
    Finger* f = FindLive(source, id);
    if (f == nullptr || IsOver(f->touch.phase)) {
        return true;
    }
    // Cancels wait here too, so that the finger is seen as Began for a frame before it finishes.
    if (f->touch.phase == TouchPhase::Began) {
        return false;
    }
    // A cancel's position is ignored and the finger keeps its last known place.
    if (phase == TouchPhase::Ended) {
        f->touch.deltaPosition += position - f->touch.position;
        f->touch.position = position;
    }
    f->touch.phase = phase;
    return true;
}

void Input::ReleaseAll() {
    // Focus went away: fingers the system took back are canceled, even ones that began
    // this frame, and nothing stays held.
    for (Finger& f : fingers_) {
        if (!IsOver(f.touch.phase)) {
            f.touch.phase = TouchPhase::Canceled;
        }
    }
    // Unlike a queued release, this one does not wait: a button or key pressed in this same frame
    // reports both down and up. A new press queued behind it is held back by the up flag until the
    // next frame.
    for (std::size_t b = 0; b < kButtonCount; ++b) {
        if (mouseHeld_[b]) {
            mouseHeld_[b] = false;
            mouseUp_[b] = true;
        }
    }
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        if (keyHeld_[k]) {
            keyHeld_[k] = false;
            keyUp_[k] = true;
        }
    }
}

// Until this runs, touches_ still shows the previous frame, which is what onBeforeApply
// subscribers see.
void Input::RebuildTouches() {
    touches_.clear();
    for (const Finger& f : fingers_) {
        touches_.push_back(f.touch);
    }
}

}  // namespace engine
