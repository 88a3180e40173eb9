// A world with a canvas system on a fixed 1/60 s clock, and builders of small UI trees.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/world.h"
#include "engine/text/font_library.h"

namespace engine::test {

inline constexpr float kDt = 1.f / 60.f;

// The game's fonts, loaded once for every test (the asset step copies them).
inline const FontLibrary& GameFonts() {
    static const FontLibrary fonts = FontLibrary::LoadGameFonts("assets/fonts");
    return fonts;
}

inline bool Near(Vec2 a, Vec2 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

struct CanvasFixture : ::testing::Test {
    World world;
    CanvasSystem& ui = world.Get<CanvasSystem>();

    CanvasFixture() { ui.SetScreenSize({1080, 1920}); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kDt);
        }
    }

    // A root canvas; with a scaler its reference is 1080x1920.
    RectTransform& MakeCanvas(std::string name = "Canvas", int sortOrder = 0, bool scaler = false) {
        RectTransform& root = CreateUiObject(world, std::move(name));
        if (scaler) {
            root.object().AddComponent<CanvasScaler>();
        }
        root.object().AddComponent<Canvas>().sortOrder = sortOrder;
        return root;
    }

    // A node anchored at its parent's bottom-left corner, covering `box` (in the parent's
    // rectangle, from its bottom-left), pivot at its centre.
    RectTransform& Node(RectTransform& parent, std::string name, Rect box) {
        RectTransform& rt = CreateUiObject(parent, std::move(name));
        rt.Place({0.f, 0.f}, box.center(), box.size(), {0.5f, 0.5f});
        return rt;
    }

    // A plain-colour image covering `box`.
    UiImage& Box(RectTransform& parent, std::string name, Rect box, Color color = Color::White()) {
        UiImage& image = Node(parent, std::move(name), box).object().AddComponent<UiImage>();
        image.SetColor(color);
        return image;
    }
};

}  // namespace engine::test
