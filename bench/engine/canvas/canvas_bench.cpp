// A screen of 300 widgets: the layout pass alone, and layout plus the draw list (the
// per-frame UI cost), with static texts and with every label changing each frame; and
// the start-up cost of painting the sprite atlas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/linear_layout_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/core/world.h"
#include "engine/text/font_library.h"

namespace {

using namespace engine;

// Loads the game fonts on the first call and keeps them for the whole run, so the benchmarks share
// one library. The path is relative to the working folder. A FontError gives null, and that result
// is kept too: later calls do not try again.
const FontLibrary* Fonts() {
    static std::unique_ptr<FontLibrary> library = [] {
        try {
            return std::make_unique<FontLibrary>(FontLibrary::LoadGameFonts("assets/fonts"));
        } catch (const FontError&) {
            return std::unique_ptr<FontLibrary>();
        }
    }();
    return library.get();
}

// 30 rows of a vertical list, each a row of a panel, an icon, a filled bar, a label and
// a button (with its own label): 300 widgets with a graphic, 30 layout groups.
struct Screen {
    // Must be declared before ui, which is initialised from it.
    World world;
    CanvasSystem& ui = world.Get<CanvasSystem>();
    std::vector<Text*> labels;

    // Dereferences Fonts(), so callers must check it for null first, as both layout benchmarks do.
    Screen() {
        ui.SetScreenSize({1080, 1920});
        ui.UseFonts(*Fonts());
        Canvas& canvas = CreateCanvas(world, "Screen");
        RectTransform& root = *canvas.GetComponent<RectTransform>();
        RectTransform& list = CreateUiObject(root, "List");
        list.StretchToParent(Vec4(24.f));
        auto& column = list.object().AddComponent<VerticalLayoutGroup>();
        column.spacing = 8.f;
        for (int r = 0; r < 30; ++r) {
            UiImage& row = CreateImage(list, "Row" + std::to_string(r), "panel-small", Color::Hex(0xEEF3FF));
            auto& h = row.object().AddComponent<HorizontalLayoutGroup>();
            h.padding = {8.f, 8.f, 4.f, 4.f};
            h.spacing = 8.f;
            CreateImage(row.rectTransform(), "Icon", "icon-star", Color::Hex(0xFFD23F)).preserveAspect = true;
            UiImage& bar = CreateImage(row.rectTransform(), "Bar", "white", Color::Hex(0x34C759));
            bar.type = ImageType::Filled;
            // The fill repeats every ten rows, from 0 to 0.9: row 7 is at 0.7 and row 10 is empty
            // again.
            bar.SetFillAmount(0.1f * static_cast<float>(r % 10));
            Text& label = CreateText(row.rectTransform(), "Label", "Item " + std::to_string(r), 30.f,
                                     Color::Hex(0x232946));
            labels.push_back(&label);
            CreateButton(row.rectTransform(), "Buy", ButtonKind::Primary, std::to_string(100 * r), "dollar");
        }
        // One frame runs before the timed loops, so work done only in the first frame is not
        // counted in them.
        world.RunFrame(1.f / 60.f);
    }
};

// The screen is built outside the timed loop and nothing changes between iterations, so this times
// the pass over an unchanged layout.
void BM_CanvasLayout300(benchmark::State& state) {
    if (Fonts() == nullptr) {
        state.SkipWithError("fonts not found: run from the build folder");
        return;
    }
    Screen screen;
    for (auto _ : state) {
        screen.ui.UpdateLayout();
    }
}
BENCHMARK(BM_CanvasLayout300)->Unit(benchmark::kMicrosecond);

void BM_CanvasLayoutAndDrawList300(benchmark::State& state) {
    if (Fonts() == nullptr) {
        state.SkipWithError("fonts not found: run from the build folder");
        return;
    }
    Screen screen;
    const bool changing = state.range(0) != 0;
    std::int64_t frame = 0;
    std::size_t quads = 0;
    for (auto _ : state) {
        if (changing) {
            ++frame;
            for (Text* t : screen.labels) {
                // The number wraps at 1000, so it stays within three digits however many
                // iterations run. All labels share one text in a frame, and setting it is part of
                // the measured time.
                t->SetText("Item " + std::to_string(frame % 1000));
            }
        }
        quads = screen.ui.BuildDrawList().quads.size();
    }
    // The count from the last iteration, not a sum over them.
    state.counters["quads"] = static_cast<double>(quads);
    state.SetLabel(changing ? "30 labels change every frame" : "static");
}
BENCHMARK(BM_CanvasLayoutAndDrawList300)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GenerateSpriteAtlas(benchmark::State& state) {
    // Unlike the layout benchmarks, this one still runs without fonts and then passes a null icon
    // font to the builder.
    const Font* icons = Fonts() ? Fonts()->find(FontLibrary::kIcons) : nullptr;
    for (auto _ : state) {
        SpriteAtlas atlas = BuildUiSpriteAtlas(UiStyle::Default(), icons);
        // Keeps the compiler from dropping the atlas as unused.
        benchmark::DoNotOptimize(atlas.pixels().data());
    }
}
BENCHMARK(BM_GenerateSpriteAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
