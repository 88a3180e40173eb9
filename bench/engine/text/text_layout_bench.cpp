// Text layout of 1,000 glyphs, with an empty atlas (every glyph rasterised and packed)
// and with a warm one (the steady state of a UI frame), plus a best-fit label.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace {

// Times text layout with Google Benchmark. The fonts are loaded once and shared, and a benchmark
// that finds none reports an error and returns before it builds a style, since the style builder
// dereferences the font pointer. Two benchmarks lay out the same generated paragraph and differ
// only in whether the atlas outlives an iteration; the third fits a short label into a small box.
constexpr int kGlyphs = 1000;

const engine::FontLibrary* fonts() {
    // The static initialiser runs once, so a failed load is remembered as null and later calls do
    // not try again.
    static std::unique_ptr<engine::FontLibrary> library = [] {
        try {
            return std::make_unique<engine::FontLibrary>(engine::FontLibrary::LoadGameFonts("assets/fonts"));
        } catch (const engine::FontError&) {
            return std::unique_ptr<engine::FontLibrary>();
        }
    }();
    return library.get();
}

// Words, digits, punctuation, a colour tag and icons, with exactly kGlyphs visible characters.
std::string thousandGlyphText() {
    const std::string words[] = {
        "Drive", "fast,", "collect", "<color=#FFD700>coins</color>", "and",       "\uF084",
        "keys!", "Level", "12",      "\uF005\uF005\uF005",           "unlocked.", "Bridge",
        "ahead?"};
    std::string text;
    int visible = 0;
    for (int i = 0; visible < kGlyphs; ++i) {
        // One pass over the list yields 62 visible characters, so 16 passes give 992 and the last
        // 8 come from "Drive" and the first three letters of "fast,".
        const std::string& word = words[i % std::size(words)];
        std::size_t pos = 0;
        while (pos < word.size() && visible < kGlyphs) {
            // Tags are copied whole and left out of the count, which holds only while the style
            // has rich text on.
            if (word.compare(pos, 7, "<color=") == 0) {
                const std::size_t end = word.find('>', pos);
                text.append(word, pos, end + 1 - pos);
                pos = end + 1;
            } else if (word.compare(pos, 8, "</color>") == 0) {
                text += "</color>";
                pos += 8;
            } else {
                const auto lead = static_cast<unsigned char>(word[pos]);
                const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                text.append(word, pos, length);
                pos += length;
                ++visible;
            }
        }
        // Separators are not counted either, so the string holds more than kGlyphs characters.
        text += (i % 9 == 8) ? '\n' : ' ';
    }
    return text;
}

engine::TextStyle paragraphStyle() {
    engine::TextStyle style;
    style.fonts = fonts()->withIcons(engine::FontLibrary::kRegular);
    style.fontSize = 36.f;
    style.richText = true;
    return style;
}

void BM_LayoutColdAtlas(benchmark::State& state) {
    if (fonts() == nullptr) {
        state.SkipWithError("fonts not found under assets/fonts (run from the build folder)");
        return;
    }
    const std::string text = thousandGlyphText();
    const engine::TextStyle style = paragraphStyle();
    engine::TextLayout layout;
    for (auto _ : state) {
        // Built inside the loop so that no glyph survives from the previous iteration; its
        // construction and destruction are therefore timed too.
        engine::GlyphAtlas atlas;
        engine::TextLayoutResult result = layout.layout(atlas, text, {1000.f, 1900.f}, style);
        benchmark::DoNotOptimize(result.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_LayoutColdAtlas)->Unit(benchmark::kMicrosecond);

void BM_LayoutWarmAtlas(benchmark::State& state) {
    if (fonts() == nullptr) {
        state.SkipWithError("fonts not found under assets/fonts (run from the build folder)");
        return;
    }
    const std::string text = thousandGlyphText();
    const engine::TextStyle style = paragraphStyle();
    engine::TextLayout layout;
    engine::GlyphAtlas atlas;
    // This untimed pass uses the same text, box and style as the loop, so the glyphs it needs are
    // already in the atlas.
    layout.layout(atlas, text, {1000.f, 1900.f}, style);
    for (auto _ : state) {
        engine::TextLayoutResult result = layout.layout(atlas, text, {1000.f, 1900.f}, style);
        benchmark::DoNotOptimize(result.quads.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
BENCHMARK(BM_LayoutWarmAtlas)->Unit(benchmark::kMicrosecond);

void BM_BestFitLabelWarmAtlas(benchmark::State& state) {
    if (fonts() == nullptr) {
        state.SkipWithError("fonts not found under assets/fonts (run from the build folder)");
        return;
    }
    engine::TextStyle style = paragraphStyle();
    style.bestFit = true;
    style.bestFitMinSize = 20.f;
    style.bestFitMaxSize = 120.f;
    style.horizontalAlign = engine::HorizontalAlign::Center;
    style.verticalAlign = engine::VerticalAlign::Middle;
    engine::TextLayout layout;
    engine::GlyphAtlas atlas;
    const std::string label = "CONGRATULATIONS! \uF005";
    // Fills the atlas before timing, as the size search would otherwise meet it empty in the first
    // iteration.
    layout.layout(atlas, label, {600.f, 140.f}, style);
    for (auto _ : state) {
        engine::TextLayoutResult result = layout.layout(atlas, label, {600.f, 140.f}, style);
        benchmark::DoNotOptimize(result.quads.data());
    }
}
BENCHMARK(BM_BestFitLabelWarmAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
