/*
 * Holds the table of unlockable looks and builds their geometry and particle effects. Car bodies
 * are read through their vertex colours: vertices in the stock paint tell MeasureCar where the
 * panels are, and RepaintMesh swaps those same colours, so measuring has to use the body before it
 * is repainted. The measurements then place decals and accessories in car space. ItemPictureMesh
 * combines these steps on a simple showroom car for previews and icons. Effects are built as child
 * emitters or trails first, and a driver added last collects them and steers them frame by frame.
 */
#include "content/art/item_looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "content/art/art_materials.h"
#include "content/art/effects_look.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/trail_renderer.h"

namespace Zorvan::Content::Art {

namespace {

using engine::Color;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using kit::C;
using K = ItemLookKind;

constexpr Color kInk = Color::Hex(0x1E1E24);

// Fills the fields that every kind of look has. The helpers below add the one field of their kind
// and leave the others at the defaults of ItemLook. All are constexpr, so the table needs no
// set-up at start and can be used by other static code.
constexpr ItemLook Base(std::string_view name, ItemLookKind kind, unsigned primary, unsigned secondary,
                        bool stock) {
    ItemLook l;
    l.name = name;
    l.kind = kind;
    l.primary = Color::Hex(primary);
    l.secondary = Color::Hex(secondary);
    l.stock = stock;
    return l;
}

constexpr ItemLook Paint(std::string_view name, unsigned paint, unsigned trim, Decal decal,
                         bool stock = false) {
    ItemLook l = Base(name, K::Paint, paint, trim, stock);
    l.decal = decal;
    return l;
}

// Only the rim colour varies between wheel sets. The fixed secondary colour just fills the field:
// WheelMesh reads the primary one alone.
constexpr ItemLook Wheels(std::string_view name, WheelStyle style, unsigned rim, bool stock = false) {
    ItemLook l = Base(name, K::Wheels, rim, 0x25252C, stock);
    l.wheels = style;
    return l;
}

constexpr ItemLook Extra(std::string_view name, Accessory accessory, unsigned main, unsigned detail) {
    ItemLook l = Base(name, K::Accessory, main, detail, false);
    l.accessory = accessory;
    return l;
}

constexpr ItemLook Fx(std::string_view name, Effect effect, unsigned main, unsigned detail,
                      bool stock = false) {
    ItemLook l = Base(name, K::Effect, main, detail, stock);
    l.effect = effect;
    return l;
}

// The name is the key FindItemLook compares, and the first match wins, so a repeated name would
// hide the later row. The rainbow draws its own five bands and takes no colour from its row.
constexpr std::array kLooks = {
    // Paint jobs
    Paint("SkinClassic", 0xE8453C, 0xF4F6FA, Decal::None, true),
    Paint("SkinLime", 0x8BD346, 0x2B2D38, Decal::Stripes),
    Paint("SkinStripes", 0xFFD23F, 0x1E1E24, Decal::Stripes),
    Paint("SkinGold", 0xFFC928, 0xFFF4C9, Decal::Stars),
    Paint("SkinOcean", 0x2E7FE8, 0xF4F6FA, Decal::Lightning),
    Paint("SkinSunset", 0xFF8C2E, 0xFFE14D, Decal::Flames),
    Paint("SkinMidnight", 0x2A2C3A, 0x48D1FF, Decal::Stripes),
    Paint("SkinCandy", 0xFF7EB6, 0xFFFFFF, Decal::Hearts),
    Paint("SkinRacer", 0xF4F6FA, 0xE8453C, Decal::Roundel),
    Paint("SkinTiger", 0xFF9A1F, 0x1E1E24, Decal::Tiger),
    Paint("SkinArctic", 0xCFEFFF, 0x1F4FD1, Decal::Lightning),
    Paint("SkinLava", 0x3A1F2A, 0xFF5A1F, Decal::Flames),
    Paint("SkinChecker", 0x7A3CF0, 0xFAFAFA, Decal::Checker),
    // Wheels and accessories
    Wheels("WheelBasic", WheelStyle::Stock, 0xDADDE4, true),
    Wheels("WheelSport", WheelStyle::Sport, 0xE8453C),
    Wheels("WheelStar", WheelStyle::Star, 0xFFC928),
    Wheels("WheelOffroad", WheelStyle::Offroad, 0x8C8C94),
    Wheels("WheelNeon", WheelStyle::Neon, 0x48D1FF),
    Wheels("WheelGold", WheelStyle::Gold, 0xFFC928),
    Extra("AccSpoiler", Accessory::Spoiler, 0x2B2D38, 0xE8453C),
    Extra("AccRoofLights", Accessory::RoofLights, 0x2B2D38, 0xFFF4C9),
    Extra("AccRoofBox", Accessory::RoofBox, 0x3B4A66, 0x8FA3C7),
    Extra("AccBullBar", Accessory::BullBar, 0x9A9AA6, 0x2B2D38),
    Extra("AccAntenna", Accessory::Antenna, 0x8C8C94, 0xFFD23F),
    Extra("AccDuck", Accessory::Duck, 0xFFD23F, 0xFF8C2E),
    // Effects
    Fx("FxNone", Effect::None, 0x8C8C94, 0x8C8C94, true),
    Fx("FxSparks", Effect::Sparks, 0xFFD23F, 0xFF7A1A),
    Fx("FxRainbow", Effect::Rainbow, 0xFF4D4D, 0x4DA6FF),
    Fx("FxSmoke", Effect::Smoke, 0x9A9AA6, 0x6E6E7A),
    Fx("FxConfetti", Effect::Confetti, 0xFF4D6D, 0x4DD2FF),
    Fx("FxHearts", Effect::Hearts, 0xFF6FAE, 0xFFC2DC),
    Fx("FxFire", Effect::Fire, 0xFFB020, 0xFF3B1A),
    Fx("FxBubbles", Effect::Bubbles, 0x9FE3FF, 0xFFFFFF),
    Fx("FxLightning", Effect::Lightning, 0x9FE8FF, 0x3D6BFF),
    Fx("FxStars", Effect::Stars, 0xFFD84A, 0xFFF4C9),
};

Vec4 Shade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Vec4 Mix(const Color& a, const Color& b, float t) {
    return glm::mix(a.vec(), b.vec(), t);
}

// Compares each channel with a tolerance of 0.03, about 7 steps out of 255, and ignores alpha.
bool Near(const Vec4& a, const Vec4& b) {
    return std::abs(a.x - b.x) < 0.03f && std::abs(a.y - b.y) < 0.03f && std::abs(a.z - b.z) < 0.03f;
}

// The paint, the car looks' darker body shades of it, and the hand-picked shade.
bool IsStockPaint(const Vec4& c) {
    // A vertex colour close to one of these three counts as bodywork: it widens the box MeasureCar
    // finds and is recoloured by RepaintMesh. Trim on a new car body must therefore keep clear of
    // them.
    static const std::array<Vec4, 3> paints = {kStockPaint.vec(), Shade(kStockPaint, 0.78f),
                                               Colors::kPaintShade.vec()};
    return std::any_of(paints.begin(), paints.end(), [&](const Vec4& p) { return Near(c, p); });
}

// A triangle seen from both sides.
void Tri(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec4 color) {
    // The cross product is zero when the corners lie on a line, and normalising it would give NaN
    // normals, so such a triangle gets an upward normal instead.
    Vec3 n = glm::cross(b - a, c - a);
    n = glm::length(n) > 0.f ? glm::normalize(n) : Vec3(0.f, 1.f, 0.f);
    const std::uint32_t i = m.AddVertex(a, n, color, {0, 0});
    m.AddVertex(b, n, color, {0, 0});
    m.AddVertex(c, n, color, {0, 0});
    m.AddTriangle(i, i + 1, i + 2);
    // The back needs vertices of its own because its normal is opposite, and b and c are swapped
    // to reverse the winding. Callers can therefore pass corners in either direction, which the
    // mirrored flank drawings rely on.
    const std::uint32_t k = m.AddVertex(a, -n, color, {0, 0});
    m.AddVertex(c, -n, color, {0, 0});
    m.AddVertex(b, -n, color, {0, 0});
    m.AddTriangle(k, k + 1, k + 2);
}

// The corners must follow the outline in order, since the quad is split along a to c.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 color) {
    Tri(m, a, b, c, color);
    Tri(m, a, c, d, color);
}

// Shapes drawn on a plane: `at(u, v)` maps plane coordinates to car space.
template <class At>
void Disc(MeshData& m, At at, Vec2 centre, float radius, Vec4 color, int sides = 14) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.f * std::numbers::pi_v<float> * i / sides;
        const float a1 = 2.f * std::numbers::pi_v<float> * (i + 1) / sides;
        Tri(m, at(centre), at(centre + radius * Vec2(std::cos(a0), std::sin(a0))),
            at(centre + radius * Vec2(std::cos(a1), std::sin(a1))), color);
    }
}

