// LevelProgressionContainer: the home screen's strip of the levels of the current world
// (a group of m_levelCountPerWorld consecutive levels), with the current world's picture
// and the next one's. Slots before the player's position show the done colour, the
// slot about to be played blinks, later ones show the not-played colour; the bonus slot
// is wider, with its own outline and icon. Fields the template sets: the arrays (one
// entry per slot, two pictures, four colours, two outlines) and the counts.
#pragma once

#include <array>
#include <vector>

#include "engine/canvas/layout_element.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"

class LevelProgressionContainer : public engine::Component {
  public:
    std::vector<engine::Ref<engine::LayoutElement>> m_levelLayoutElementArray;
    std::vector<engine::Ref<engine::Object>> m_bonusIconGOArray;
    std::vector<engine::Ref<engine::UiImage>> m_fillImgArray;
    std::vector<engine::Ref<engine::UiImage>> m_strokeImgArray;
    std::vector<engine::Ref<engine::UiImage>> m_worldPreviewImgArray;
    // 0 done, 1 current, 2 the current slot's blink target, 3 not yet played.
    std::array<engine::Color, 4> m_fillColors{};
    std::vector<engine::Sprite> m_worldPreviewSpriteArray;
    // 0 normal outline, 1 bonus outline.
    std::array<engine::Sprite, 2> m_strokeSpriteArray{};
    std::int32_t m_levelCountPerWorld = 4;
    std::int32_t m_bonusLevelIndex = 1;

    static constexpr float kSlotWidth = 30.f;
    static constexpr float kBonusSlotWidth = 50.f;

    // Redraws the strip from the saved count of levels done.
    void UpdateProgress();
    // The same for a given count (the arithmetic, without the saved data).
    void UpdateProgress(std::int32_t levelsDone);

    void OnDestroy() override { m_colorBlinkTween.Kill(); }

  private:
    engine::Tween m_colorBlinkTween;
};
