// The store layer. The store-service interface (PurchasingManagement) is connected to
// no store in this build: its queries return neutral values and it never calls back.
// Zorvan::PurchasingManager is the facade the game calls; it keeps the game's callbacks
// and hands the store its own relays.
#pragma once

#include <functional>
#include <string>

namespace PurchasingManagement {

class PurchasingManager {
  public:
    using OnInitializationDoneDelegate = std::function<void(bool isInitialized)>;
    using OnProductBoughtDelegate = std::function<void(const std::string& productId)>;

    static bool havePurchasingAgent() { return false; }
    static bool isInitialized() { return false; }
    // The inert store never answers either callback.
    static void Initialize(OnInitializationDoneDelegate, OnProductBoughtDelegate) {}
};

}  // namespace PurchasingManagement

namespace Zorvan {

class PurchasingManager {
  public:
    static inline PurchasingManagement::PurchasingManager::OnProductBoughtDelegate onProductBoughtCallback;

    static void Initialize(PurchasingManagement::PurchasingManager::OnInitializationDoneDelegate onInitDone,
                           PurchasingManagement::PurchasingManager::OnProductBoughtDelegate onProductBought) {
        onProductBoughtCallback = std::move(onProductBought);
        PurchasingManagement::PurchasingManager::Initialize(std::move(onInitDone), [](const std::string& id) {
            if (onProductBoughtCallback) {
                onProductBoughtCallback(id);
            }
        });
    }
};

}  // namespace Zorvan