template <class At>
void Star(MeshData& m, At at, Vec2 centre, float radius, Vec4 color) {
    const float inner = radius * 0.45f;
    for (int i = 0; i < 5; ++i) {
        // The tips stand at 90 degrees and every 72 from there, the inner corners 36 degrees to
        // either side. The right corner of the first tip (126) is the left corner of the next (162
        // - 36), so the five parts close without gaps.
        const float a = std::numbers::pi_v<float> * (0.5f + 0.4f * i);
        const float l = a - std::numbers::pi_v<float> * 0.2f;
        const float r = a + std::numbers::pi_v<float> * 0.2f;
        const Vec2 tip = centre + radius * Vec2(std::cos(a), std::sin(a));
        const Vec2 left = centre + inner * Vec2(std::cos(l), std::sin(l));
        const Vec2 right = centre + inner * Vec2(std::cos(r), std::sin(r));
        Tri(m, at(tip), at(left), at(right), color);
        Tri(m, at(centre), at(left), at(right), color);
    }
}

template <class At>
void Heart(MeshData& m, At at, Vec2 centre, float size, Vec4 color) {
    // `size` is about half the heart's width: the lobes reach 1.02 size to either side. They
    // overlap in the middle and with the triangle below, which does not show because all parts
    // have one colour and one plane.
    Disc(m, at, centre + Vec2(-0.5f, 0.25f) * size, 0.52f * size, color, 10);
    Disc(m, at, centre + Vec2(0.5f, 0.25f) * size, 0.52f * size, color, 10);
    Tri(m, at(centre + Vec2(-1.f, 0.1f) * size), at(centre + Vec2(1.f, 0.1f) * size),
        at(centre + Vec2(0.f, -1.f) * size), color);
}

template <class At>
void Bolt(MeshData& m, At at, Vec2 from, float length, float height, Vec4 color) {
    // A zigzag of three slanted bars from front to back.
    const float step = length / 3.f;
    const float t = height * 0.18f;
    for (int i = 0; i < 3; ++i) {
        // A bar starts one step behind the last but runs for 1.15 steps, so the joints overlap.
        // With length 3 the bars cover 0 to 1.15, 1 to 2.15 and 2 to 3.15, 5% more than `length`.
        // The direction alternates, so each bar starts at the height where the previous one ended.
        const float z0 = from.x - step * i;
        const float y0 = from.y + (i % 2 == 0 ? height * 0.5f : -height * 0.5f);
        const float y1 = from.y + (i % 2 == 0 ? -height * 0.5f : height * 0.5f);
        const Vec2 a(z0, y0), b(z0 - step * 1.15f, y1);
        Quad(m, at(a + Vec2(0.f, t)), at(b + Vec2(0.f, t)), at(b - Vec2(0.f, t)), at(a - Vec2(0.f, t)),
             color);
    }
}

// Both flanks as planes: u runs along the car (z), v up (y).
template <class Draw>
void OnFlanks(const CarSurfaces& car, Draw draw) {
    for (float s : {-1.f, 1.f}) {
        // The 12 mm keep the drawing off the paint, where surfaces in the same plane would
        // flicker. `draw` runs once per side with the same coordinates, so the two flanks mirror
        // each other.
        const float x = s * (car.sideX + 0.012f);
        draw([x](Vec2 p) { return Vec3(x, p.y, p.x); });
    }
}

// The bonnet and the roof as planes: u across (x), v along (z).
auto OnHood(const CarSurfaces& car) {
    // The height is copied into the mapping, so it stays usable after `car` is gone.
    return [y = car.hoodY + 0.012f](Vec2 p) { return Vec3(p.x, y, p.y); };
}
auto OnRoof(const CarSurfaces& car) {
    return [y = car.roofY + 0.012f](Vec2 p) { return Vec3(p.x, y, p.y); };
}

void Bar(MeshData& m, auto at, Vec2 a, Vec2 b, float halfWidth, Vec4 color) {
    const Vec2 d = b - a;
    // The sideways vector has the length halfWidth. Equal end points give a zero vector and a bar
    // without area instead of a division by zero.
    const Vec2 n = glm::length(d) > 0.f ? Vec2(-d.y, d.x) / glm::length(d) * halfWidth : Vec2(0.f);
    Quad(m, at(a + n), at(b + n), at(b - n), at(a - n), color);
}

// The wheel's axle runs along X, with rim and hub in fixed proportion to the tyre's radius, so one
// radius scales the whole wheel.
MeshData StockWheel(float radius, Vec4 rim, Vec4 hub, float width = 0.3f) {
    engine::meshes::WheelDesc d;
    d.radius = radius;
    d.width = width;
    d.rimRadius = radius * 0.6f;
    d.hubRadius = radius * 0.2f;
    d.rimInset = 0.05f;
    d.sides = 12;
    d.tyreColor = C(Colors::kTyre);
    d.rimColor = rim;
    d.hubColor = hub;
    return engine::meshes::wheel(d);
}

