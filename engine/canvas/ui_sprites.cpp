/*
 * Paints the UI's shapes, buttons and icons into bitmaps and packs them into a sprite atlas. Most
 * shapes are white so that an image's colour can tint them, while buttons, badge and coin have
 * palette colours painted in. GenerateUiSprites first collects every bitmap with its nine-slice
 * border in a list, then sorts the list by height, and only then adds to the atlas, because the
 * shelves pack best in that order. Icons are rasterised from the icon font when one is given.
 */
#include "engine/canvas/ui_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/sprite_painter.h"
#include "engine/math/mathf.h"
#include "engine/text/font.h"

namespace engine {

namespace {

// The array takes its length from the entries, so adding an icon is one more line. Names must be
// unique, since each becomes the atlas name "icon-" plus the name and the atlas refuses a taken
// one. Every entry also takes up atlas room.
constexpr std::array kIcons{
    UiIcon{"star", U'\uF005'},
    UiIcon{"star-o", U'\uF006'},
    UiIcon{"star-half", U'\uF089'},
    UiIcon{"heart", U'\uF004'},
    UiIcon{"cog", U'\uF013'},
    UiIcon{"home", U'\uF015'},
    UiIcon{"lock", U'\uF023'},
    UiIcon{"unlock", U'\uF09C'},
    UiIcon{"gift", U'\uF06B'},
    UiIcon{"play", U'\uF04B'},
    UiIcon{"pause", U'\uF04C'},
    UiIcon{"trophy", U'\uF091'},
    UiIcon{"cart", U'\uF07A'},
    UiIcon{"close", U'\uF00D'},
    UiIcon{"check", U'\uF00C'},
    UiIcon{"volume-up", U'\uF028'},
    UiIcon{"volume-off", U'\uF026'},
    UiIcon{"music", U'\uF001'},
    UiIcon{"key", U'\uF084'},
    UiIcon{"diamond", U'\uF219'},
    UiIcon{"car", U'\uF1B9'},
    UiIcon{"film", U'\uF008'},
    UiIcon{"video", U'\uF03D'},
    UiIcon{"refresh", U'\uF021'},
    UiIcon{"chevron-left", U'\uF053'},
    UiIcon{"chevron-right", U'\uF054'},
    UiIcon{"chevron-up", U'\uF077'},
    UiIcon{"chevron-down", U'\uF078'},
    UiIcon{"arrow-left", U'\uF060'},
    UiIcon{"arrow-right", U'\uF061'},
    UiIcon{"info", U'\uF129'},
    UiIcon{"question", U'\uF128'},
    UiIcon{"bell", U'\uF0F3'},
    UiIcon{"user", U'\uF007'},
    UiIcon{"money", U'\uF0D6'},
    UiIcon{"bolt", U'\uF0E7'},
    UiIcon{"shield", U'\uF132'},
    UiIcon{"flag", U'\uF024'},
    UiIcon{"flag-checkered", U'\uF11E'},
    UiIcon{"ban", U'\uF05E'},
    UiIcon{"thumbs-up", U'\uF164'},
    UiIcon{"mobile", U'\uF10B'},
    UiIcon{"bag", U'\uF290'},
    UiIcon{"paint-brush", U'\uF1FC'},
    UiIcon{"magic", U'\uF0D0'},
    UiIcon{"certificate", U'\uF0A3'},
    UiIcon{"rocket", U'\uF135'},
    UiIcon{"fire", U'\uF06D'},
    UiIcon{"road", U'\uF018'},
    UiIcon{"tachometer", U'\uF0E4'},
    UiIcon{"hand-pointer", U'\uF25A'},
    UiIcon{"globe", U'\uF0AC'},
    UiIcon{"share", U'\uF1E0'},
    UiIcon{"envelope", U'\uF0E0'},
    UiIcon{"plus", U'\uF067'},
    UiIcon{"minus", U'\uF068'},
    UiIcon{"clock", U'\uF017'},
    UiIcon{"calendar", U'\uF073'},
    UiIcon{"tag", U'\uF02B'},
    UiIcon{"hourglass", U'\uF254'},
    UiIcon{"bullseye", U'\uF140'},
    UiIcon{"smile", U'\uF118'},
    UiIcon{"frown", U'\uF119'},
    UiIcon{"wrench", U'\uF0AD'},
    UiIcon{"bars", U'\uF0C9'},
    UiIcon{"map-marker", U'\uF041'},
    UiIcon{"eye", U'\uF06E'},
    UiIcon{"lightbulb", U'\uF0EB'},
    UiIcon{"ticket", U'\uF145'},
    UiIcon{"cube", U'\uF1B2'},
    UiIcon{"sun", U'\uF185'},
    UiIcon{"moon", U'\uF186'},
    UiIcon{"snowflake", U'\uF2DC'},
    UiIcon{"percent", U'\uF295'},
    UiIcon{"dollar", U'\uF155'},
};

// A painted sprite waiting for the sort. The border runs left, bottom, right, top, as in Sprite.
struct Pending {
    std::string name;
    RgbaBitmap bitmap;
    Vec4 border{0.f};
};

// Moves a colour towards white and then puts its own alpha back, so a translucent colour stays
// translucent. A channel of 0.5 with amount 0.22 becomes 0.61.
Color Lighter(Color c, float amount) {
    return LerpColor(c, Color::White(), amount).WithAlpha(c.a);
}

RgbaBitmap Solid(int w, int h, Color c) {
    SpritePainter p(w, h, c);
    p.Fill([](Vec2) { return 1.f; }, [&](Vec2) { return c; });
    return p.Take();
}

// A casual-game button: a darker lip under a face with a soft top-down gradient and a gloss.
RgbaBitmap ButtonBitmap(Color face, Color lip, float radius) {
    // The size is fixed so that all button kinds can share one nine-slice border; changing it or
    // kLip means revisiting buttonBorder below.
    constexpr int kW = 160;
    constexpr int kH = 128;
    constexpr float kLip = 12.f;
    SpritePainter p(kW, kH, face);
    // The lip covers rows 12 to 128 and the face, painted over it, rows 0 to 116, so the lip shows
    // along the bottom 12 rows and around the face's lower corners. The order matters: painted
    // last, the lip would hide most of the face.
    p.RoundedRect({0.f, kLip, kW, kH - kLip}, radius, lip, lip);
    p.RoundedRect({0.f, 0.f, kW, kH - kLip}, radius, Lighter(face, 0.22f), face);
    // The gloss spans x 10 to 150 and y 6 to 46, fading to nothing at its lower end so that no
    // edge shows across the face.
    p.RoundedRect({10.f, 6.f, kW - 20.f, 40.f}, radius * 0.7f, Color(1.f, 1.f, 1.f, 0.28f),
                  Color(1.f, 1.f, 1.f, 0.f));
    return p.Take();
}

RgbaBitmap IconBitmap(const Font& font, char32_t codepoint) {
    constexpr int kCell = kIconSpriteSize;
    // Leaves at least 6 texels free on each side of the glyph's larger dimension.
    constexpr int kFit = kCell - 12;
    int pixelSize = kFit;
    GlyphBitmap glyph = font.Rasterise(codepoint, pixelSize);
    const int largest = std::max(glyph.width, glyph.height);
    // A glyph can come out larger than the pixel size asked for. It is then rasterised again at a
    // proportionally smaller size rather than resampled, which keeps its edges sharp. If kFit were
    // 84, a glyph 100 texels wide would be redone at 84 * 84 / 100 = 70. The lower limit of 1
    // keeps the size positive.
    if (largest > kFit) {
        pixelSize = std::max(1, pixelSize * kFit / largest);
        glyph = font.Rasterise(codepoint, pixelSize);
    }
    SpritePainter p(kCell, kCell);
    // Centres the glyph's bitmap, not its advance box; an odd leftover texel goes to the right or
    // bottom.
    p.Coverage((kCell - glyph.width) / 2, (kCell - glyph.height) / 2, glyph.width, glyph.height,
               glyph.coverage.data(), Color::White());
    return p.Take();
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const UiIcon> UiIcons() {
    return kIcons;
}

// Fills `atlas` with the complete set; a null `iconFont` just leaves the icons out. Exceptions
// from SpriteAtlas::Add pass through, and sprites added before the throw remain.
void GenerateUiSprites(SpriteAtlas& atlas, const UiStyle& style, const Font* iconFont) {
    const UiPalette& c = style.palette;
    const Color white = Color::White();
    const Color black = Color::Black();
    std::vector<Pending> sprites;
    auto add = [&](std::string name, RgbaBitmap bitmap, Vec4 border = Vec4(0.f)) {
        sprites.push_back(Pending{std::move(name), std::move(bitmap), border});
    };

    add("white", Solid(8, 8, white));
    {
        // The inset of 46 has to cover the style's large radius, so that the curve stays inside
        // the corner slices. It leaves 96 - 2 * 46 = 4 texels in the middle to stretch.
        SpritePainter p(96, 96);
        p.RoundedRect({0, 0, 96, 96}, style.radii.large, white, white);
        add("panel", p.Take(), Vec4(46.f));
    }
    {
        SpritePainter p(48, 48);
        p.RoundedRect({0, 0, 48, 48}, style.radii.small, white, white);
        add("panel-small", p.Take(), Vec4(18.f));
    }
    {
        SpritePainter p(96, 96);
        p.RoundedRectOutline({0, 0, 96, 96}, style.radii.large, 6.f, white);
        add("panel-outline", p.Take(), Vec4(46.f));
    }
    {
        // The bitmap grows by kShadowSpread on each side to hold the blur, which ends 2 texels
        // short of the edge so that it is not cut off. The inset grows by the same amount, again
        // leaving 4 texels to stretch. Transparent texels are black here, since the default white
        // would lighten the fading edge.
        const float s = 96.f + 2.f * kShadowSpread;
        SpritePainter p(static_cast<int>(s), static_cast<int>(s), Color(0.f, 0.f, 0.f, 0.f));
        p.RoundedRectShadow({kShadowSpread, kShadowSpread, 96, 96}, style.radii.large, kShadowSpread - 2.f,
                            black);
        add("panel-shadow", p.Take(), Vec4(46.f + kShadowSpread));
    }
    {
        // A radius of half the height makes the ends semicircles. The side insets of 50 cover the
        // 48-texel curve and leave 28 columns to stretch; 47 above and below leave 2 rows.
        SpritePainter p(128, 96);
        p.RoundedRect({0, 0, 128, 96}, 48.f, white, white);
        add("pill", p.Take(), Vec4(50.f, 47.f, 50.f, 47.f));
    }
    {
        SpritePainter p(128, 96);
        p.RoundedRectOutline({0, 0, 128, 96}, 48.f, 6.f, white);
        add("pill-outline", p.Take(), Vec4(50.f, 47.f, 50.f, 47.f));
    }
    {
        // Radius 63 in a half-width of 64 keeps one texel free for the antialiased edge.
        SpritePainter p(128, 128);
        p.Circle({64.f, 64.f}, 63.f, white);
        add("circle", p.Take());
    }
    {
        SpritePainter p(128, 128);
        p.Ring({64.f, 64.f}, 63.f, 10.f, white);
        add("ring", p.Take());
    }
    {
        const int s = 128 + 2 * static_cast<int>(kShadowSpread);
        // A 128 box with radius 64 is a circle, so the rounded-rectangle shadow serves here too.
        // It has no border and scales as a whole.
        SpritePainter p(s, s, Color(0.f, 0.f, 0.f, 0.f));
        p.RoundedRectShadow({kShadowSpread, kShadowSpread, 128, 128}, 64.f, kShadowSpread - 2.f, black);
        add("circle-shadow", p.Take());
    }
    {
        SpritePainter p(128, 128);
        p.Glow({64.f, 64.f}, 64.f, white);
        add("glow", p.Take());
    }
    {
        SpritePainter p(64, 128);
        p.Fill(
            [](Vec2 q) {
                // Horizontal distance from a slanted line that runs from x = 54.4 at the top
                // through 32 at mid-height to 9.6 at the bottom. Up to 8 texels away the opacity
                // is 0.85, at 12 it is 0.425, and from 16 on it is zero.
                const float offset = std::abs(q.x - 32.f + (q.y - 64.f) * 0.35f);
                return 0.85f * Clamp01((16.f - offset) / 8.f);
            },
            [&](Vec2) { return white; });
        add("shine", p.Take());
    }
    {
        SpritePainter p(8, 128);
        p.Fill([](Vec2) { return 1.f; },
               [&](Vec2 q) { return LerpColor(white, Color::Hex(0x9E9E9E), q.y / 128.f); });
        add("gradient", p.Take());
    }
    {
        SpritePainter p(8, 128);
        // Fades the opacity from the top down, half gone at y = 64, where "gradient" above stays
        // opaque and changes colour instead.
        p.Fill([](Vec2 q) { return 1.f - q.y / 128.f; }, [&](Vec2) { return white; });
        add("gradient-fade", p.Take());
    }
    {
        SpritePainter p(64, 64, c.danger);
        // The smaller disc covers all but a white rim 31 - 27 = 4 texels wide.
        p.Circle({32.f, 32.f}, 31.f, white);
        p.Circle({32.f, 32.f}, 27.f, c.danger);
        add("badge", p.Take());
    }
    {
        SpritePainter p(96, 96, c.coin);
        // The face sits 2 texels higher than the dark disc: the rim is 4 texels at the top (y 1 to
        // 5) and 8 at the bottom (y 87 to 95), which gives the coin thickness.
        p.Circle({48.f, 48.f}, 47.f, c.coinDark);
        p.Circle({48.f, 46.f}, 41.f, c.coin);
        p.Ring({48.f, 46.f}, 32.f, 3.f, c.coinDark);
        p.Glow({38.f, 34.f}, 22.f, Color(1.f, 1.f, 1.f, 0.45f));
        add("coin", p.Take());
    }
    {
        SpritePainter p(64, 64);
        p.Fill([](Vec2) { return 1.f; },
               [](Vec2 q) {
                   // Squares are 8 texels wide: the texel at (9.5, 3.5) gives 1 + 0, which is odd
                   // and so grey. Eight squares a side, an even number, let copies laid side by
                   // side continue the pattern.
                   const bool odd = (static_cast<int>(q.x) / 8 + static_cast<int>(q.y) / 8) % 2 != 0;
                   return odd ? Color(0.8f, 0.8f, 0.84f, 1.f) : Color::White();
               });
        add("checker", p.Take());
    }

    const float r = style.radii.medium;
    const Vec4 buttonBorder(40.f, 44.f, 40.f, 40.f);  // left, bottom (lip included), right, top
    add("button-primary", ButtonBitmap(c.primary, c.primaryDark, r), buttonBorder);
    add("button-secondary", ButtonBitmap(c.secondary, c.secondaryDark, r), buttonBorder);
    add("button-rewarded", ButtonBitmap(c.rewarded, c.rewardedDark, r), buttonBorder);
    add("button-vip", ButtonBitmap(c.vip, c.vipDark, r), buttonBorder);
    add("button-neutral", ButtonBitmap(c.panel, c.disabled, r), buttonBorder);

    if (iconFont != nullptr) {
        for (const UiIcon& icon : kIcons) {
            add("icon-" + std::string(icon.name), IconBitmap(*iconFont, icon.codepoint));
        }
    }

    // Tallest first, so the shelves waste little.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const Pending& a, const Pending& b) { return a.bitmap.height > b.bitmap.height; });
    // Sprites of equal height keep the order they were collected in, as the sort is stable. The
    // name is moved out, while the atlas copies the bitmap's pixels.
    for (Pending& s : sprites) {
        atlas.Add(std::move(s.name), s.bitmap, s.border);
    }
}

// Everything has to fit in 1024 by 1024 texels, padding included; otherwise Add throws
// std::length_error and no atlas is returned.
SpriteAtlas BuildUiSpriteAtlas(const UiStyle& style, const Font* iconFont) {
    SpriteAtlas atlas(1024, 1024);
    GenerateUiSprites(atlas, style, iconFont);
    return atlas;
}

}  // namespace engine
