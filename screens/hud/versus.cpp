/*
 * Loads the nicknames on first use, then fills and animates both sides of the plates and of the
 * score bar through two templates, InitSides and AnimateScore, which work because both classes
 * name their arrays alike. Init puts a display in its starting state; UpdateValues then takes each
 * new score. Tween handles are kept per side so that a new score replaces the animation in
 * progress, and OnDestroy kills them. A scene reference that is empty just leaves its part out.
 */
#include "screens/hud/versus.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/asset_folder.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan {

namespace {

constexpr const char* kNicknamesResource = "nicknames";

// Returns nullopt when the file cannot be opened, but an empty string for an empty file; InitFrom
// words its warning by that difference. Binary mode keeps carriage returns, which InitFrom strips.
std::optional<std::string> ReadTextResource(const std::filesystem::path& folder, const std::string& name) {
    std::ifstream in((folder.empty() ? engine::AssetFolder() : folder) / (name + ".txt"), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes only the ASCII letters a to z, whatever the locale, so the bytes of a multi-byte UTF-8
// character pass through as they are.
std::string UpperInvariant(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) {
        t->SetText(value);
    }
}

// Names, ranks and scores of both sides; shared by the plates and the bar.
template <class Display>
void InitSides(Display& d, const std::string& playerName, std::array<std::int32_t, 2>& scores) {
    SetText(d.m_scoreTextArray[0], "0");
    SetText(d.m_scoreTextArray[1], "0");
    SetText(d.m_playerNameTextArray[0], playerName);
    engine::Random& random = d.world().random();
    SetText(d.m_playerNameTextArray[1], UpperInvariant(NicknameGenerator::GetRandomNickname(random)));
    const std::int32_t progression = ApplicationManager::datas().levelProgression();
    SetText(d.m_playerRankTextArray[0], PlayerRankText(progression));
    SetText(d.m_playerRankTextArray[1], OpponentRankText(progression, random));
    scores = {0, 0};
}

// The score text's bounce, the side's burst and the highlight's sweep.
template <class Display>
void AnimateScore(Display& d, int index, std::int32_t score, std::array<engine::Tween, 2>& bounces,
                  std::array<engine::Tween, 2>& sweeps) {
    // The index is not checked before it is used on the arrays, so callers must pass 0 or 1.
    const auto i = static_cast<std::size_t>(index);
    SetText(d.m_scoreTextArray[i], std::to_string(score));
    bounces[i].Kill();
    if (engine::Text* text = d.m_scoreTextArray[i].get()) {
        // A bounce cut short can leave the text off scale, and the next punch would start from
        // there; going back to 1 first prevents such drift.
        text->transform().SetLocalScale(engine::Vec3(1.f));
        bounces[i] = engine::PunchScale(text->transform(), engine::Vec3(0.3f), 0.5f, 3, 0.3f);
    }
    if (engine::ParticleSystemComponent* ps = d.m_scoreBurstPSArray[i].get()) {
        ps->Pause();
        ps->Play();
    }
    sweeps[i].Kill();
    if (engine::RectTransform* sweep = d.m_gradientFXRctTfmArray[i].get()) {
        const engine::Vec2 pos = sweep->anchoredPosition();
        sweep->SetAnchoredPosition({d.m_gradientFXPosArray[i].x, pos.y});
        sweeps[i] =
            engine::AnchoredPositionXTo(*sweep, d.m_gradientFXPosArray[i].y, 0.6f, engine::Ease::Linear);
    }
}

}  // namespace

const std::vector<std::string>& NicknameGenerator::NickNames() {
    if (!m_initialized) {
        Init();
    }
    return m_nicknames;
}

void NicknameGenerator::Init() {
    InitFrom(ReadTextResource(resourceFolder, kNicknamesResource));
}

// Leaves at least one name in the list whatever the input, which lets GetRandomNickname index it
// without a test.
void NicknameGenerator::InitFrom(const std::optional<std::string>& text) {
    m_nicknames.clear();
    if (text) {
        // One name per line; blank lines (a final line feed, say) and Windows line ends give
        // no empty or odd names on screen.
        std::size_t start = 0;
        // Each pass takes the text up to the next line feed, the last pass the remainder. After a
        // final line feed, start equals the text's length, which substr accepts, giving an empty
        // string that is dropped.
        for (;;) {
            const std::size_t end = text->find('\n', start);
            std::string name =
                text->substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!name.empty() && name.back() == '\r') {
                name.pop_back();
            }
            if (!name.empty()) {
                m_nicknames.push_back(std::move(name));
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    }
    if (m_nicknames.empty()) {
        engine::Log::Warning(std::string("The text resource \"") + kNicknamesResource +
                             (text ? "\" holds no nickname" : "\" is missing") + "; opponents are named \"" +
                             kFallbackNickname + "\".");
        m_nicknames = {kFallbackNickname};
    }
    // Set for the fallback too, so a missing file is tried and reported once, not for each
    // nickname, until Reset.
    m_initialized = true;
}

std::string NicknameGenerator::GetRandomNickname(engine::Random& random) {
    const std::vector<std::string>& names = NickNames();
    // Range must exclude its upper bound here, or the index could land one past the last name.
    return names[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.size())))];
}