void Spokes(MeshData& m, float radius, float width, Vec4 color, int count) {
    using engine::meshes::box;
    for (float s : {-1.f, 1.f}) {
        for (int i = 0; i < count; ++i) {
            // Each box crosses the axle and makes two arms: a count of 5 puts boxes at 0, 72, 144,
            // 216 and 288 degrees, which gives ten arms 36 degrees apart. The rotation is about X,
            // the axle.
            const float angle = 360.f * i / count;
            // `width` has to be the tyre width given to StockWheel, since the bars are placed from
            // half of it. Their outer faces end 15 mm inside the tyre's side.
            kit::Add(m, box({0.03f, radius * 1.1f, radius * 0.16f}, color),
                     {s * (width * 0.5f - 0.03f), 0.f, 0.f}, {angle, 0.f, 0.f});
        }
    }
}

// Places the pieces in a cube reaching `radius` from the origin along each axis. Three consecutive
// hash inputs per piece keep x, y and z independent, and the same seed repeats the same picture.
// `colors` must not be empty, because the index is taken modulo its size.
MeshData Scatter(std::span<const Vec4> colors, int count, float radius, std::uint32_t seed) {
    MeshData m;
    for (int i = 0; i < count; ++i) {
        const Vec3 at(kit::Hash01(seed, i * 3) * 2.f - 1.f, kit::Hash01(seed, i * 3 + 1) * 2.f - 1.f,
                      kit::Hash01(seed, i * 3 + 2) * 2.f - 1.f);
        const Vec3 rot(kit::Hash01(seed + 7, i) * 360.f, kit::Hash01(seed + 8, i) * 360.f, 0.f);
        kit::Add(m, engine::meshes::box({0.22f, 0.12f, 0.02f}, colors[i % colors.size()]), at * radius, rot);
    }
    return m;
}

}  // namespace

std::span<const ItemLook> ItemLooks() {
    return kLooks;
}

// The pointer leads into the static table and may be kept. An unknown name gives null, which
// callers have to check.
const ItemLook* FindItemLook(std::string_view name) {
    for (const ItemLook& look : kLooks) {
        if (look.name == name) {
            return &look;
        }
    }
    return nullptr;
}

bool HasStockPaint(const MeshData& mesh) {
    return std::any_of(mesh.colors.begin(), mesh.colors.end(), IsStockPaint);
}

// Finds the panels of a car from its vertices in stock paint, in two passes, since the bonnet and
// roof are picked out relative to the front and top found in the first. A body without such paint
// gets the default CarSurfaces. Loops stop at the shorter of positions and colours, so a mesh
// lacking colours counts as unpainted.
CarSurfaces MeasureCar(const MeshData& body) {
    CarSurfaces car;
    Vec3 lo(1e9f), hi(-1e9f);
    bool any = false;
    for (std::size_t i = 0; i < body.positions.size() && i < body.colors.size(); ++i) {
        if (IsStockPaint(body.colors[i])) {
            lo = glm::min(lo, body.positions[i]);
            hi = glm::max(hi, body.positions[i]);
            any = true;
        }
    }
    if (!any) {
        return car;
    }
    // Decals are mirrored about x = 0, so the wider side decides and neither flank's drawing ends
    // up inside the body.
    car.sideX = std::max(std::abs(lo.x), std::abs(hi.x));
    car.sillY = lo.y;
    car.roofY = hi.y;
    car.frontZ = hi.z;
    car.rearZ = lo.z;
    float hood = lo.y;
    float roofFront = -1e9f, roofRear = 1e9f;
    for (std::size_t i = 0; i < body.positions.size() && i < body.colors.size(); ++i) {
        if (!IsStockPaint(body.colors[i])) {
            continue;
        }
        const Vec3& p = body.positions[i];
        // The bonnet's height is the highest painted vertex in the front 0.9 m. The foremost
        // vertex itself passes this test, as the topmost one passes the roof test below, so the
        // starting values of 1e9 do not survive into the result.
        if (p.z > car.frontZ - 0.9f) {
            hood = std::max(hood, p.y);
        }
        if (p.y > car.roofY - 0.05f) {
            roofFront = std::max(roofFront, p.z);
            roofRear = std::min(roofRear, p.z);
        }
    }
    car.hoodY = hood;
    car.roofFrontZ = roofFront;
    car.roofRearZ = roofRear;
    return car;
}

MeshData RepaintMesh(const MeshData& body, const ItemLook& paint) {
    MeshData out = body;
    const Vec4 shade = Shade(paint.primary, 0.78f);
    for (Vec4& c : out.colors) {
        // The exact paint has to be tested first, because IsStockPaint accepts it as well and
        // would turn the whole body into the darker shade. Both stock shades end up as the same
        // 0.78 shade of the new paint, and colours that match nothing stay.
        if (Near(c, kStockPaint.vec())) {
            c = C(paint.primary);
        } else if (IsStockPaint(c)) {
            c = shade;
        } else if (Near(c, kStockStripe.vec())) {
            c = C(paint.secondary);
        }
    }
    return out;
}

