// MoneyTopCanvas: the money bar, an always-on-top overlay with the coin counter and an
// optional gem counter (used only while its object is active).
//
// The counters follow the application's currency notifications for as long as the bar
// exists, also while it is hidden; showing or hiding the bar first puts them at the
// saved balances without a count, then slides them in or out. Fields the template
// sets: m_softCounter, m_hardCounter.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/currency/currency_counter.h"
#include "ui/top_canvas.h"

namespace Zorvan {

class MoneyTopCanvas : public UI::AUITopCanvas {
  public:
    engine::Ref<CurrencyCounter> m_softCounter;
    engine::Ref<CurrencyCounter> m_hardCounter;

    void SetVisible(bool visible) override;
    void UpdateSoftDisplay(std::uint64_t newCurrency);
    void UpdateHardDisplay(std::uint64_t newCurrency);
    void ShakeSoftDisplay();
    void ShakeHardDisplay();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    CurrencyCounter* HardCounter() const;

    engine::Subscription m_softChanged;
    engine::Subscription m_hardChanged;
};

}  // namespace Zorvan