void NicknameGenerator::Reset() {
    m_nicknames.clear();
    m_initialized = false;
}

std::string PlayerRankText(std::int32_t levelProgression) {
    return "Rank " + std::to_string(levelProgression + 1);
}

std::string OpponentRankText(std::int32_t levelProgression, engine::Random& random) {
    // With 5 excluded, the offset runs from -2 to 4. At progression 10 the player is Rank 11 and
    // the opponent Rank 8 to 14; at progression 0 the lowest sum, -2, is raised to 1.
    const int offset = random.Range(-2, 5);
    return "Rank " + std::to_string(std::max(1, levelProgression + offset));
}

// The old slide is killed before the plates go to their hidden x, since it would otherwise go on
// moving them. SlideInCR then brings them back in.
void VsPlayerInfo::Init(const std::string& playerName) {
    for (std::size_t i = 0; i < 2; ++i) {
        m_playerInfoMoveTweenArray[i].Pause();
        m_playerInfoMoveTweenArray[i].Kill();
        if (engine::RectTransform* plate = m_playerInfoRectTfmArray[i].get()) {
            plate->SetAnchoredPosition({m_playerInfoPosArray[i].x, plate->anchoredPosition().y});
        }
    }
    InitSides(*this, playerName, m_scores);
    StartRoutine(SlideInCR());
}

// Both plates start together after 0.3 s and arrive 0.6 s later. The references are read after the
// wait, so a plate removed meanwhile is skipped.
engine::Routine VsPlayerInfo::SlideInCR() {
    co_await engine::Wait(0.3f);
    for (std::size_t i = 0; i < 2; ++i) {
        if (engine::RectTransform* plate = m_playerInfoRectTfmArray[i].get()) {
            m_playerInfoMoveTweenArray[i] =
                engine::AnchoredPositionXTo(*plate, m_playerInfoPosArray[i].y, 0.6f, engine::Ease::OutQuad);
        }
    }
}

void VsPlayerInfo::UpdateValues(int index, std::int32_t score) {
    m_scores[static_cast<std::size_t>(index)] = score;
    AnimateScore(*this, index, score, m_scoreBounceTweenerArray, m_gradientFXArray);
}

void VsPlayerInfo::OnDestroy() {
    for (std::size_t i = 0; i < 2; ++i) {
        m_scoreBounceTweenerArray[i].Kill();
        m_gradientFXArray[i].Kill();
        m_playerInfoMoveTweenArray[i].Kill();
    }
}

void VsPlayerGauge::OnCreate() {
    if (engine::RectTransform* bar = m_playerGaugeRctTfm.get()) {
        m_gaugeSizeDelta = bar->sizeDelta();
    }
}

void VsPlayerGauge::Init(const std::string& playerName) {
    m_gaugeTween.Pause();
    m_gaugeTween.Kill();
    m_gaugeSizeDelta.x = 50.f;
    if (engine::RectTransform* bar = m_playerGaugeRctTfm.get()) {
        bar->SetSizeDelta({50.f, bar->sizeDelta().y});
    }
    InitSides(*this, playerName, m_scores);
}

void VsPlayerGauge::UpdateValues(int index, std::int32_t score, float playerValue, float maxValue) {
    m_scores[static_cast<std::size_t>(index)] = score;
    AnimateScore(*this, index, score, m_scoreBounceTweenerArray, m_gradientFXArray);
    // maxValue must not be zero. A player value of 30 out of 40 gives a width of 75 percent, and
    // Init's 50 stands for level scores.
    m_gaugeSizeDelta.x = playerValue / maxValue * 100.f;
    m_gaugeTween.Kill();
    if (engine::RectTransform* bar = m_playerGaugeRctTfm.get()) {
        m_gaugeTween =
            engine::SizeDeltaTo(*bar, {m_gaugeSizeDelta.x, bar->sizeDelta().y}, 1.f, engine::Ease::OutQuad);
    }
}

void VsPlayerGauge::OnDestroy() {
    for (std::size_t i = 0; i < 2; ++i) {
        m_scoreBounceTweenerArray[i].Kill();
        m_gradientFXArray[i].Kill();
    }
    m_gaugeTween.Kill();
}

}  // namespace Zorvan