// Draws the decal as loose geometry just off the panels, to be appended to the repainted body. On
// the showroom car low is 0.55, high 0.91, midY 0.73 and length 3.9.
MeshData DecalMesh(const ItemLook& paint, const CarSurfaces& car) {
    MeshData m;
    const Vec4 ink = C(paint.secondary);
    const Vec4 soft = Mix(paint.secondary, paint.primary, 0.45f);
    const float low = car.sillY + 0.08f;
    const float high = car.hoodY - 0.06f;
    const float midY = (low + high) * 0.5f;
    const float length = car.frontZ - car.rearZ;
    // The drawable bonnet starts 0.55 ahead of the roof, leaving room for the windscreen: 0.33 +
    // 0.55 = 0.88 on the showroom car. The second term keeps at least 0.3 m of bonnet when the
    // roof reaches far forward.
    const float hoodRear = std::min(car.roofFrontZ + 0.55f, car.frontZ - 0.3f);
    switch (paint.decal) {
        case Decal::None:
            break;
        case Decal::Stripes:
            // Each stripe is 0.16 wide around x = 0.14 or -0.14, so a gap of 0.12 in the body's
            // colour remains between the pair.
            for (float x : {-0.14f, 0.14f}) {
                Bar(m, OnHood(car), {x, hoodRear}, {x, car.frontZ - 0.04f}, 0.08f, ink);
                Bar(m, OnRoof(car), {x, car.roofRearZ + 0.02f}, {x, car.roofFrontZ - 0.02f}, 0.08f, ink);
            }
            break;
        case Decal::Flames:
            OnFlanks(car, [&](auto at) {
                const float base = car.frontZ - 0.35f;
                for (int i = 0; i < 4; ++i) {
                    const float y0 = low + (high - low) * i / 4.f;
                    const float y1 = low + (high - low) * (i + 1) / 4.f;
                    // Tongues alternate between 44% and 32% of the car's length, starting with a
                    // long one at the sill: about 1.72 and 1.25 m on the showroom car.
                    const float reach = length * (0.32f + 0.12f * ((i + 1) % 2));
                    Tri(m, at({base, y0}), at({base, y1}), at({base - reach, (y0 + y1) * 0.5f}), ink);
                    Tri(m, at({base - 0.02f, y0 + 0.03f}), at({base - 0.02f, y1 - 0.03f}),
                        at({base - reach * 0.55f, (y0 + y1) * 0.5f}), soft);
                }
            });
            break;
        case Decal::Stars:
            OnFlanks(car, [&](auto at) {
                for (int i = 0; i < 3; ++i) {
                    Star(m, at, {car.frontZ - 0.7f - i * length * 0.27f, midY + (i % 2) * 0.06f}, 0.17f, ink);
                }
            });
            Star(m, OnHood(car), {0.f, (hoodRear + car.frontZ) * 0.5f}, 0.28f, ink);
            break;
        case Decal::Checker:
            OnFlanks(car, [&](auto at) {
                // Half the height of the flank band makes two rows, and each column fills just one
                // of them, lower and upper in turn. The loop steps by `cell`, so it needs a
                // positive value, which means a bonnet more than 0.14 above the sill.
                const float cell = (high - low) * 0.5f;
                int k = 0;
                for (float z = car.frontZ - 0.25f; z - cell > car.rearZ + 0.2f; z -= cell, ++k) {
                    const float y = low + (k % 2 == 0 ? 0.f : cell);
                    Quad(m, at({z, y}), at({z, y + cell}), at({z - cell, y + cell}), at({z - cell, y}), ink);
                }
            });
            for (int r = 0; r < 2; ++r) {
                for (int c = 0; c < 4; ++c) {
                    // Just the even squares are drawn, and the roof's own paint serves as the
                    // other colour. The pattern has a fixed size of 1 by 0.5 m, starting 0.05
                    // ahead of the roof's rear edge.
                    if ((r + c) % 2 == 0) {
                        const float x = -0.5f + c * 0.25f;
                        const float z = car.roofRearZ + 0.05f + r * 0.25f;
                        Quad(m, OnRoof(car)({x, z}), OnRoof(car)({x, z + 0.25f}),
                             OnRoof(car)({x + 0.25f, z + 0.25f}), OnRoof(car)({x + 0.25f, z}), ink);
                    }
                }
            }
            break;
        case Decal::Lightning:
            OnFlanks(car, [&](auto at) {
                // Bolt adds 5% to the length it is given, so on the showroom car the zigzag runs
                // from z = 1.6 to about -1.27.
                Bolt(m, at, {car.frontZ - 0.4f, midY}, length * 0.7f, high - low, ink);
            });
            break;
        case Decal::Tiger:
            OnFlanks(car, [&](auto at) {
                for (int i = 0; i < 6; ++i) {
                    const float z = car.frontZ - 0.4f - i * length * 0.14f;
                    Tri(m, at({z, high}), at({z - 0.22f, high}), at({z - 0.05f, low + 0.04f}), ink);
                }
            });
            for (int i = 0; i < 3; ++i) {
                const float z = hoodRear + 0.1f + i * 0.25f;
                for (float s : {-1.f, 1.f}) {
                    Tri(m, OnHood(car)({s * 0.8f, z}), OnHood(car)({s * 0.8f, z + 0.14f}),
                        OnHood(car)({s * 0.3f, z + 0.2f}), ink);
                }
            }
            break;
        case Decal::Roundel:
            OnFlanks(car, [&](auto at) {
                // The flank has no measured door, so the middle of the roof stands in for it. A
                // radius of 0.48 times the band's height keeps the disc just inside the band.
                const Vec2 door((car.roofFrontZ + car.roofRearZ) * 0.5f, midY);
                Disc(m, at, door, (high - low) * 0.48f, ink, 18);
            });
            Bar(m, OnHood(car), {0.f, hoodRear}, {0.f, car.frontZ - 0.04f}, 0.2f, ink);
            Bar(m, OnRoof(car), {0.f, car.roofRearZ + 0.02f}, {0.f, car.roofFrontZ - 0.02f}, 0.2f, ink);
            break;
        case Decal::Hearts:
            OnFlanks(car, [&](auto at) {
                for (int i = 0; i < 3; ++i) {
                    Heart(m, at, {car.frontZ - 0.75f - i * length * 0.26f, midY}, 0.12f + 0.02f * (i % 2),
                          ink);
                }
            });
            Heart(m, OnHood(car), {0.f, (hoodRear + car.frontZ) * 0.5f}, 0.22f, ink);
            break;
    }
    return m;
}

MeshData WheelMesh(const ItemLook& look, float radius) {
    using engine::meshes::box;
    const Vec4 rim = C(look.primary);
    const Vec4 hub = Shade(look.primary, 0.6f);
    switch (look.wheels) {
        case WheelStyle::Stock:
            // The stock wheel takes its colours from the palette and not from the look, which
            // makes it the same wheel the showroom car stands on.
            return StockWheel(radius, C(Colors::kRim), C(Colors::kHub));
        case WheelStyle::Sport: {
            MeshData m = StockWheel(radius, rim, C(Colors::kTrim), 0.26f);
            Spokes(m, radius * 0.6f, 0.26f, C(Colors::kTrim), 3);
            return m;
        }
        case WheelStyle::Star:
        case WheelStyle::Gold: {
            MeshData m = StockWheel(radius, C(Colors::kTrim), hub);
            Spokes(m, radius * 0.6f, 0.3f, rim, look.wheels == WheelStyle::Star ? 5 : 6);
            return m;
        }
        case WheelStyle::Offroad: {
            // The tyre is 8% larger, and the lugs are centred on its edge. Turning a lug by -a
            // about X points its local Z outwards, so half of its 0.12 stands clear of the tyre:
            // for a radius of 0.36 the lugs reach about 0.45.
            const float big = radius * 1.08f;
            MeshData m = StockWheel(big, rim, hub, 0.38f);
            for (int i = 0; i < 12; ++i) {
                const float a = 2.f * std::numbers::pi_v<float> * i / 12.f;
                kit::Add(m, box({0.4f, 0.07f, 0.12f}, C(Colors::kTyre)),
                         {0.f, std::sin(a) * big, std::cos(a) * big}, {-glm::degrees(a), 0.f, 0.f});
            }
            return m;
        }
        case WheelStyle::Neon: {
            MeshData m = StockWheel(radius, C(Colors::kTrim), rim);
            for (float s : {-1.f, 1.f}) {
                // The cylinder is turned to lie along the axle. Centred at 0.16 and 0.02 thick, it
                // spans 0.15 to 0.17, just outside the side of the default 0.3 wide tyre.
                kit::Add(m, engine::meshes::cylinder(radius * 0.66f, 0.02f, 16, rim), {s * 0.16f, 0.f, 0.f},
                         {0.f, 0.f, 90.f});
            }
            return m;
        }
    }
    // Reached only for a value outside the enum, since the cases above all return.
    return StockWheel(radius, rim, hub);
}

