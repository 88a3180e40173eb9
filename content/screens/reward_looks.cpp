/*
 * Draws the chest, the intro key and the bonus card out of simple decor pieces, and gives the
 * chest and the card an animator. Clips do not touch the drawing directly: they produce named
 * numbers such as "lid" or "turn", and the bindings turn those into scale, position or rotation of
 * a node. State, trigger and track names therefore have to match between the clips, the
 * transitions and the bindings. The builders return references to the parts whose content is
 * filled in later, such as amounts and item pictures. Children made later are drawn over earlier
 * ones, so the order of creation is part of the look.
 */
#include "content/screens/reward_looks.h"

#include <memory>

#include "engine/anim/animation_clip.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content::Screens {

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;
namespace Kit = Zorvan::UI::Kit;

constexpr Color kWood = Color::Hex(0xB27A45);
constexpr Color kWoodDark = Color::Hex(0x7A4B27);
constexpr Color kCardBack = Color::Hex(0x5B3FD1);

// Scales width and height alike and leaves depth at 1.
void Scale(RectTransform& rt, float s) {
    rt.transform().SetLocalScale(Vec3(s, s, 1.f));
}

}  // namespace

// The reward is created after the body and before the lid, so it is drawn in front of the box but
// behind the lid. The animator sits on the node itself while the clips move children below it,
// which leaves the node's own placement to the caller.
ChestLook MakeChestLook(RectTransform& node, const engine::UiPalette& p) {
    RectTransform& chest = engine::CreateUiObject(node, "Chest");
    chest.StretchToParent();
    Kit::MakeDecor(chest, "Body", "panel", kWood)
        .rectTransform()
        .Place({0.5f, 0.f}, {0.f, 70.f}, {220.f, 130.f});
    Kit::MakeDecor(chest, "Band", "white", kWoodDark)
        .rectTransform()
        .Place({0.5f, 0.f}, {0.f, 95.f}, {222.f, 22.f});

    // Coins and skin share this one spot. The tracks keep the unwanted one at scale 0, so both can
    // stay active.
    RectTransform& reward = engine::CreateUiObject(chest, "Reward");
    reward.Place({0.5f, 0.5f}, {0.f, 40.f}, {200.f, 160.f});
    RectTransform& coins = engine::CreateUiObject(reward, "Coins");
    coins.StretchToParent();
    Kit::MakeDecor(coins, "Coin", "coin", p.coin)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -40.f}, {80.f, 80.f});
    engine::Text& amount = Kit::MakeLabel(coins, "Amount", "0", 52.f, p.textLight);
    amount.rectTransform().Place({0.5f, 0.f}, {0.f, 30.f}, {200.f, 60.f});
    engine::UiImage& skin = Kit::MakeDecor(reward, "Skin", "white", Color::White());
    // Skins of different proportions are fitted into the square without being stretched.
    skin.preserveAspect = true;
    skin.rectTransform().Place({0.5f, 0.5f}, {0.f, 10.f}, {150.f, 150.f});

    RectTransform& lid = engine::CreateUiObject(chest, "Lid");
    lid.Place({0.5f, 0.f}, {0.f, 160.f}, {236.f, 80.f});
    Kit::MakeDecor(lid, "Top", "panel", kWoodDark).rectTransform().StretchToParent();
    Kit::MakeDecor(lid, "Lock", "circle", p.coin)
        .rectTransform()
        .Place({0.5f, 0.f}, {0.f, 4.f}, {50.f, 50.f});

    auto& animator = node.object().AddComponent<Animator>();
    auto idle = std::make_shared<AnimationClip>("idle", 1.4f, true);
    idle->AddTrack("bob", {{0.f, 1.f}, {0.7f, 1.04f}, {1.4f, 1.f}});
    // At 0 the lid is closed, and both rewards are scaled to nothing.
    idle->AddTrack("lid", {{0.f, 0.f}});
    idle->AddTrack("coins", {{0.f, 0.f}});
    idle->AddTrack("skin", {{0.f, 0.f}});
    // Both opening clips share one motion and differ only in which reward track grows. For
    // "open_coins" the coins grow and the skin is held at 0.
    const auto open = [](const char* name, const char* shown, const char* hidden) {
        auto clip = std::make_shared<AnimationClip>(name, 0.7f);
        clip->AddTrack("bob", {{0.f, 1.f}, {0.12f, 0.9f}, {0.3f, 1.08f}, {0.5f, 1.f}});
        clip->AddTrack("lid", {{0.f, 0.f}, {0.3f, 1.f}});
        // The reward waits until the lid is fully open at 0.3 s, then grows past its size to 1.2
        // and settles at 1.
        clip->AddTrack(shown, {{0.f, 0.f}, {0.3f, 0.f}, {0.55f, 1.2f}, {0.7f, 1.f}});
        clip->AddTrack(hidden, {{0.f, 0.f}});
        return clip;
    };
    animator.AddState("idle", idle);
    animator.AddState("open_coins", open("open_coins", "coins", "skin"));
    animator.AddState("open_skin", open("open_skin", "skin", "coins"));
    // Both openings start from idle only, and no transition leads out of them, so this graph never
    // closes an opened chest or changes its reward.
    animator.AddTriggerTransition("idle", "open_coins", "open_coins");
    animator.AddTriggerTransition("idle", "open_skin", "open_skin");
    animator.Bind("bob", [&chest](float v) { chest.transform().SetLocalScale({1.f, v, 1.f}); });
    // At v = 1 the lid stands at (30, 250), turned by -25 degrees. The 160 repeats the height from
    // the lid's Place call, so change both together or the closed lid will jump.
    animator.Bind("lid", [&lid](float v) {
        lid.SetAnchoredPosition({v * 30.f, 160.f + v * 90.f});
        lid.transform().SetLocalEulerAngles({0.f, 0.f, -v * 25.f});
    });
    animator.Bind("coins", [&coins](float v) { Scale(coins, v); });
    animator.Bind("skin", [&skin](float v) { Scale(skin.rectTransform(), v); });
    return {amount, skin, animator};
}

