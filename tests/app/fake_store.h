// A scripted store for tests: it records what the game asks and answers only when the
// test says so, through the callbacks the game handed it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/purchasing/store_service.h"

namespace Zorvan::test {

class FakeStore final : public PurchasingManagement::StoreService {
  public:
    struct Request {
        std::string productId;
        PurchasingManagement::OnPurchaseEventDelegate onPurchase;
    };

    // Installs a fresh fake as the store and returns it; the inert store comes back when
    // the returned guard goes.
    struct Installed {
        FakeStore* store;
        Installed() {
            auto owned = std::make_unique<FakeStore>();
            store = owned.get();
            PurchasingManagement::PurchasingManager::SetService(std::move(owned));
        }
        ~Installed() { PurchasingManagement::PurchasingManager::SetService(nullptr); }
        FakeStore* operator->() const { return store; }
    };

    std::map<std::string, std::string> prices;
    PurchasingManagement::OnInitializationDoneDelegate onInitDone;
    PurchasingManagement::OnProductBoughtDelegate onProductBought;
    std::vector<Request> requests;
    std::vector<PurchasingManagement::OnRestoreCompleteDelegate> restores;
    bool initialized = false;

    bool havePurchasingAgent() const override { return true; }
    bool isInitialized() const override { return initialized; }
    std::string getProductName(const std::string& id) const override { return "name of " + id; }
    std::string getProductPriceString(const std::string& id) const override {
        auto it = prices.find(id);
        return it == prices.end() ? "?" : it->second;
    }
    double getProductPrice(const std::string&) const override { return 1.99; }
    bool isSubscriptionActive(const std::string&) const override { return initialized; }
    void Initialize(PurchasingManagement::OnInitializationDoneDelegate done,
                    PurchasingManagement::OnProductBoughtDelegate bought) override {
        onInitDone = std::move(done);
        onProductBought = std::move(bought);
    }
    void PurchaseProduct(const std::string& id, PurchasingManagement::OnPurchaseEventDelegate done) override {
        requests.push_back({id, std::move(done)});
    }
    void RestorePurchases(PurchasingManagement::OnRestoreCompleteDelegate done) override {
        restores.push_back(std::move(done));
    }

    // ---- the store's answers ----
    void FinishInitialization(bool ok) {
        initialized = ok;
        onInitDone(ok);
    }
    void ReportOwned(const std::string& id) { onProductBought(id); }
    // Answers request `index` (the latest by default).
    void Answer(PurchasingManagement::PurchaseEvent::Status status, int index = -1) {
        Request& r = requests.at(index < 0 ? requests.size() - 1 : static_cast<std::size_t>(index));
        r.onPurchase(PurchasingManagement::PurchaseEvent(status, r.productId));
    }
    void FinishRestore(bool restored) { restores.back()(restored); }
};

}  // namespace Zorvan::test