// Parts are placed from the measured surfaces and stay in the car's own space, so the mesh fits at
// the car's origin without an offset. Accessory::None gives an empty mesh.
MeshData AccessoryMesh(const ItemLook& look, const CarSurfaces& car) {
    using engine::meshes::box;
    using engine::meshes::cylinder;
    using engine::meshes::sphere;
    MeshData m;
    const Vec4 main = C(look.primary);
    const Vec4 detail = C(look.secondary);
    const float roofZ = (car.roofFrontZ + car.roofRearZ) * 0.5f;
    switch (look.accessory) {
        case Accessory::None:
            break;
        case Accessory::Spoiler: {
            // MeasureCar finds no separate boot height, so the bonnet's height is used here too.
            // The legs are 0.36 high and centred 0.18 above it, so they stand on a boot that is
            // level with the bonnet.
            const float z = car.rearZ + 0.2f;
            for (float s : {-1.f, 1.f}) {
                kit::Add(m, box({0.07f, 0.36f, 0.12f}, main), {s * 0.55f, car.hoodY + 0.18f, z});
                kit::Add(m, box({0.05f, 0.22f, 0.42f}, detail), {s * 0.86f, car.hoodY + 0.42f, z - 0.03f});
            }
            kit::Add(m, box({1.76f, 0.06f, 0.42f}, main), {0.f, car.hoodY + 0.38f, z - 0.03f},
                     {-8.f, 0.f, 0.f});
            break;
        }
        case Accessory::RoofLights:
            kit::Add(m, engine::meshes::roundedBox({1.3f, 0.12f, 0.2f}, 0.04f, 1, main),
                     {0.f, car.roofY + 0.07f, car.roofFrontZ - 0.12f});
            for (int i = 0; i < 4; ++i) {
                // The housing's front is 0.02 behind the roof's front edge. A lamp spans from
                // 0.025 behind that edge to 0.005 before it, so it is sunk 5 mm into the housing
                // and shows by 25 mm.
                kit::Add(m, box({0.22f, 0.08f, 0.03f}, detail),
                         {-0.45f + i * 0.3f, car.roofY + 0.07f, car.roofFrontZ - 0.01f});
            }
            break;
        case Accessory::RoofBox:
            for (float s : {-1.f, 1.f}) {
                kit::Add(m, box({0.06f, 0.06f, 0.95f}, C(Colors::kTrim)),
                         {s * 0.5f, car.roofY + 0.03f, roofZ});
            }
            kit::Add(m, engine::meshes::roundedBox({1.1f, 0.3f, 1.05f}, 0.1f, 2, main),
                     {0.f, car.roofY + 0.2f, roofZ});
            // This slab is 1 cm larger than the box on each side, so it shows only as a thin band
            // around the middle.
            kit::Add(m, box({1.12f, 0.04f, 1.07f}, detail), {0.f, car.roofY + 0.2f, roofZ});
            break;
        case Accessory::BullBar: {
            const float z = car.frontZ + 0.14f;
            for (float s : {-1.f, 1.f}) {
                kit::Add(m, cylinder(0.05f, 0.62f, 8, main), {s * 0.55f, car.sillY + 0.3f, z});
            }
            kit::Add(m, box({1.3f, 0.08f, 0.08f}, main), {0.f, car.sillY + 0.58f, z});
            kit::Add(m, box({1.3f, 0.08f, 0.08f}, main), {0.f, car.sillY + 0.2f, z});
            kit::Add(m, box({0.5f, 0.1f, 0.05f}, detail), {0.f, car.sillY + 0.4f, z});
            break;
        }
        case Accessory::Antenna: {
            // Everything else is placed from this foot. The mast is centred half its length up,
            // and the flag covers 0.01 to 0.35 behind it, so it trails towards the rear.
            const Vec3 foot(0.6f, car.hoodY + 0.02f, car.rearZ + 0.3f);
            kit::Add(m, cylinder(0.05f, 0.06f, 8, C(Colors::kTrim)), foot);
            kit::Add(m, cylinder(0.015f, 1.1f, 6, main), foot + Vec3(0.f, 0.55f, 0.f));
            kit::Add(m, box({0.02f, 0.22f, 0.34f}, detail), foot + Vec3(0.f, 0.98f, -0.18f));
            kit::Add(m, sphere(0.04f, 1, detail), foot + Vec3(0.f, 1.12f, 0.f));
            break;
        }
        case Accessory::Duck: {
            const Vec3 at(0.f, car.roofY, roofZ);
            // Flattened to 0.8, the body reaches 0.208 down from a centre at 0.2, so it just
            // touches the roof. Head, beak and eyes are shifted towards +Z, the front of the car.
            kit::Add(m, sphere(0.26f, 2, main), at + Vec3(0.f, 0.2f, -0.05f), Vec3(0.f), {1.f, 0.8f, 1.2f});
            kit::Add(m, sphere(0.16f, 2, main), at + Vec3(0.f, 0.45f, 0.15f));
            kit::Add(m, box({0.14f, 0.05f, 0.14f}, detail), at + Vec3(0.f, 0.43f, 0.33f));
            for (float s : {-1.f, 1.f}) {
                kit::Add(m, sphere(0.03f, 1, C(kInk)), at + Vec3(s * 0.08f, 0.5f, 0.28f));
            }
            break;
        }
    }
    return m;
}

// Builds a plain car in the stock paint and its 0.78 shade, so that measuring and repainting work
// on it as on a real body. The darker strip is 1.78 wide against the body's 1.76 and so sets sideX
// to 0.89. The other measures are sill 0.47, bonnet 0.97, roof 1.56 from z = -0.37 to 0.33, and
// ends at 2.0 and -1.9.
MeshData ShowroomCarMesh() {
    using engine::meshes::box;
    const Vec4 paint = C(kStockPaint);
    const Vec4 trim = C(Colors::kTrim);
    MeshData m;
    kit::Add(m, engine::meshes::roundedBox({1.76f, 0.5f, 3.9f}, 0.14f, 2, paint), {0.f, 0.72f, 0.05f});
    kit::Add(m, box({1.78f, 0.12f, 3.6f}, Shade(kStockPaint, 0.78f)), {0.f, 0.53f, 0.05f});
    kit::Add(m, engine::meshes::roundedBox({1.5f, 0.56f, 1.3f}, 0.1f, 1, C(Colors::kGlass)),
             {0.f, 1.24f, -0.05f});
    kit::Add(m, box({1.52f, 0.06f, 0.7f}, paint), {0.f, 1.53f, -0.02f});
    kit::Add(m, engine::meshes::roundedBox({1.86f, 0.2f, 0.24f}, 0.06f, 1, trim), {0.f, 0.56f, 2.0f});
    kit::Add(m, engine::meshes::roundedBox({1.86f, 0.2f, 0.24f}, 0.06f, 1, trim), {0.f, 0.56f, -1.9f});
    for (float s : {-1.f, 1.f}) {
        kit::Add(m, box({0.34f, 0.14f, 0.05f}, C(Colors::kHeadlight)), {s * 0.56f, 0.82f, 1.99f});
        for (float z : {1.25f, -1.2f}) {
            // The height equals the wheel's radius, so the car stands on y = 0.
            kit::Add(m, StockWheel(0.36f, C(Colors::kRim), C(Colors::kHub)), {s * 0.82f, 0.36f, z});
        }
    }
    return m;
}

