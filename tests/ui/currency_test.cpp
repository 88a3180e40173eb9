/*
 * Checks number formatting and the interface components that show amounts: the animated counter,
 * the money bar that feeds two of them, a rect that glides between stored positions and a rolling
 * score text. The formatting tests call pure functions with an explicit culture. The others launch
 * the app, put a component on a fresh canvas, give it a target and run a fixed number of frames,
 * so the moment at which a text is read can be worked out from the frame count at 60 frames a
 * second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_builders.h"
#include "tests/app/app_fixture.h"
#include "ui/currency/currency_counter.h"
#include "ui/currency/money_top_canvas.h"
#include "ui/currency/rect_transform_positions_lerp.h"
#include "ui/currency/ui_currency_updater.h"
#include "ui/math_helper.h"

namespace Zorvan::test {
namespace {

using Helpers::MathHelper;

// The last two fields are the decimal and the group separator, so 1234567 reads 1,234,567 in the
// first culture and 1.234.567 in the second.
const engine::CultureInfo kEnglish{"en-US", "English (United States)", ".", ","};
const engine::CultureInfo kGerman{"de-DE", "German (Germany)", ",", "."};

TEST(EngineeringNotation, CompactFormOfTheCounters) {
    // Surplus digits are cut, not rounded, so 1999 stays at 1.99K and a player never reads 2K too
    // early. Trailing zeros go as well: 1500000 gives 1.5M, not 1.50M.
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {0, "0"},           {999, "999"},
        {1000, "1K"},       {1999, "1.99K"},
        {12345, "12.3K"},   {123456, "123K"},
        {1234567, "1.23M"}, {1500000, "1.5M"},
        {1000000000, "1B"}, {18446744073709551615ull, "18.4Qi"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(value, 3, 3, kEnglish), text) << value;
    }
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1999, 3, 3, kGerman), "1,99K");
    // The defaults keep six digits in full and three decimals beyond.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(999999, 6, 3, kEnglish), "999999");
    // Cut again: 1234567 is 1.234567M, which rounding would turn into 1.235M.
    EXPECT_EQ(MathHelper::ConvertToEngineeringNotation(1234567, 6, 3, kEnglish), "1.234M");
}

TEST(NumberFormat, PlainFormatsInACulture) {
    EXPECT_EQ(MathHelper::FormatNumber(1234567, "n0", kEnglish), "1,234,567");
    EXPECT_EQ(MathHelper::FormatNumber(1234567, "n0", kGerman), "1.234.567");
    EXPECT_EQ(MathHelper::FormatNumber(999, "n0", kEnglish), "999");
    // This path does round, and a half goes up to 3 rather than to the even 2.
    EXPECT_EQ(MathHelper::FormatNumber(2.5, "0", kEnglish), "3");
    EXPECT_EQ(MathHelper::FormatNumber(1.234, "0.00", kGerman), "1,23");
    EXPECT_EQ(MathHelper::FormatNumber(-1234.5, "N1", kEnglish), "-1,234.5");
}

struct CounterTest : AppFixture {
    engine::RectTransform* canvas = nullptr;

    // The canvas lives in the launched app's world, so it can only be made after Launch.
    CounterTest() {
        Launch();
        Frames(3);
        canvas = &engine::RequireRectTransform(engine::CreateCanvas(*world, "UI").object());
    }

    // References are wired inside the template's build function, so they are set by the time
    // Instantiate returns the counter.
    CurrencyCounter& MakeCounter(const std::string& name = "Coins") {
        engine::Template t{
            name, [](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                auto& counter = root.AddComponent<CurrencyCounter>();
                counter.m_rectTransformParent = &rt;
                counter.m_hiddenOffset = engine::Vec2(0.f, 200.f);
                counter.m_canvasGroup = &root.AddComponent<engine::CanvasGroup>();
                counter.m_useFade = true;
                counter.m_iconRect = &engine::CreateImage(rt, "Icon").rectTransform();
                counter.m_counterTextArray.emplace_back(&engine::CreateText(rt, "Amount", "", 40.f));
                auto particles = [&](const char* n) {
                    auto& ps = engine::CreateUiObject(rt, n)
                                   .object()
                                   .AddComponent<engine::ParticleSystemComponent>();
                    // With automatic play off, isPlaying() in the tests reports only what the
                    // counter itself started.
                    ps.playOnEnable = false;
                    return &ps;
                };
                counter.m_burstParticleSystem = particles("Burst");
                counter.m_loopParticleSystem = particles("Loop");
            }};
        return *world->Instantiate(t, &canvas->object()).GetComponent<CurrencyCounter>();
    }
    static std::string Shown(const CurrencyCounter& c) { return c.CounterText()->text(); }
    // Frames for `seconds` of the clock.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
};

TEST_F(CounterTest, SmallChangesShowAtOnceWithABurst) {
    CurrencyCounter& counter = MakeCounter();
    // A change of 3 is written at once, while a change of 4 in the next test counts; the limit
    // lies between the two.
    counter.UpdateDisplay(3);
    EXPECT_EQ(Shown(counter), "3");
    EXPECT_FALSE(counter.isCounting());
    EXPECT_TRUE(counter.m_burstParticleSystem->isPlaying()) << "a gain bursts with particles";
    // The punch is an animation, so the scale needs a frame or two to move away from 1.
    Frames(2);
    EXPECT_NE(counter.CounterText()->transform().localScale(), engine::Vec3(1.f)) << "and a punch";

    counter.UpdateDisplay(1);
    EXPECT_EQ(Shown(counter), "1");
    EXPECT_FALSE(counter.m_burstParticleSystem->isPlaying()) << "a loss bursts without particles";
}

TEST_F(CounterTest, LargerChangesCountOverTheGainOrLossTimer) {
    // Both timers are pinned because the frame numbers below are derived from them.
    config->ui.defaultCounterGainTimer = 1.5f;
    config->ui.defaultCounterLooseTimer = 1.f;
    CurrencyCounter& counter = MakeCounter();
    counter.UpdateDisplay(4);
    // The count begins at the old amount and moves only as frames run.
    EXPECT_EQ(Shown(counter), "0");
    EXPECT_TRUE(counter.isCounting());
    EXPECT_TRUE(counter.m_loopParticleSystem->isPlaying());
    Frames(46);  // 0.77 s: 2.04
    EXPECT_EQ(Shown(counter), "2");
    // 92 frames make 1.53 s, just past the 1.5 s timer. The odd 46 avoids 45, where the value
    // would be exactly 2 and a tiny float error could show 1.
    Frames(46);
    EXPECT_EQ(Shown(counter), "4");
    EXPECT_FALSE(counter.isCounting());
    EXPECT_FALSE(counter.m_loopParticleSystem->isPlaying());
    EXPECT_EQ(counter.CounterText()->transform().localScale(), engine::Vec3(1.f)) << "the pulse is reset";

    // Sets the start without counting, so the loss is 50 over 1 s: after 31 frames 54 - 50 x 31/60
    // = 28.2, cut to 28.
    counter.SetCurrencyInstant(54);
    counter.UpdateDisplay(4);
    EXPECT_FALSE(counter.m_loopParticleSystem->isPlaying()) << "a loss counts without particles";
    Frames(31);  // 0.52 s: 28.2
    EXPECT_EQ(Shown(counter), "28");
    Frames(31);
    EXPECT_EQ(Shown(counter), "4");
}

TEST_F(CounterTest, BalancesAtTheTopOfTheRangeReadInFull) {
    constexpr std::uint64_t kMax = 18446744073709551615ull;
    CurrencyCounter& counter = MakeCounter();
    // Edges of number types: the largest 64-bit value, 2^63, which is one past the signed range,
    // and 2^24 + 1, the first whole number a float cannot hold.
    const std::vector<std::pair<std::uint64_t, std::string>> cases = {
        {kMax, "18.4Qi"}, {kMax - 1000, "18.4Qi"}, {9223372036854775808ull, "9.22Qi"}, {16777217, "16.7M"}};
    for (const auto& [amount, text] : cases) {
        counter.SetCurrencyInstant(amount);
        EXPECT_EQ(Shown(counter), text) << amount;
    }
    // A count up to the maximum, and back down from it.
    counter.SetCurrencyInstant(kMax - 1000);
    // Floats just below 2^64 lie about 10^12 apart, so the difference of 1000 has to be taken in
    // integers or the change would look like zero. The last argument is the duration, used here
    // instead of the configured timer.
    counter.UpdateDisplay(kMax, "", 1.f);
    EXPECT_TRUE(counter.isCounting()) << "a thousand coins count, even where floats cannot tell them apart";
    Seconds(0.5f);
    EXPECT_EQ(Shown(counter), "18.4Qi");
    Seconds(0.6f);
    EXPECT_EQ(Shown(counter), "18.4Qi");
    counter.UpdateDisplay(5000000000000000000ull, "", 1.f);
    Seconds(1.1f);
    EXPECT_EQ(Shown(counter), "5Qi");
}

TEST_F(CounterTest, ANewUpdateDuringACountStartsFromTheAmountShown) {
    CurrencyCounter& counter = MakeCounter();
    counter.UpdateDisplay(1000, "", 1.f);
    Frames(31);  // 516.7
    // The new prefix appears at once, but the amount goes on from 516.7, neither jumping to 1000
    // nor falling back to 0.
    counter.UpdateDisplay(2000, "+", 1.f);
    EXPECT_EQ(Shown(counter), "+516");
    Frames(31);  // 516.7 + 31/60 x 1483.3
    EXPECT_EQ(Shown(counter), "+1.28K");
    Frames(31);
    EXPECT_EQ(Shown(counter), "+2K");
}

TEST_F(CounterTest, TheMoneyBarShowsTheSavedBalanceThenCountsChanges) {
    // Saved before the bar exists, so the balance has to be read from the data and not from a
    // change event.
    datas->SetSoftCurrency(1234);
    CurrencyCounter& coins = MakeCounter("Coins");
    CurrencyCounter& gems = MakeCounter("Gems");
    // Deactivated up front to show that a later gem change skips a counter that is not active.
    gems.object().SetActive(false);
    engine::Template bar{"MoneyBar", [&](engine::Object& root) {
                             auto& money = root.AddComponent<MoneyTopCanvas>();
                             money.m_softCounter = &coins;
                             money.m_hardCounter = &gems;
                         }};
    auto& money = *world->Instantiate(bar, &canvas->object()).GetComponent<MoneyTopCanvas>();
    Frames(1);
    EXPECT_EQ(coins.m_canvasGroup->alpha(), 0.f) << "created hidden";

    // Becoming visible writes the saved balance directly; only later changes are counted.
    money.SetVisible(true);
    EXPECT_EQ(Shown(coins), "1.23K");
    EXPECT_FALSE(coins.isCounting());
    Seconds(0.6f);
    EXPECT_EQ(coins.m_canvasGroup->alpha(), 1.f);

    // 1234 + 766 = 2000, which reads 2K once the count has ended.
    ApplicationManager::AddSoftCurrency(766);
    EXPECT_TRUE(coins.isCounting());
    ApplicationManager::AddHardCurrency(50);
    EXPECT_EQ(Shown(gems), "") << "an inactive gem counter is left alone";
    Seconds(config->ui.defaultCounterGainTimer + 0.1f);
    EXPECT_EQ(Shown(coins), "2K");
}

TEST_F(CounterTest, PositionsLerpGlidesOnlyToANewIndexOnAnActiveObject) {
    engine::RectTransform& rt = engine::CreateUiObject(*canvas, "Options");
    auto& lerp = rt.object().AddComponent<RectTransformPositionsLerp>();
    lerp.m_poses = {{0.f, -100.f}, {0.f, 100.f}};
    // The second argument makes the move instant, giving the glide a known start.
    lerp.SetPos(0, true);
    EXPECT_EQ(rt.anchoredPosition(), engine::Vec2(0.f, -100.f));

    // Index 0 is already current, so no glide starts.
    lerp.SetPos(0, false);
    EXPECT_FALSE(lerp.isInLerp());
    rt.object().SetActive(false);
    // Had the index been stored here, the call after reactivation would look like a repeat and the
    // rect would never move.
    lerp.SetPos(1, false);
    EXPECT_EQ(lerp.currentIndex(), 0) << "an inactive object does not remember the index";
    rt.object().SetActive(true);

    lerp.SetPos(1, false);
    Frames(10);
    EXPECT_GT(rt.anchoredPosition().y, -100.f);
    EXPECT_LT(rt.anchoredPosition().y, 100.f);
    // Five seconds are ample for the glide, which must land exactly on the pose and not merely
    // near it.
    Frames(300);
    EXPECT_FALSE(lerp.isInLerp());
    EXPECT_EQ(rt.anchoredPosition(), engine::Vec2(0.f, 100.f));
}

TEST_F(CounterTest, CurrencyUpdaterRollsAndReportsTheEnd) {
    engine::RectTransform& rt = engine::CreateUiObject(*canvas, "Score");
    rt.object().AddComponent<engine::Text>();
    auto& updater = rt.object().AddComponent<UI::UICurrencyUpdater>();
    int ends = 0;
    engine::Subscription sub = updater.onAnimationEndEvent.Subscribe([&] { ++ends; });

    // UpdateValue sets the two ends and TriggerUpdate starts the roll over the given seconds.
    updater.UpdateValue(0, 3000);
    updater.TriggerUpdate(1.f);
    Seconds(0.5f);
    // One frame of this roll is worth 3000 / 60 = 50, so the tolerance allows the reading to be a
    // frame off.
    EXPECT_NEAR(updater.currentDisplayed(), 1500, 60);
    Seconds(0.6f);
    // This component writes the grouped number in full, unlike the counter, which would show 3K.
    EXPECT_EQ(rt.object().GetComponent<engine::Text>()->text(), "3,000");
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Zorvan::test
