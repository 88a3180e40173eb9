// The versus display: the level shown as a race against an invented opponent. Two name
// plates (VsPlayerInfo) and a shared score bar (VsPlayerGauge) show the player's name and
// rank on one side and a random nickname with a made-up rank on the other; index 0 of
// every array is the player, index 1 the opponent. NicknameGenerator reads the nicknames
// from the packaged text resource "nicknames" (assets/nicknames.txt, one per line).
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/tween.h"

namespace engine {
class Random;
}

namespace Zorvan {

class NicknameGenerator {
  public:
    // Shown when the list is missing or has no entries.
    static constexpr const char* kFallbackNickname = "Rival";

    // Where the packaged text resources are; the executable's asset folder when empty.
    static inline std::filesystem::path resourceFolder;

    static inline std::vector<std::string> m_nicknames;
    static inline bool m_initialized = false;

    static const std::vector<std::string>& NickNames();
    static void Init();
    // Loads from the given text (the resource's contents), or the fallback when it is missing.
    static void InitFrom(const std::optional<std::string>& text);
    static std::string GetRandomNickname(engine::Random& random);
    // Forgets the list, so the next use loads it again (tests).
    static void Reset();
};

// "Rank N" for the player (progression + 1) and for an opponent 3 ranks around it.
std::string PlayerRankText(std::int32_t levelProgression);
std::string OpponentRankText(std::int32_t levelProgression, engine::Random& random);

class VsPlayerInfo : public engine::Component {
  public:
    std::array<engine::Ref<engine::Text>, 2> m_playerNameTextArray;
    std::array<engine::Ref<engine::Text>, 2> m_playerRankTextArray;
    std::array<engine::Ref<engine::Text>, 2> m_scoreTextArray;
    std::array<engine::Ref<engine::ParticleSystemComponent>, 2> m_scoreBurstPSArray;
    std::array<engine::Ref<engine::RectTransform>, 2> m_playerInfoRectTfmArray;
    // x: the plate's hidden anchored x, y: its shown anchored x.
    std::array<engine::Vec2, 2> m_playerInfoPosArray{};
    std::array<engine::Ref<engine::RectTransform>, 2> m_gradientFXRctTfmArray;
    // x: the highlight's start anchored x, y: its end anchored x.
    std::array<engine::Vec2, 2> m_gradientFXPosArray{};

    const std::array<std::int32_t, 2>& scores() const { return m_scores; }

    void Init(const std::string& playerName);
    void UpdateValues(int index, std::int32_t score);

    void OnDestroy() override;

  private:
    engine::Routine SlideInCR();

    std::array<std::int32_t, 2> m_scores{0, 0};
    std::array<engine::Tween, 2> m_scoreBounceTweenerArray;
    std::array<engine::Tween, 2> m_gradientFXArray;
    std::array<engine::Tween, 2> m_playerInfoMoveTweenArray;
};

class VsPlayerGauge : public engine::Component {
  public:
    std::array<engine::Ref<engine::Text>, 2> m_playerNameTextArray;
    std::array<engine::Ref<engine::Text>, 2> m_playerRankTextArray;
    std::array<engine::Ref<engine::Text>, 2> m_scoreTextArray;
    std::array<engine::Ref<engine::ParticleSystemComponent>, 2> m_scoreBurstPSArray;
    // The player's share of the bar; its width is in percent of the bar (0 to 100).
    engine::Ref<engine::RectTransform> m_playerGaugeRctTfm;
    std::array<engine::Ref<engine::RectTransform>, 2> m_gradientFXRctTfmArray;
    std::array<engine::Vec2, 2> m_gradientFXPosArray{};

    const std::array<std::int32_t, 2>& scores() const { return m_scores; }

    void Init(const std::string& playerName);
    void UpdateValues(int index, std::int32_t score, float playerValue, float maxValue);

    void OnCreate() override;
    void OnDestroy() override;

  private:
    std::array<std::int32_t, 2> m_scores{0, 0};
    std::array<engine::Tween, 2> m_scoreBounceTweenerArray;
    std::array<engine::Tween, 2> m_gradientFXArray;
    engine::Vec2 m_gaugeSizeDelta{0.f};
    engine::Tween m_gaugeTween;
};

}  // namespace Zorvan