MeshData ItemPictureMesh(const ItemLook& look) {
    using engine::meshes::box;
    using engine::meshes::sphere;
    const Vec4 a = C(look.primary);
    const Vec4 b = C(look.secondary);
    switch (look.kind) {
        case K::Paint: {
            const MeshData car = ShowroomCarMesh();
            MeshData m = RepaintMesh(car, look);
            // Measured on `car` and not on `m`, whose new colours would no longer be recognised as
            // stock paint.
            engine::AppendMesh(m, DecalMesh(look, MeasureCar(car)), glm::mat4(1.f));
            return m;
        }
        case K::Wheels: {
            MeshData m;
            // The axle lies along X, so the turn about Y shows the wheel's side and tread
            // together.
            kit::Add(m, WheelMesh(look, 0.36f), Vec3(0.f), {0.f, 60.f, 0.f});
            return m;
        }
        case K::Accessory:
            // The showroom car supplies only the measurements; the accessory is returned alone, at
            // its place in car space.
            return AccessoryMesh(look, MeasureCar(ShowroomCarMesh()));
        case K::Effect:
            break;
    }
    MeshData m;
    switch (look.effect) {
        case Effect::None:
            for (int i = 0; i < 16; ++i) {
                const float t = 2.f * std::numbers::pi_v<float> * i / 16.f;
                // The pieces lie along the circle. A sixteenth of its length is 2 * pi * 0.6 / 16
                // = 0.236, so pieces of 0.24 just meet and form a closed ring, which the diagonal
                // bar then crosses.
                kit::Add(m, box({0.24f, 0.1f, 0.1f}, a), {std::cos(t) * 0.6f, std::sin(t) * 0.6f, 0.f},
                         {0.f, 0.f, glm::degrees(t) + 90.f});
            }
            kit::Add(m, box({1.2f, 0.1f, 0.1f}, a), Vec3(0.f), {0.f, 0.f, 45.f});
            break;
        case Effect::Sparks:
        case Effect::Lightning:
            for (int i = 0; i < 12; ++i) {
                const float t = 2.f * std::numbers::pi_v<float> * i / 12.f;
                // Every second ray sits further out: the even ones cover 0.18 to 0.52 from the
                // centre, the odd ones 0.43 to 0.77, in alternating colours.
                const float r = 0.35f + 0.25f * (i % 2);
                kit::Add(m, box({0.34f, 0.06f, 0.06f}, i % 2 ? a : b),
                         {std::cos(t) * r, std::sin(t) * r, 0.f}, {0.f, 0.f, glm::degrees(t)});
            }
            kit::Add(m, sphere(0.16f, 1, a), Vec3(0.f));
            if (look.effect == Effect::Lightning) {
                // The mapping swaps the axes, so the bolt that runs along the car on a flank
                // stands upright here, from y = 0.5 down to about -0.55.
                Bolt(
                    m, [](Vec2 p) { return Vec3(p.y, p.x, 0.05f); }, {0.5f, 0.f}, 1.0f, 0.35f, b);
            }
            break;
        case Effect::Rainbow: {
            static constexpr std::array<unsigned, 5> bands = {0xFF4D4D, 0xFF9F2E, 0xFFE14D, 0x59D66B,
                                                              0x4DA6FF};
            for (std::size_t k = 0; k < bands.size(); ++k) {
                const float r = 0.85f - 0.13f * k;
                // Eleven pieces cover the half circle with both ends included. On the outermost
                // band they are 0.85 * pi / 10 = 0.267 apart, less than their length of 0.28, so
                // the arc has no gaps.
                for (int i = 0; i <= 10; ++i) {
                    const float t = std::numbers::pi_v<float> * i / 10.f;
                    kit::Add(m, box({0.12f, 0.28f, 0.1f}, C(Color::Hex(bands[k]))),
                             {std::cos(t) * r, std::sin(t) * r, 0.f}, {0.f, 0.f, glm::degrees(t)});
                }
            }
            break;
        }
        case Effect::Smoke:
            for (int i = 0; i < 6; ++i) {
                const float t = i * 1.1f;
                kit::Add(m, sphere(0.2f + 0.06f * i, 1, i % 2 ? a : b),
                         {std::cos(t) * 0.1f * i - 0.3f, 0.12f * i, std::sin(t) * 0.1f});
            }
            break;
        case Effect::Confetti: {
            const std::array<Vec4, 4> colors = {a, b, C(Color::Hex(0xFFE14D)), C(Color::Hex(0x6BE675))};
            // The fixed seed makes the icon and each preview show the same scatter.
            m = Scatter(colors, 28, 0.7f, 11);
            break;
        }
        case Effect::Hearts:
            Heart(
                m, [](Vec2 p) { return Vec3(p.x, p.y, 0.f); }, {0.f, 0.f}, 0.45f, a);
            Heart(
                m, [](Vec2 p) { return Vec3(p.x, p.y, 0.05f); }, {0.55f, 0.55f}, 0.2f, b);
            Heart(
                m, [](Vec2 p) { return Vec3(p.x, p.y, 0.05f); }, {-0.55f, 0.6f}, 0.16f, b);
            break;
        case Effect::Fire:
            kit::Add(m, kit::Cone(0.45f, 1.2f, 7, b), {0.f, -0.5f, 0.f});
            kit::Add(m, kit::Cone(0.3f, 0.85f, 7, a), {0.f, -0.5f, 0.12f});
            kit::Add(m, kit::Cone(0.15f, 0.5f, 6, C(Color::Hex(0xFFF4C9))), {0.f, -0.5f, 0.2f});
            break;
        case Effect::Bubbles:
            for (int i = 0; i < 6; ++i) {
                const Vec3 at(std::cos(i * 2.1f) * 0.4f, -0.4f + i * 0.17f, std::sin(i * 2.1f) * 0.2f);
                kit::Add(m, sphere(0.14f + 0.04f * (i % 3), 2, a), at);
                kit::Add(m, sphere(0.04f, 1, b), at + Vec3(-0.05f, 0.06f, 0.14f));
            }
            break;
        case Effect::Stars:
            Star(
                m, [](Vec2 p) { return Vec3(p.x, p.y, 0.f); }, {0.f, 0.f}, 0.55f, a);
            Star(
                m, [](Vec2 p) { return Vec3(p.x, p.y, 0.05f); }, {0.6f, 0.55f}, 0.22f, b);
            Star(
                m, [](Vec2 p) { return Vec3(p.x, p.y, 0.05f); }, {-0.6f, -0.45f}, 0.18f, b);
            break;
    }
    return m;
}

