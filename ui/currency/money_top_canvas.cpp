/*
 * Passes the application's balances on to a coin counter and a gem counter. Change notifications
 * go through the update methods and count to the new amount, while SetVisible reads the saved
 * balances and sets them directly. Both counters are looked up at each use, and a missing one is
 * skipped.
 */
#include "ui/currency/money_top_canvas.h"

#include "app/application_manager.h"
#include "engine/core/object.h"

namespace Zorvan {

// Null when there is no gem counter or its own object is switched off; a hidden parent does not
// matter, as only the object's own switch is read.
CurrencyCounter* MoneyTopCanvas::HardCounter() const {
    CurrencyCounter* counter = m_hardCounter.get();
    return counter != nullptr && counter->object().activeSelf() ? counter : nullptr;
}

void MoneyTopCanvas::OnCreate() {
    m_visible = false;
    if (CurrencyCounter* soft = m_softCounter.get()) {
        // Instant, so no slide out is seen at start. This first call also makes the counter record
        // its shown position.
        soft->SetVisible(false, true);
    }
    if (CurrencyCounter* hard = HardCounter()) {
        hard->SetVisible(false, true);
    }
}

void MoneyTopCanvas::OnStart() {
    m_softChanged =
        ApplicationManager::onSoftChange.Subscribe([this](std::uint64_t v) { UpdateSoftDisplay(v); });
    if (HardCounter() != nullptr) {
        m_hardChanged =
            ApplicationManager::onHardChange.Subscribe([this](std::uint64_t v) { UpdateHardDisplay(v); });
    }
}

// The handlers capture `this`, so they must not outlive the bar.
void MoneyTopCanvas::OnDestroy() {
    m_softChanged.Reset();
    m_hardChanged.Reset();
}

void MoneyTopCanvas::SetVisible(bool visible) {
    UI::AUITopCanvas::SetVisible(visible);
    const GameDatas& datas = ApplicationManager::datas();
    if (CurrencyCounter* soft = m_softCounter.get()) {
        // Set before the slide, so the counter moves with the saved balance already on it.
        soft->SetCurrencyInstant(datas.softCurrency());
        soft->SetVisible(visible, false);
    }
    if (CurrencyCounter* hard = HardCounter()) {
        hard->SetCurrencyInstant(datas.hardCurrency());
        hard->SetVisible(visible, false);
    }
}

void MoneyTopCanvas::UpdateSoftDisplay(std::uint64_t newCurrency) {
    if (CurrencyCounter* soft = m_softCounter.get()) {
        soft->UpdateDisplay(newCurrency, "", -1.f, true, "0");
    }
}

void MoneyTopCanvas::UpdateHardDisplay(std::uint64_t newCurrency) {
    if (CurrencyCounter* hard = HardCounter()) {
        hard->UpdateDisplay(newCurrency, "", -1.f, true, "0");
    }
}

void MoneyTopCanvas::ShakeSoftDisplay() {
    if (CurrencyCounter* soft = m_softCounter.get()) {
        soft->ShakeFx();
    }
}

void MoneyTopCanvas::ShakeHardDisplay() {
    if (CurrencyCounter* hard = HardCounter()) {
        hard->ShakeFx();
    }
}

}  // namespace Zorvan
