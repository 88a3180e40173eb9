/*
 * Turns one number, the count of levels done, into the look of the whole strip. The count is split
 * into a world, which picks the two pictures, and a position in that world, which each slot
 * compares with its own index. The overload without arguments reads the saved count and passes it
 * on.
 */
#include "screens/menu/level_progression_container.h"

#include <cmath>

#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"

void LevelProgressionContainer::UpdateProgress() {
    UpdateProgress(Zorvan::ApplicationManager::datas().totalLevelDoneCount());
}

void LevelProgressionContainer::UpdateProgress(std::int32_t levelsDone) {
    // The divisions below need a positive divisor, so a count of zero or less becomes 1.
    const std::int32_t perWorld = m_levelCountPerWorld > 0 ? m_levelCountPerWorld : 1;
    const auto world = static_cast<std::int64_t>(std::floor(static_cast<double>(levelsDone) / perWorld));
    const auto pictures = static_cast<std::int64_t>(m_worldPreviewSpriteArray.size());
    if (pictures > 0) {
        // Pictures repeat when the worlds outnumber them, and a negative world still gives a valid
        // index. With 9 levels done at 4 per world the world is 2, so 3 pictures show 2, then 0.
        const std::int64_t current = ((world % pictures) + pictures) % pictures;
        const std::int64_t next = (current + 1) % pictures;
        const std::int64_t shown[2] = {current, next};
        for (std::size_t i = 0; i < m_worldPreviewImgArray.size() && i < 2; ++i) {
            if (engine::UiImage* image = m_worldPreviewImgArray[i].get()) {
                image->SetSprite(m_worldPreviewSpriteArray[static_cast<std::size_t>(shown[i])]);
            }
        }
    }
    // In the same example 9 leaves position 1, the second slot.
    const std::int32_t position = ((levelsDone % perWorld) + perWorld) % perWorld;

    // Must end before the slots are recoloured, or the old blink would go on painting a slot that
    // is now done.
    m_colorBlinkTween.Kill();
    for (std::size_t i = 0; i < m_levelLayoutElementArray.size(); ++i) {
        const bool bonus = static_cast<std::int32_t>(i) == m_bonusLevelIndex;
        if (engine::LayoutElement* slot = m_levelLayoutElementArray[i].get()) {
            slot->preferredWidth = bonus ? kBonusSlotWidth : kSlotWidth;
        }
        if (i < m_strokeImgArray.size() && m_strokeImgArray[i]) {
            m_strokeImgArray[i]->SetSprite(m_strokeSpriteArray[bonus ? 1 : 0]);
        }
        if (i < m_bonusIconGOArray.size() && m_bonusIconGOArray[i]) {
            m_bonusIconGOArray[i]->SetActive(bonus);
        }
        engine::UiImage* fill = i < m_fillImgArray.size() ? m_fillImgArray[i].get() : nullptr;
        if (fill == nullptr) {
            continue;
        }
        const auto slot = static_cast<std::int32_t>(i);
        if (slot < position) {
            fill->SetColor(m_fillColors[0]);
        } else if (slot > position) {
            fill->SetColor(m_fillColors[3]);
        } else {
            fill->SetColor(m_fillColors[1]);
            // Loops until the next update or OnDestroy kills it. One handle is enough, as a single
            // slot can equal position.
            m_colorBlinkTween = engine::ColorTo(*fill, m_fillColors[2], 0.7f, engine::Ease::Linear)
                                    .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}