// ---- effects ----------------------------------------------------------------------

namespace {

using engine::ParticleShape;
using engine::ParticleSystemComponent;

// Creates a child with a looping emitter that starts by itself; callers change what differs
// afterwards. Simulating in world space leaves particles behind a moving car instead of carrying
// them along.
ParticleSystemComponent& Emitter(engine::Object& parent, const char* name, Vec3 at, Vec3 euler) {
    engine::Object& o = kit::Child(parent, name, at);
    o.transform().SetLocalEulerAngles(euler);
    auto& ps = o.AddComponent<ParticleSystemComponent>();
    ps.main().looping = true;
    ps.main().simulationSpace = engine::SimulationSpace::World;
    ps.colorOverLifetime().enabled = true;
    ps.playOnEnable = true;
    return ps;
}

// The colour changes over the whole lifetime, while opacity holds at 1 for the first half and then
// falls to 0, so particles do not vanish abruptly.
engine::Gradient Fade(const Color& from, const Color& to) {
    return engine::Gradient({{Vec3(from.r, from.g, from.b), 0.f}, {Vec3(to.r, to.g, to.b), 1.f}},
                            {{1.f, 0.f}, {1.f, 0.5f}, {0.f, 1.f}});
}

// `rate` is per emitter: the sparks use two at 40, the lightning four at 22, so both come to
// roughly 80 to 90 particles a second at full level.
void SparkEmitter(engine::Object& parent, Vec3 at, const ItemLook& look, float rate, bool show) {
    auto& ps = Emitter(parent, "Sparks", at, show ? Vec3(0.f) : Vec3(-60.f, 0.f, 0.f));
    ps.main().startLifetime = {0.25f, 0.5f};
    ps.main().startSpeed = {2.f, 5.f};
    ps.main().startSize = {0.06f, 0.13f};
    ps.main().gravityModifier = 1.f;
    ps.emission().rateOverTime = rate;
    ps.shape().shape = ParticleShape::Cone;
    ps.shape().angle = 35.f;
    ps.shape().radius = 0.1f;
    ps.colorOverLifetime().color = Fade(look.primary, look.secondary);
    ps.material = ps.world().Get<ArtMaterials>().sparkles();
}

}  // namespace

// Builds the effect under a new child of `parent`. In Show mode it gathers around the parent's
// origin, otherwise the positions are in car space. Returns null and adds nothing for other kinds
// of look and for Effect::None.
engine::Object* AddEffectLook(engine::Object& parent, const ItemLook& look, EffectMode mode) {
    if (look.kind != K::Effect || look.effect == Effect::None) {
        return nullptr;
    }
    const bool show = mode == EffectMode::Show;
    engine::Object& root = kit::Child(parent, "ItemEffect");
    const ArtMaterials& materials = parent.world().Get<ArtMaterials>();
    // The car positions follow the showroom car's proportions: -2.05 is just behind its rear
    // bumper, which ends at -2.02, and 1.75 is clear of its roof at 1.56.
    const Vec3 rear = show ? Vec3(0.f, 0.5f, 0.f) : Vec3(0.f, 0.6f, -2.05f);
    const Vec3 roof = show ? Vec3(0.f, 0.6f, 0.f) : Vec3(0.f, 1.75f, -0.1f);
    float burstPeriod = 0.f;
    switch (look.effect) {
        case Effect::None:
            break;
        case Effect::Sparks:
            for (float s : {-1.f, 1.f}) {
                // The car offsets repeat the rear wheel positions of ShowroomCarMesh, near the
                // ground. The lightning below does the same for all four wheels.
                SparkEmitter(root, show ? Vec3(s * 0.3f, 0.2f, 0.f) : Vec3(s * 0.82f, 0.05f, -1.2f), look,
                             40.f, show);
            }
            break;
        case Effect::Lightning:
            for (float s : {-1.f, 1.f}) {
                for (float z : {1.25f, -1.2f}) {
                    SparkEmitter(root, show ? Vec3(s * 0.3f, 0.2f, z * 0.2f) : Vec3(s * 0.82f, 0.05f, z),
                                 look, 22.f, show);
                }
            }
            break;
        case Effect::Smoke: {
            auto& ps = Emitter(root, "Smoke", rear, show ? Vec3(0.f) : Vec3(-100.f, 0.f, 0.f));
            // The preset comes first because it sets up the whole system; the colour and rate
            // after it are this effect's own. The rate set here is the full rate that the driver
            // later scales.
            ApplyEffectPreset(ps, "smoke");
            ps.main().startColor = {look.primary.r, look.primary.g, look.primary.b, 0.55f};
            ps.emission().rateOverTime = 14.f;
            break;
        }
        case Effect::Fire:
            for (float s : {-1.f, 1.f}) {
                auto& ps = Emitter(root, "Fire", rear + Vec3(s * (show ? 0.2f : 0.5f), -0.15f, 0.f),
                                   show ? Vec3(0.f) : Vec3(-95.f, 0.f, 0.f));
                ps.main().startLifetime = {0.3f, 0.6f};
                ps.main().startSpeed = {1.5f, 3.f};
                ps.main().startSize = {0.25f, 0.45f};
                ps.main().gravityModifier = -0.2f;
                ps.emission().rateOverTime = 45.f;
                ps.shape().shape = ParticleShape::Cone;
                ps.shape().angle = 15.f;
                ps.shape().radius = 0.08f;
                ps.colorOverLifetime().color = Fade(look.primary, look.secondary);
                ps.sizeOverLifetime().enabled = true;
                ps.sizeOverLifetime().size = engine::ParticleCurve::linear(1.f, 0.3f);
                ps.material = materials.particles();
            }
            break;
        case Effect::Bubbles:
        case Effect::Hearts: {
            const bool bubbles = look.effect == Effect::Bubbles;
            auto& ps = Emitter(root, bubbles ? "Bubbles" : "Hearts",
                               bubbles ? rear + Vec3(0.f, 0.3f, 0.f) : roof, Vec3(0.f));
            ps.main().startLifetime = {1.2f, 2.2f};
            ps.main().startSpeed = {0.5f, 1.2f};
            ps.main().startSize =
                bubbles ? engine::RandomRange(0.15f, 0.35f) : engine::RandomRange(0.25f, 0.4f);
            ps.main().startColor = {1.f, 1.f, 1.f, bubbles ? 0.65f : 1.f};
            ps.main().gravityModifier = -0.08f;
            ps.emission().rateOverTime = bubbles ? 9.f : 6.f;
            ps.shape().shape = ParticleShape::Cone;
            ps.shape().angle = 40.f;
            ps.shape().radius = 0.4f;
            ps.colorOverLifetime().color = Fade(look.primary, look.secondary);
            ps.material = materials.sparkles();
            break;
        }
        case Effect::Stars: {
            auto& ps = Emitter(root, "Stars", show ? Vec3(0.f, 0.5f, 0.f) : Vec3(0.f, 1.f, 0.f), Vec3(0.f));
            ps.main().startLifetime = {0.6f, 1.1f};
            ps.main().startSpeed = {0.2f, 0.6f};
            ps.main().startSize = {0.15f, 0.3f};
            ps.main().gravityModifier = -0.04f;
            ps.emission().rateOverTime = 18.f;
            ps.shape().shape = ParticleShape::Sphere;
            // On a car the sphere is wide enough to surround much of the body; the show uses half
            // of that.
            ps.shape().radius = show ? 0.8f : 1.6f;
            ps.colorOverLifetime().color = Fade(look.primary, look.secondary);
            ps.material = materials.sparkles();
            break;
        }
        case Effect::Confetti: {
            auto& ps = Emitter(root, "Confetti", roof, Vec3(0.f));
            ApplyEffectPreset(ps, "confetti");
            ps.emission().bursts = {{0.f, 45}};
            // In a show the burst goes off once the emitter is enabled and a period of 0 keeps the
            // driver's timer out of it. On a car it stays quiet, and the driver replays it every
            // 2.5 seconds of fast driving.
            ps.playOnEnable = show;
            burstPeriod = show ? 0.f : 2.5f;
            break;
        }
        case Effect::Rainbow: {
            static constexpr std::array<unsigned, 5> bands = {0xFF4D4D, 0xFF9F2E, 0xFFE14D, 0x59D66B,
                                                              0x4DA6FF};
            for (std::size_t k = 0; k < bands.size(); ++k) {
                // The bands sit 0.3 apart from -0.6 to 0.6, which equals the trail width, so they
                // lie edge to edge. For a show these are only starting places, as the driver moves
                // them in circles.
                const float x = -0.6f + 0.3f * k;
                engine::Object& band =
                    kit::Child(root, "Band", show ? Vec3(x * 0.5f, 0.3f, 0.f) : Vec3(x, 0.08f, -1.9f));
                auto& trail = band.AddComponent<engine::TrailRenderer>();
                trail.settings().time = show ? 0.6f : 1.2f;
                trail.settings().startWidth = 0.3f;
                trail.settings().endWidth = 0.3f;
                trail.settings().alignment = engine::TrailAlignment::Flat;
                const Color c = Color::Hex(bands[k]);
                trail.settings().color =
                    engine::Gradient::between({c.r, c.g, c.b, 0.9f}, {c.r, c.g, c.b, 0.f});
            }
            break;
        }
    }
    // Added after the emitters and trails because the driver collects the children it finds in
    // OnCreate. `mode` and `burstPeriod` are set after it is added, so OnCreate must not depend on
    // them.
    auto& driver = root.AddComponent<ItemEffectDriver>();
    driver.mode = mode;
    driver.burstPeriod = burstPeriod;
    return &root;
}

