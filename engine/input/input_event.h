// The raw events that feed Input's queue.
//
// The platform layer translates SDL's events into these, and SyntheticInput makes
// them for tests and the autopilot bot. Pointers are named by their source and an id
// chosen by the source (SDL's finger id, the synthetic finger number); Input turns
// them into small finger ids.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/input/key.h"
#include "engine/math/types.h"

namespace engine {

enum class PointerSource { Touch, Synthetic, Mouse };

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    enum class Type {
        PointerDown,  // source, pointerId, position
        PointerMove,  // source, pointerId, position
        PointerUp,    // source, pointerId, position
        PointerCancel,
        MouseDown,   // button, position (the left button also presses finger 0)
        MouseMove,   // position (moves finger 0 while the left button is held)
        MouseUp,     // button, position
        KeyDown,     // key
        KeyUp,       // key
        Text,        // text: UTF-8 typed by the user
        ReleaseAll,  // cancels every finger, releases every key and button (focus lost)
    };

    Type type = Type::PointerDown;
    PointerSource source = PointerSource::Touch;
    std::int64_t pointerId = 0;
    Vec2 position{0.f};
    MouseButton button = MouseButton::Left;
    Key key = Key::None;
    std::string text;

    static InputEvent Pointer(Type type, PointerSource source, std::int64_t id, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.source = source;
        e.pointerId = id;
        e.position = position;
        return e;
    }
    static InputEvent Mouse(Type type, MouseButton button, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.source = PointerSource::Mouse;
        e.button = button;
        e.position = position;
        return e;
    }
    static InputEvent KeyEvent(Type type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
    static InputEvent TextEvent(std::string text) {
        InputEvent e;
        e.type = Type::Text;
        e.text = std::move(text);
        return e;
    }
    static InputEvent Release() {
        InputEvent e;
        e.type = Type::ReleaseAll;
        return e;
    }
};

}  // namespace engine
