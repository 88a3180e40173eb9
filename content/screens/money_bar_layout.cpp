// The money bar: the coin counter at the top right, over the panels.
#include "content/screens/screen_host.h"
#include "ui/currency/money_top_canvas.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

void BuildMoneyBar(ScreenHost& host) {
    using namespace UI::Kit;
    engine::RectTransform& bar = engine::CreateUiObject(host.topCanvases(), "MoneyTopCanvas");
    bar.StretchToParent();
    auto& money = bar.object().AddComponent<MoneyTopCanvas>();
    engine::RectTransform& safe = SafeArea(money);
    CurrencyCounter& coins = MakeCounter(safe, "SoftCounter", "coin", {340.f, 110.f}, {0.f, 300.f});
    coins.m_rectTransformParent->Place({1.f, 1.f}, {-40.f, -70.f}, {340.f, 110.f}, {1.f, 0.5f});
    money.m_softCounter = &coins;
    host.Register(money);
}

}  // namespace Zorvan::Content