// Remembers each emitter's full rate before OnLateFrame starts to overwrite it; reading it later
// would scale an already scaled value. trails_ and orbiters_ are filled in step, so one index
// serves both.
void ItemEffectDriver::OnCreate() {
    for (ParticleSystemComponent* ps : object().GetComponentsInChildren<ParticleSystemComponent>(true)) {
        emitters_.push_back({engine::Ref<engine::Component>(ps), ps->emission().rateOverTime});
    }
    for (engine::TrailRenderer* trail : object().GetComponentsInChildren<engine::TrailRenderer>(true)) {
        trails_.emplace_back(trail);
        orbiters_.emplace_back(&trail->object());
    }
}

void ItemEffectDriver::OnLateFrame() {
    const float dt = time().frameDeltaTime;
    age_ += dt;
    const engine::Transform* parent = transform().parent();
    // The speed is worked out from the parent's movement, so the effect needs no link to the car's
    // own logic. Without a parent it uses its own position.
    const Vec3 now = parent ? parent->position() : transform().position();
    // The first frame has no earlier position to compare with, and a frame with dt = 0 would
    // divide by zero, so in both cases the speed keeps its value.
    if (hasLast_ && dt > 0.f) {
        speed_ = glm::length(now - last_) / dt;
    }
    last_ = now;
    hasLast_ = true;
    const bool show = mode == EffectMode::Show;
    // Emission stops one second before the show ends, which gives what is already in the air time
    // to fade.
    const bool showing = show && age_ < showLength - 1.f;
    // On a car the level rises with speed up to 1: at half of fullRateSpeed a spark emitter of 40
    // gives 20 a second. The clamp also absorbs the jump in speed when the car is moved to another
    // place.
    const float level = show ? (showing ? 1.f : 0.f) : std::clamp(speed_ / fullRateSpeed, 0.f, 1.f);
    for (Emitter& e : emitters_) {
        // The references may have lost their target since OnCreate, so each is checked before use,
        // here and in the loops below.
        if (auto* ps = static_cast<ParticleSystemComponent*>(e.system.get())) {
            ps->emission().rateOverTime = e.baseRate * level;
        }
    }
    for (std::size_t i = 0; i < trails_.size(); ++i) {
        auto* trail = static_cast<engine::TrailRenderer*>(trails_[i].get());
        if (trail == nullptr) {
            continue;
        }
        if (show && orbiters_[i]) {
            // A parked show has nothing to trail behind: the bands circle the spawn point.
            const float r = 0.7f + 0.12f * static_cast<float>(i);
            // At 4 radians a second a circle takes about 1.6 seconds, so a trail of 0.6 seconds
            // draws an arc of roughly 140 degrees. The radius grows by 0.12 per band.
            orbiters_[i]->transform().SetLocalPosition(
                {std::cos(age_ * 4.f) * r, 0.3f, std::sin(age_ * 4.f) * r});
        }
        // A trail is not scaled like a rate but switched, here above a speed of 1. The check below
        // calls SetEmitting only when the state changes.
        const bool on = show ? showing : speed_ > 1.f;
        if (trail->emitting() != on) {
            trail->SetEmitting(on);
        }
    }
    // The timer runs only above half of the full level, and a car that slows down keeps the rest
    // of its wait for later.
    if (burstPeriod > 0.f && level > 0.5f) {
        burstTimer_ -= dt;
        if (burstTimer_ <= 0.f) {
            burstTimer_ = burstPeriod;
            for (Emitter& e : emitters_) {
                if (auto* ps = static_cast<ParticleSystemComponent*>(e.system.get())) {
                    ps->Play();
                }
            }
        }
    }
    if (show && age_ >= showLength) {
        // Removes the effect's own object with its emitters and trails, not the parent it was
        // added to. In the other mode the effect stays until something else removes it.
        world().Destroy(object());
    }
}

}  // namespace Zorvan::Content::Art