// The index only makes the object's name distinct, and the position is an offset from the parent's
// centre. The glow is created before the icon, so it lies behind it. The component receives both
// rectangles and the burst, and its own code does the animation.
ChestIntroKey& MakeIntroKey(RectTransform& parent, int index, Vec2 at, const engine::UiPalette& p) {
    RectTransform& rt = engine::CreateUiObject(parent, "IntroKey" + std::to_string(index));
    rt.Place({0.5f, 0.5f}, at, {240.f, 240.f});
    auto& key = rt.object().AddComponent<ChestIntroKey>();
    engine::UiImage& glow = Kit::MakeDecor(rt, "Glow", "glow", Color(p.gem.r, p.gem.g, p.gem.b, 0.8f));
    glow.rectTransform().Place({0.5f, 0.5f}, {0.f, 0.f}, {260.f, 260.f});
    engine::UiImage& icon = Kit::MakeIcon(rt, "Key", "key", p.gem);
    icon.rectTransform().Place({0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
    key.m_backKeyImg = &glow.rectTransform();
    key.m_keyImg = &icon.rectTransform();
    key.m_showPS = &Kit::MakeBurst(rt, "Sparkle", {.count = 16, .color = p.gem});
    return key;
}

// The node must have its final size before this call, because the card copies sizeDelta once.
// Scaling acts on the card and flipping on the "Turn" child inside it, so a zoom and a flip can
// run together without overwriting each other's scale.
CardLook MakeCardLook(RectTransform& node, const engine::UiPalette& p) {
    RectTransform& card = engine::CreateUiObject(node, "Card");
    card.Place({0.5f, 0.5f}, {0.f, 0.f}, node.sizeDelta());
    RectTransform& turn = engine::CreateUiObject(card, "Turn");
    turn.StretchToParent();
    Kit::MakeDecor(turn, "Back", "panel", kCardBack).rectTransform().StretchToParent();
    Kit::MakeDecor(turn, "BackRing", "ring", Color(1.f, 1.f, 1.f, 0.35f))
        .rectTransform()
        .Place({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Kit::MakeIcon(turn, "BackMark", "question", p.textLight)
        .rectTransform()
        .Place({0.5f, 0.5f}, {0.f, 0.f}, {110.f, 110.f});
    std::array<engine::Object*, 3> faces{};
    // Creates one face over the back and files it under its reward type: 0 item, 1 small, 2 big. A
    // face covers the whole card, so activating it is enough to hide the back.
    const auto face = [&](int i, const char* name, Color color) -> RectTransform& {
        RectTransform& f = engine::CreateUiObject(turn, name);
        f.StretchToParent();
        Kit::MakeDecor(f, "Face", "panel", color).rectTransform().StretchToParent();
        faces[static_cast<std::size_t>(i)] = &f.object();
        return f;
    };
    RectTransform& item = face(0, "ItemFace", p.panel);
    engine::UiImage& itemImage = Kit::MakeDecor(item, "Item", "white", Color::White());
    itemImage.preserveAspect = true;
    itemImage.rectTransform().Place({0.5f, 0.5f}, {0.f, 10.f}, {220.f, 220.f});
    Kit::MakeLabel(item, "Label", "NEW ITEM", 40.f, p.textDark)
        .rectTransform()
        .Place({0.5f, 0.f}, {0.f, 50.f}, {240.f, 60.f});
    const auto coinFace = [&](int i, const char* name, float coinSize) -> engine::Text& {
        RectTransform& f = face(i, name, p.panelAlt);
        Kit::MakeDecor(f, "Coin", "coin", p.coin)
            .rectTransform()
            .Place({0.5f, 0.5f}, {0.f, 40.f}, {coinSize, coinSize});
        engine::Text& amount = Kit::MakeLabel(f, "Amount", "+0", 64.f, p.coinDark);
        amount.rectTransform().Place({0.5f, 0.f}, {0.f, 70.f}, {260.f, 80.f});
        return amount;
    };
    engine::Text& small = coinFace(1, "SmallFace", 110.f);
    engine::Text& big = coinFace(2, "BigFace", 170.f);
    // With all faces off, the card shows its back. The owner turns on the face that matches the
    // reward.
    for (engine::Object* f : faces) {
        f->SetActive(false);
    }

    auto& animator = node.object().AddComponent<Animator>();
    auto still = std::make_shared<AnimationClip>("Idle", 0.1f, true);
    // Idle writes both values, which brings the card back to normal size and full width.
    still->AddTrack("scale", {{0.f, 1.f}});
    still->AddTrack("turn", {{0.f, 1.f}});
    auto bounce = std::make_shared<AnimationClip>("LoopBounce", 1.2f, true);
    bounce->AddTrack("scale", {{0.f, 1.f}, {0.6f, 1.05f}, {1.2f, 1.f}});
    auto quick = std::make_shared<AnimationClip>("Bounce", 0.3f);
    quick->AddTrack("scale", {{0.f, 1.f}, {0.12f, 1.12f}, {0.3f, 1.f}});
    auto flip = std::make_shared<AnimationClip>("Flip", 0.4f);
    // The width shrinks to 0 at 0.2 s and returns by 0.4 s. At the halfway point the card is
    // edge-on, so a face can be swapped there unseen.
    flip->AddTrack("turn", {{0.f, 1.f}, {0.2f, 0.f}, {0.4f, 1.f}});
    flip->AddTrack("scale", {{0.f, 0.92f}});
    auto zoom = std::make_shared<AnimationClip>("Zoom", 1.f);
    // Zoom contains the same flip in its first 0.4 s, so it reveals a card without a separate
    // Flip.
    zoom->AddTrack("turn", {{0.f, 1.f}, {0.2f, 0.f}, {0.4f, 1.f}});
    zoom->AddTrack("scale", {{0.f, 1.f}, {0.8f, 1.55f}, {1.f, 1.45f}});
    zoom->AddEvent(1.f, "ZoomFinished");
    auto zoomed = std::make_shared<AnimationClip>("Zoomed", 0.1f, true);
    // The 1.45 equals the end of Zoom and both ends of ZoomedBounce. Keep these values equal, or
    // the card jumps when the state changes.
    zoomed->AddTrack("scale", {{0.f, 1.45f}});
    zoomed->AddTrack("turn", {{0.f, 1.f}});
    auto zoomedBounce = std::make_shared<AnimationClip>("ZoomedBounce", 0.3f);
    zoomedBounce->AddTrack("scale", {{0.f, 1.45f}, {0.12f, 1.6f}, {0.3f, 1.45f}});
    animator.AddState("Idle", still);
    animator.AddState("LoopBounce", bounce);
    animator.AddState("Bounce", quick);
    animator.AddState("Flipped", flip);
    animator.AddState("Zoom", zoom);
    animator.AddState("Zoomed", zoomed);
    animator.AddState("ZoomedBounce", zoomedBounce);
    animator.AddBoolTransition("Idle", "LoopBounce", "loopBounce", true);
    animator.AddBoolTransition("LoopBounce", "Idle", "loopBounce", false);
    animator.AddTriggerTransition("Idle", "Bounce", "Bounce");
    animator.AddTriggerTransition("LoopBounce", "Bounce", "Bounce");
    // Bounce always returns to Idle. If "loopBounce" is still true, the transition above then
    // leads on to LoopBounce.
    animator.AddExitTransition("Bounce", "Idle");
    // Flipped has no exit transition, so the card rests there until another Flip or Zoom trigger.
    animator.AddTriggerTransition(std::string(Animator::kAnyState), "Flipped", "Flip");
    animator.AddTriggerTransition(std::string(Animator::kAnyState), "Zoom", "Zoom");
    animator.AddExitTransition("Zoom", "Zoomed");
    // The same "Bounce" trigger picks a different clip here, so a zoomed card bounces around 1.45
    // instead of dropping back to 1.
    animator.AddTriggerTransition("Zoomed", "ZoomedBounce", "Bounce");
    animator.AddExitTransition("ZoomedBounce", "Zoomed");
    animator.Bind("scale", [&card](float s) { Scale(card, s); });
    // Only the width follows the value, which makes the flat drawing look as if it turned about
    // its vertical axis.
    animator.Bind("turn", [&turn](float t) { turn.transform().SetLocalScale({t, 1.f, 1.f}); });
    return {card, faces, itemImage, small, big, animator};
}

}  // namespace Zorvan::Content::Screens

namespace Zorvan::Content::Screens {

// Does nothing when the button has no animation node or that node has no "Face" object. The face
// is deactivated, not destroyed, and the button object itself stays active.
void HideButtonFace(Zorvan::UI::PushButton& button) {
    if (engine::RectTransform* anim = button.m_animationTransform.get()) {
        if (engine::Object* face = anim->object().Find("Face")) {
            face->SetActive(false);
        }
    }
}

}  // namespace Zorvan::Content::Screens
