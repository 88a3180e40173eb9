// The colours of the game's look: saturated, slightly warm, with dark trims for contrast.
// Meshes carry these as vertex colours; the shared lit material leaves them as they are.
#pragma once

#include "engine/math/color.h"

namespace Zorvan::Content::Art::Colors {

using engine::Color;

// Cars
inline constexpr Color kPaintRed = Color::Hex(0xE8453C);
// Not an even darkening of kPaintRed: red drops from 232 to 184 (79%) but green from 69 to 50
// (72%), so one factor can't reproduce it. kPaintRed itself has the value of kStockPaint in
// item_looks.h, the colour paint jobs look for; change both together.
inline constexpr Color kPaintShade = Color::Hex(0xB8322C);
inline constexpr Color kTrim = Color::Hex(0x2B2D38);
inline constexpr Color kGlass = Color::Hex(0x34496B);
inline constexpr Color kGlassShine = Color::Hex(0x8FC7EA);
inline constexpr Color kHeadlight = Color::Hex(0xFFF4C9);
inline constexpr Color kRearLight = Color::Hex(0x8E1A20);
inline constexpr Color kTyre = Color::Hex(0x25252C);
// Wheel parts of model shapes take this and kHub whatever colour the part has.
inline constexpr Color kRim = Color::Hex(0xDADDE4);
inline constexpr Color kHub = Color::Hex(0x7C8090);
// Equal to kStockStripe in item_looks.h, so by colour alone a vertex in this white can't be told
// from the racing stripe that paint jobs replace.
inline constexpr Color kPoliceWhite = Color::Hex(0xF4F6FA);
inline constexpr Color kPoliceBlue = Color::Hex(0x1F4FD1);
inline constexpr Color kBeaconRed = Color::Hex(0xFF2B2B);
inline constexpr Color kBeaconBlue = Color::Hex(0x2E6BFF);

// Pick-ups
inline constexpr Color kGold = Color::Hex(0xFFC928);
// Set against kGold on the coin, where it colours the outer disc and the raised bar.
inline constexpr Color kGoldDark = Color::Hex(0xE39A12);
inline constexpr Color kKey = Color::Hex(0x48D1FF);
// Colours the key's teeth; its ring and shaft use kKey.
inline constexpr Color kKeyDark = Color::Hex(0x1F9BD1);

// Course
inline constexpr Color kAsphalt = Color::Hex(0x4B4E5A);
// Goes to the road strip as the first kerb colour, with kKerbWhite as the second.
inline constexpr Color kKerbRed = Color::Hex(0xDB2B2E);
inline constexpr Color kKerbWhite = Color::Hex(0xF5F5F5);
inline constexpr Color kMarking = Color::Hex(0xF7F2DC);
inline constexpr Color kRoadSide = Color::Hex(0x6E665E);
inline constexpr Color kRamp = Color::Hex(0xFF8C2E);
inline constexpr Color kRampStripe = Color::Hex(0xFFE14D);
inline constexpr Color kPlank = Color::Hex(0xB27A45);
inline constexpr Color kPlankDark = Color::Hex(0x8A5A2E);
inline constexpr Color kRope = Color::Hex(0xD8C38E);
inline constexpr Color kBarrier = Color::Hex(0xECECF0);
// The same value as kPaintRed, so a mesh using it also carries the stock paint colour.
inline constexpr Color kBarrierStripe = Color::Hex(0xE8453C);
inline constexpr Color kFinishDark = Color::Hex(0x1E1E24);
inline constexpr Color kFinishLight = Color::Hex(0xFAFAFA);
inline constexpr Color kGrass = Color::Hex(0x7CC65A);
inline constexpr Color kGrassDark = Color::Hex(0x5DAE48);

// Decor
inline constexpr Color kLeaf = Color::Hex(0x5DBB4C);
inline constexpr Color kLeafLight = Color::Hex(0x86D65F);
inline constexpr Color kLeafDark = Color::Hex(0x2F8A48);
inline constexpr Color kPine = Color::Hex(0x2E8C57);
inline constexpr Color kTrunk = Color::Hex(0x7B5136);
inline constexpr Color kRock = Color::Hex(0x9A9AA6);
inline constexpr Color kRockDark = Color::Hex(0x7A7A88);
inline constexpr Color kWall = Color::Hex(0xF3E3C3);
inline constexpr Color kRoof = Color::Hex(0xD9534F);
// Equal to kPlankDark but a constant of its own, so doors and planks can be changed separately.
inline constexpr Color kDoor = Color::Hex(0x8A5A2E);
// Has the same value as kGlassShine; changing one leaves the other as it is.
inline constexpr Color kWindow = Color::Hex(0x8FC7EA);
inline constexpr Color kCone = Color::Hex(0xFF7A1A);
inline constexpr Color kSignYellow = Color::Hex(0xFFD23F);
inline constexpr Color kSignPost = Color::Hex(0x8C8C94);
inline constexpr Color kSignInk = Color::Hex(0x222228);

// Dashboard
inline constexpr Color kDashDark = Color::Hex(0x2A2C36);
inline constexpr Color kDashMid = Color::Hex(0x434656);
inline constexpr Color kDashLight = Color::Hex(0xE9ECF2);
inline constexpr Color kDashAccent = Color::Hex(0xFF5A36);

}  // namespace Zorvan::Content::Art::Colors
